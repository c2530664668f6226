#pragma once
// The thirteen special duel rules, drawn from the two verification IDs.
#include "duel/battle/battle_modes.h"

#include <cstdint>

namespace kolmar {

class Duel;


// The value both programs derive from the pair of IDs (each one's own ID is
// the other's expected ID, so the order of the two does not matter).
struct SharedDraw {
    int remainder;  // 0..79: 0..12 draw the mode remainder + 1
    int element;    // 0..4: the common element of "エレメンタルバトル"
};
SharedDraw sharedDraw(std::int32_t ownId, std::int32_t expectedId);

// Modes 1, 3 and 5 need icons in all four slots.
bool needsAllFourIcons(int mode);
// The mode a remainder draws under the slot condition; 0 for none.
int modeFor(int remainder, bool allFourSlotsHoldIcons);

// Sets st.mode from the IDs kept by the verification; a drawn mode plays
// its sound, acts at once where it does ("フェアバトル", "エレメンタルバトル")
// and is announced.
void DrawBattleMode(Duel& d);

}  // namespace kolmar
