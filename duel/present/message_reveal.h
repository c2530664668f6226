#pragma once
// The captions a message passes through while it is written out: one step
// per CP932 byte, never ending inside a double-byte character.
#include <string>
#include <vector>

namespace kolmar {

// Milliseconds per revealed byte.
inline constexpr int kRevealMs = 6;
// The "▽" of a click wait pulses through these steps, one every kMarkerMs:
// its font size in pixels and its top-left corner in the window.
struct MarkerStep {
    int size, left, top;
};
inline constexpr int kMarkerStepCount = 8;
inline constexpr MarkerStep kMarkerSteps[kMarkerStepCount] = {{13, 12, 388}, {15, 10, 387}, {17, 8, 386},
                                                              {19, 6, 385},  {21, 4, 384},  {19, 6, 385},
                                                              {17, 8, 386},  {15, 10, 387}};
inline constexpr int kMarkerMs = 100;

// text with one half-width space appended when its CP932 length is odd.
std::string paddedMessage(const std::string& text);

// The captions of steps k = 0..n for a message of n CP932 bytes (after the
// padding). `old` is the caption before the message: the new text goes on a
// line of its own under it ("\r"), or stands alone when old is empty. The
// last caption is old + the whole padded text.
std::vector<std::string> revealCaptions(const std::string& old, const std::string& text);

// The first k bytes of a CP932 string, one byte fewer when byte k would be
// the first half of a double-byte character.
std::string cp932Prefix(const std::string& cp932, std::size_t k);

}  // namespace kolmar
