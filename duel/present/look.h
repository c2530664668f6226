#pragma once
// What both windows and both front ends share of the game's look, without
// Qt: the face and the free faces that stand in for it, the text colour and
// the paper, the places and fonts the windows' tables are written in, and
// the page's name for a picture.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kolmar::layout {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Rect&) const = default;
};

struct Font {
    int px = 13;
    bool bold = true;
    bool italic = true;
    bool operator==(const Font&) const = default;
};

// The game's face, "ＭＳ Ｐゴシック", and the free faces that stand in, in order.
inline constexpr std::array<std::string_view, 4> kFontFamilies{"ＭＳ Ｐゴシック", "MS PGothic", "IPAPGothic",
                                                              "IPAGothic"};
inline std::span<const std::string_view> fontFamilies() { return kFontFamilies; }
inline constexpr std::uint32_t kTextColour = 0x808080;
inline constexpr std::uint32_t kWindowPaper = 0xFFFFFF;

// The page's pictures are the program's, converted to PNG beside them:
// "cg/unit7.bmp" is "cg/unit7.png" there.
inline std::string pagePicture(std::string_view file) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    const std::size_t n = file.size();
    if (n > 4 && file[n - 4] == '.' && lower(file[n - 3]) == 'b' && lower(file[n - 2]) == 'm' && lower(file[n - 1]) == 'p')
        return std::string(file.substr(0, n - 4)) + ".png";
    return std::string(file);
}

}  // namespace kolmar::layout
