#pragma once
// Conversion between the program's UTF-8 strings and the CP932 bytes of the
// data files. CP932 rather than plain Shift_JIS: the texts use characters
// (such as "～") that only the Windows code page maps.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kolmar {

// UTF-8 -> CP932. Characters without a CP932 form become '?'.
std::string toCp932(std::string_view utf8);

// CP932 -> UTF-8. Bytes that are no CP932 character become U+FFFD.
std::string fromCp932(std::string_view cp932);

// Strict forms: nullopt when any character does not convert.
std::optional<std::string> toCp932Strict(std::string_view utf8);
std::optional<std::string> fromCp932Strict(std::string_view cp932);

// Length of a UTF-8 text in CP932 bytes (full-width 2, half-width 1).
std::size_t cp932Length(std::string_view utf8);

// True when byte b opens a double-byte CP932 character.
constexpr bool isCp932LeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

}  // namespace kolmar
