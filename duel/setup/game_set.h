#pragma once
// The game-set IDs, the new card and the way back to the main window.
namespace kolmar {
class Duel;
// The game-set branch of input_bClick (phase 99).
void gameSetInputClick(Duel& d);
void end_bClick(Duel& d);
}  // namespace kolmar
