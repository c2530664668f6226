#pragma once
// The game-set ID: proves that both programs finished the duel with the same
// six units. 32-bit wrap-around throughout.
#include <cstdint>

namespace kolmar {

class Duel;

inline constexpr std::int32_t kSetIdMultiplier = 7;  // K2
inline constexpr std::int32_t kSetIdAddend = 3;      // B

// T = sum over the six units of (hp + B) x (mp + B).
std::int32_t finalUnitSum(const Duel& d);
// r x r x (K2 x r + T).
std::int32_t setIdFor(std::int32_t role, std::int32_t unitSum);
// What this program shows, and what the opponent's program must show.
std::int32_t ownSetId(const Duel& d);
std::int32_t expectedSetId(const Duel& d);

}  // namespace kolmar
