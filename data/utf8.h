#pragma once
// UTF-8 checks for what the tools read and write.
#include <cstddef>
#include <string>
#include <string_view>

namespace kolmar {

// Length of the valid UTF-8 sequence at s[i], 0 when it is not one
// (overlong forms and surrogates are not).
inline std::size_t utf8Length(std::string_view s, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
    const unsigned char c = b(0);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(k) & 0xC0) != 0x80) return 0;
    }
    if (n == 2 && c < 0xC2) return 0;                                // overlong
    if (n == 3 && c == 0xE0 && b(1) < 0xA0) return 0;                // overlong
    if (n == 3 && c == 0xED && b(1) >= 0xA0) return 0;               // surrogate
    if (n == 4 && (c > 0xF4 || (c == 0xF0 && b(1) < 0x90) || (c == 0xF4 && b(1) >= 0x90))) return 0;
    return n;
}

inline bool isValidUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = utf8Length(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

// The text with every byte that starts no valid sequence (and NUL) read as
// U+FFFD; `replaced` counts them.
inline std::string repairedUtf8(std::string_view s, int* replaced) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = s[i] == '\0' ? 0 : utf8Length(s, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            ++*replaced;
            ++i;
            continue;
        }
        out.append(s.substr(i, n));
        i += n;
    }
    return out;
}

// Characters (code points) of a valid UTF-8 text.
inline std::size_t utf8Characters(std::string_view s) {
    std::size_t n = 0;
    for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

}  // namespace kolmar
