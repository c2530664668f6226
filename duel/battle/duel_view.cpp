#include "duel/battle/duel_view.h"

#include "duel/battle/skill_table.h"

#include <utility>

namespace kolmar {
namespace {

// Hidden when the window is built; every other control starts shown. The
// window itself waits for the start of a duel.
constexpr Control kHiddenAtStart[] = {
    Control::Form2,     Control::enemy_box,  Control::red_l,       Control::red_l2,
    Control::squea_l,   Control::squea_l2,   Control::mark_l,      Control::mark_l2,
    Control::side_l,    Control::side_l2,    Control::INPUT_box,   Control::hint_l2,
    Control::num_l22,   Control::num_l2,     Control::number_box,  Control::kensyou_ll,
    Control::kensyou_l, Control::kensyou_lll, Control::aite_l,     Control::kensyou_l2,
    Control::kensyou_lll2, Control::input_b, Control::waza_box,    Control::bn_l,
    Control::bn_l2,     Control::bn_l3,      Control::bn_l4,       Control::bn_copy_b,
    Control::ba_b,      Control::pass_l,     Control::pass_b,      Control::end_box,
    Control::new_l,     Control::click_l,    Control::Button4,     Control::Button5,
    Control::pic1,      Control::pic2,       Control::pic3,        Control::pic4,
    Control::pic5,      Control::pic6,       Control::pic7,       Control::back_b,
};

// Captions and texts the window is built with (the skill buttons take theirs
// from the skill table).
constexpr std::pair<Control, std::string_view> kTextsAtStart[] = {
    {Control::Form2, "ＤＵＥＬ　KOLMAR・5th"},
    {Control::my_box, "YOU"},
    {Control::enemy_box, "ENEMY"},
    {Control::mark_l, "▼"},
    {Control::mark_l2, "▼"},
    {Control::side_l, "◆あなたのターン◆"},
    {Control::side_l2, "◆相手のターン◆"},
    {Control::INPUT_box, "INPUT"},
    {Control::hint_l2, "↓"},
    {Control::num_l22, "あなたの戦士No."},
    {Control::number_box, "NUMBER"},
    {Control::Button1, "入力完了"},
    {Control::kensyou_ll, "検証ＩＤ"},
    {Control::kensyou_lll, "←相手に教えて　　 あげて下さい"},
    {Control::aite_l, "相手ＩＤ"},
    {Control::kensyou_lll2, "←相手のＩＤを入力     して下さい"},
    {Control::input_b, "OK"},
    {Control::waza_box, "BATTLE"},
    {Control::bn_l, "BATTLE NUMBERを相手に教えてあげてください"},
    {Control::bn_l2, "↓"},
    {Control::bn_l3, "相手から教えてもらい、５ケタの数字部分のみを入力してね"},
    {Control::bn_l4, "↓"},
    {Control::battle_num_l2, "BATTLE NUMBER"},
    {Control::bn_copy_b, "コピー"},
    {Control::back_b, "ひとつ前に戻る"},
    {Control::ba_b, "ＢＡＴＴＬＥ ＰＨＡＳＥ"},
    {Control::waza_box2, "SELECT"},
    {Control::pass_l, "パスする場合はこのボタンを押してね"},
    {Control::pass_b, "パス"},
    {Control::end_box, "NEW CARD"},
    {Control::new_l, "NEW CARD!!!!!"},
    {Control::end_b, "OK"},
    {Control::GroupBox1, "OPTION"},
    {Control::music_l, "ＢＧＭ　off"},
    {Control::Button2, "状況文字化"},
    {Control::Button3, "ＫＯＬＭＡＲチャットを開く"},
    {Control::Button4, "Button4"},
    {Control::Button5, "Button4"},
};

// The icon entries start at -1 (none), the card entries at 0.
constexpr std::pair<Control, int> kValuesAtStart[] = {{Control::num4, -1}, {Control::num5, -1}};

// Fields the player copies from but never types into.
constexpr Control kReadOnlyAtStart[] = {Control::num_l2, Control::kensyou_l, Control::jyoukyou1,
                                        Control::jyoukyou2};

std::array<InitialControlState, kControlCount> buildInitialStates() {
    std::array<InitialControlState, kControlCount> states{};
    auto at = [&](Control c) -> InitialControlState& { return states[static_cast<std::size_t>(c)]; };
    for (Control c : kHiddenAtStart) at(c).visible = false;
    for (const auto& [c, text] : kTextsAtStart) at(c).text = text;
    for (const SkillButton& b : skillButtons()) {
        at(b.button).visible = false;
        at(b.button).text = b.caption;
    }
    for (const auto& [c, value] : kValuesAtStart) at(c).value = value;
    for (Control c : kReadOnlyAtStart) at(c).readOnly = true;
    return states;
}

}  // namespace

const InitialControlState& initialState(Control c) {
    static const std::array<InitialControlState, kControlCount> states = buildInitialStates();
    return states[static_cast<std::size_t>(c)];
}

RecordingDuelView::RecordingDuelView() {
    for (int i = 0; i < kControlCount; ++i) {
        const InitialControlState& s = initialState(static_cast<Control>(i));
        ControlState& c = controls_[static_cast<std::size_t>(i)];
        c.visible = s.visible;
        c.readOnly = s.readOnly;
        c.text = std::string(s.text);
        c.value = s.value;
    }
}

bool RecordingDuelView::askYesNo(const std::string& text) {
    questions.push_back(text);
    if (answers.empty()) return true;
    bool a = answers.front();
    answers.pop_front();
    return a;
}

}  // namespace kolmar
