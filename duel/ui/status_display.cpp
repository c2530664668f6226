#include "duel/ui/status_display.h"

#include "duel/battle/duel.h"

namespace kolmar {
// Placeholder bodies; the status display replaces them.
void Timer1Timer(Duel&) {}
void SpectatorText(Duel&) {}
void music_lClick(Duel&) {}
void Button2Click(Duel&) {}
}  // namespace kolmar
