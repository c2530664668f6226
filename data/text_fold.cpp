#include "data/text_fold.h"

#include <cstdint>

namespace kolmar {

std::string narrowFullWidth(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size();) {
        auto b = [&](std::size_t k) { return static_cast<unsigned char>(in[i + k]); };
        if (i + 2 < in.size() && b(0) == 0xEF && (b(1) == 0xBC || b(1) == 0xBD) && b(2) >= 0x80 &&
            b(2) <= 0xBF) {
            std::uint32_t cp = 0xF000u | (static_cast<std::uint32_t>(b(1) & 0x3F) << 6) | (b(2) & 0x3Fu);
            if (cp >= 0xFF01 && cp <= 0xFF5E) {
                out.push_back(static_cast<char>(cp - 0xFEE0));
                i += 3;
                continue;
            }
        }
        if (i + 2 < in.size() && b(0) == 0xE3 && b(1) == 0x80 && b(2) == 0x80) {
            out.push_back(' ');
            i += 3;
            continue;
        }
        out.push_back(in[i]);
        ++i;
    }
    return out;
}

}  // namespace kolmar
