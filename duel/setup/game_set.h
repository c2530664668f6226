#pragma once
// The game-set IDs, the new card and the way back to the main window.
#include <string>

namespace kolmar {
class Duel;

// The game-set branch of input_bClick (phase 99): checks the typed set ID
// and, when it matches, counts the duel and gives the new card.
void gameSetInputClick(Duel& d);
// Whether the typed text is the expected set ID, bare or behind "セットID：".
bool setIdAccepted(const std::string& typed, int expected);

// Counts the duel and draws the new card into the ending box.
void AwardNewCard(Duel& d);
// The draw range n for the new card, from the first card's class b, the
// result and the two equipped slots (-1 empty), clamped to 0..55.
int newCardRange(int firstCardClass, bool won, int icon1, int icon2);
// The rarity class of a draw x in 0..54.
int newCardClass(int x);

// end_b ("OK") in the ending box.
void end_bClick(Duel& d);
}  // namespace kolmar
