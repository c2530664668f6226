#pragma once
// Closing the duel window mid-duel, and the close of a duel that a crash
// interrupted, done at the next start.
#include "duel/battle/duel.h"

#include <string>

namespace kolmar {

// The duel window is being closed (FormClose). During the duel: the cards
// still in play go back, the penalty is taken, the program ends
// (host.quitProgram). On the final screen (new card shown) it acts as that
// screen's OK button instead and the program goes on.
void FormClose(Duel& d);
// A duel the program did not live to close (a crash, a kill), closed at the
// next start as its window would have been: the drawn cards back into the
// deck, then the penalty. Returns what to tell the player in one box.
std::string closeInterruptedDuel(tmy& my, const Catalogue& cat, RandomSource& random, DrawnCards drawn);
// What that says when no penalty applied.
inline constexpr const char* kInterruptedCardsBack = "中断されたデュエルのカードがデッキへ戻りました。";

}  // namespace kolmar
