#include "duel/battle/battle_phase.h"

#include "duel/battle/duel.h"
#include "duel/battle/turn_cycle.h"

namespace kolmar {
// Placeholder bodies; the battle phase replaces them.
void ba_bClick(Duel& d) { runBattlePhase(d); }
void runBattlePhase(Duel& d) { EndOfTurnUpkeep(d); }
}  // namespace kolmar
