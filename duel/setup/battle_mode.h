#pragma once
// The thirteen special duel rules, drawn from the two verification IDs.
#include <cstdint>

namespace kolmar {

class Duel;

namespace battle_mode {
inline constexpr int kNone = 0;
inline constexpr int kHell = 1;
inline constexpr int kLucky = 2;
inline constexpr int kLost = 3;
inline constexpr int kRare = 4;
inline constexpr int kDark = 5;
inline constexpr int kFast = 6;
inline constexpr int kGolden = 7;
inline constexpr int kLoser = 8;
inline constexpr int kFair = 9;
inline constexpr int kElemental = 10;
inline constexpr int kStealth = 11;
inline constexpr int kFlat = 12;
inline constexpr int kAsh = 13;
inline constexpr int kCount = 13;
}  // namespace battle_mode

// "＜ヘルバトル＞" .. for 1..13, "" for 0, nullptr for any other value.
const char* battleModeLabel(int mode);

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
