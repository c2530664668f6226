#pragma once
// The periodic rewrite of the duel window's status labels, and the window's
// options (music switch, spectator text, window height). No Qt here: the
// texts go to the window through DuelView.
namespace kolmar {
class Duel;
void Timer1Timer(Duel& d);   // every 50 ms
void SpectatorText(Duel& d);  // on every press on the duel window
void music_lClick(Duel& d);
void Button2Click(Duel& d);   // spectator area on/off (window height)
}  // namespace kolmar
