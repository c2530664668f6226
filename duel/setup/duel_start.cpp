#include "duel/setup/duel_start.h"

#include "duel/battle/duel.h"
#include "duel/battle/turn_cycle.h"

namespace kolmar {
// Placeholder body; the duel start replaces it.
void StartDuel(Duel& d) {
    if (d.st.role == 3) StartOwnTurn(d); else StartOpponentTurn(d);
}
}  // namespace kolmar
