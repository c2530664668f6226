#pragma once
// Deaths, the end of a duel and its rewards, and closing the window mid-duel.
#include "duel/battle/duel.h"

#include <string>

namespace kolmar {

// Sum of the hp of a side's three units.
int sideHpSum(const Duel& d, Side side);

// Revivals and deaths of units 1..6; when a side has fallen, the end of the
// duel (rewards and losses, settled once) and the game-set entry. Once the
// window is closed nothing of it runs: the close penalty settles that duel.
void CheckDeathsAndGameEnd(Duel& d);
// The turn limit was reached: the scores decide, then the upkeep ends it.
void JudgeByPoints(Duel& d);

// The duel window is being closed (FormClose). During the duel: the cards
// still in play go back, the penalty is taken, the program ends
// (host.quitProgram). On the final screen (new card shown) it acts as that
// screen's OK button instead and the program goes on.
void FormClose(Duel& d);
// A duel the program did not live to close (a crash, a kill), closed at the
// next start as its window would have been: the drawn cards back into the
// deck, then the penalty. Returns what to tell the player in one box.
std::string closeInterruptedDuel(tmy& my, const Catalogue& cat, RandomSource& random, DrawnCards drawn);

}  // namespace kolmar
