#pragma once
// The title music and the eighteen duel tracks, composed from fixed recipes.
#include <string>
#include <string_view>

namespace kolmar::assetgen {

// The MIDI file for one of the names of kMusicFiles; empty for any other name.
std::string makeMusic(std::string_view name);

// Playing time of one loop of that piece, in seconds (0 for an unknown name).
double musicSeconds(std::string_view name);

}  // namespace kolmar::assetgen
