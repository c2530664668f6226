#pragma once
// Deaths, the end of a duel and its rewards, and closing the window mid-duel.
namespace kolmar {
class Duel;
void CheckDeathsAndGameEnd(Duel& d);
void JudgeByPoints(Duel& d);
// The duel window is being closed (FormClose).
void FormClose(Duel& d);
}  // namespace kolmar
