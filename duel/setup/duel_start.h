#pragma once
// The start-of-duel effects of cards, icons and modes, and the first move.
namespace kolmar {
class Duel;
// Runs after the verification IDs matched and the mode was drawn.
void StartDuel(Duel& d);
}  // namespace kolmar
