#pragma once
// The last step of a finished duel: the game-set notice and the set-ID
// entry (phase 99). The typed ID is checked by the game-set branch of the
// OK button.
namespace kolmar {
class Duel;
void EnterGameSet(Duel& d);
}  // namespace kolmar
