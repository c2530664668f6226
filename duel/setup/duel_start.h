#pragma once
// The start-of-duel effects of cards, icons and modes, and the first move.
namespace kolmar {
class Duel;
// Runs after the verification IDs matched and the mode was drawn. Both
// programs apply every effect to the same six units in one shared order
// (where the order matters, the requester's side goes first) and end by
// starting the first turn (or both turns, by the parity rule).
void StartDuel(Duel& d);
}  // namespace kolmar
