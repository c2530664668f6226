#pragma once
// The one arithmetic of HP and MP. Values are signed 32-bit and wrap around
// instead of overflowing, so both programs always compute the same value.
// "Clamped" means: a value below 1 becomes 0.
#include "data/wrap.h"
#include "duel/battle/units.h"

#include <cstdint>

namespace kolmar {

constexpr std::int32_t clampAtZero(std::int32_t v) { return v < 1 ? 0 : v; }

// points + n.
inline void raise(std::int32_t& points, std::int32_t n) { points = wrapAdd(points, n); }
// points - n, no clamp: HP may stay below 0 until the death check.
inline void lower(std::int32_t& points, std::int32_t n) { points = wrapSub(points, n); }
// points - n, clamped.
inline void lowerClamped(std::int32_t& points, std::int32_t n) { points = clampAtZero(wrapSub(points, n)); }

// The unit's HP - d, clamped.
inline void dealDamage(tchar& u, std::int32_t d) { lowerClamped(u.hp, d); }
// The unit's HP - d without a clamp, where a rule lets HP fall below 0.
inline void hurt(tchar& u, std::int32_t d) { lower(u.hp, d); }
// The unit's HP + n.
inline void heal(tchar& u, std::int32_t n) { raise(u.hp, n); }

}  // namespace kolmar
