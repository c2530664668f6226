#include "duel/battle/turn_cycle.h"

#include "duel/battle/duel.h"

namespace kolmar {
// Placeholder bodies; the turn cycle replaces them.
void StartOwnTurn(Duel& d) { d.st.phase = phase::kChooseActor; }
void StartOpponentTurn(Duel& d) { d.st.phase = phase::kOpponentTurn; }
void EndOfTurnUpkeep(Duel&) {}
}  // namespace kolmar
