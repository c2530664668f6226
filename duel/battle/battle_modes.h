#pragma once
// The values of DuelState::mode: the thirteen special duel rules (0 = none).
// Which rule is drawn, and how it is announced, is the duel setup's affair.
namespace kolmar {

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

}  // namespace kolmar
