#pragma once
// The duel window's controls, by the names they carry in the window, so the
// logic can say "ba_b is shown" and a test can check it.
#include <string_view>

namespace kolmar {

#define KOLMAR_DUEL_CONTROLS(X) \
    X(Form2) X(my_box) X(enemy_box) X(INPUT_box) X(number_box) X(waza_box) X(waza_box2) \
    X(end_box) X(GroupBox1) X(my_cg1) X(my_cg2) X(my_cg3) X(e_cg1) X(e_cg2) X(e_cg3) X(my_l1) \
    X(my_l2) X(my_l3) X(e_l1) X(e_l2) X(e_l3) X(icon_l1) X(icon_l2) X(icon_l3) X(icon_l4) \
    X(red_l) X(red_l2) X(squea_l) X(squea_l2) X(mark_l) X(mark_l2) X(moji_l) X(click_l) \
    X(battle_l) X(turn_l) X(music_l) X(music_l2) X(side_l) X(side_l2) X(num1) X(num2) X(num3) \
    X(num4) X(num5) X(num_l2) X(num_l22) X(Button1) X(hint_l) X(hint_l2) X(kensyou_l) \
    X(kensyou_l2) X(kensyou_ll) X(kensyou_lll) X(kensyou_lll2) X(aite_l) X(input_b) X(pass_b) \
    X(pass_l) X(ba_b) X(battle_num_l) X(battle_num_l2) X(bn_l) X(bn_l2) X(bn_l3) X(bn_l4) X(m1) \
    X(m2) X(m3) X(m4) X(m5) X(m6) X(m7) X(m8) X(m9) X(m10) X(m11) X(m12) X(m13) X(m14) X(m15) \
    X(m16) X(m17) X(m18) X(m19) X(m20) X(m21) X(m22) X(m23) X(m24) X(m25) X(m30) X(m31) X(m32) \
    X(m33) X(m34) X(m35) X(m36) X(m37) X(m38) X(m39) X(m40) X(m41) X(m42) X(m43) X(m44) X(m45) \
    X(m46) X(m47) X(m48) X(m49) X(m50) X(m51) X(m52) X(m53) X(m54) X(m55) X(end_l) X(end_l2) \
    X(end_cg) X(end_b) X(new_l) X(pic1) X(pic2) X(pic3) X(pic4) X(pic5) X(pic6) X(pic7) \
    X(Button2) X(Button3) X(Button4) X(Button5) X(jyoukyou1) X(jyoukyou2) \
    X(bn_copy_b) X(back_b)

enum class Control : int {
#define KOLMAR_CONTROL_ENUM(n) n,
    KOLMAR_DUEL_CONTROLS(KOLMAR_CONTROL_ENUM)
#undef KOLMAR_CONTROL_ENUM
    Count
};

constexpr int kControlCount = static_cast<int>(Control::Count);

// The control's name in the window ("ba_b").
std::string_view controlName(Control c);

}  // namespace kolmar
