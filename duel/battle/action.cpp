#include "duel/battle/action.h"

#include "duel/battle/duel.h"

namespace kolmar {
// Placeholder bodies; action selection replaces them.
void chooseActingUnit(Duel&, int) {}
void chooseTarget(Duel&, int) {}
void skillButtonClick(Duel&, Control) {}
void passTurn(Duel&) {}
}  // namespace kolmar
