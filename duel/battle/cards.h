#pragma once
// The card numbers the duel rules name.
namespace kolmar::card {

inline constexpr int kVampire = 100;  // ｳﾞｧﾝﾊﾟｲｱ: what ヴァンパイアブロッド turns a unit into
inline constexpr int kZombie = 103;   // ゾンビ: ネクロマンス and the revival of エリス
// Cards without skills of their own: two drawn from the first 25 buttons.
inline constexpr int kRandomSkillCards[] = {82, 90, 91, 105};
// Cards above this one offer no buttons of their own.
inline constexpr int kLastCardWithSkills = 173;

}  // namespace kolmar::card
