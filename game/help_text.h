#pragma once
#include <string>
#include <vector>

namespace kolmar {

const std::vector<std::string>& helpLines();

}  // namespace kolmar
