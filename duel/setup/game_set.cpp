#include "duel/setup/game_set.h"

#include "duel/battle/duel.h"

namespace kolmar {
// Placeholder bodies; the game set replaces them.
void gameSetInputClick(Duel&) {}
void end_bClick(Duel& d) { d.host.returnToMain(); }
}  // namespace kolmar
