#pragma once
// What players paste is often full-width ("２４１００", "　"); the readers of
// typed numbers fold it to ASCII first.
#include <string>
#include <string_view>

namespace kolmar {

// Full-width ASCII forms (U+FF01..U+FF5E) become their ASCII letters and the
// ideographic space a plain space; everything else is kept as it is.
std::string narrowFullWidth(std::string_view utf8);

}  // namespace kolmar
