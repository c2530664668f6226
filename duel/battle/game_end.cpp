#include "duel/battle/game_end.h"

#include "duel/battle/duel.h"

namespace kolmar {
// Placeholder bodies; the end of duel replaces them.
void CheckDeathsAndGameEnd(Duel&) {}
void JudgeByPoints(Duel&) {}
void FormClose(Duel& d) { d.pane.setWaitFlag(wait_flag::kClosed); }
}  // namespace kolmar
