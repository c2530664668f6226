#pragma once
// The cap on copies that the shop and synthesis keep.
#include <cstdint>

namespace kolmar {

inline constexpr std::int32_t kMaxCopies = 99;

// One copy more, but not beyond 99. A count that already stands at or above
// the cap (won cards have none) is left as it is, never cut down.
constexpr std::int32_t AddOneCapped(std::int32_t count) {
    return count >= kMaxCopies ? count : count + 1;
}

}  // namespace kolmar
