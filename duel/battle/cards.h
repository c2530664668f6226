#pragma once
// The card numbers the duel rules name.
namespace kolmar::card {

inline constexpr int kVampire = 100;  // ｳﾞｧﾝﾊﾟｲｱ: what ヴァンパイアブロッド turns a unit into
inline constexpr int kZombie = 103;   // ゾンビ: ネクロマンス and the revival of エリス
// Special rewards of a losing run.
inline constexpr int kLoser = 101;    // 敗者, at the 100th loss
inline constexpr int kStreak5 = 164;  // 鬱, after five losses in a row
inline constexpr int kStreak10 = 171;  // 弱者, after ten
// Cards without skills of their own: two drawn from the first 25 buttons.
inline constexpr int kRandomSkillCards[] = {82, 90, 91, 105};
// The rarity class 魔 of the dark cards セイントダンス strikes.
inline constexpr int kDarkClass = 11;

}  // namespace kolmar::card
