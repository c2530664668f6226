#pragma once
// The game's sound effects, each synthesised from its own recipe.
#include <string>
#include <string_view>

namespace kolmar::assetgen {

// The wave file for one of the names of kWaveFiles; empty for any other name.
std::string makeWave(std::string_view name);

}  // namespace kolmar::assetgen
