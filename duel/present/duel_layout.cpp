// The duel window as it was designed, control by control.
#include "duel/present/duel_layout.h"

#include "duel/battle/duel_view.h"
#include "duel/battle/sides.h"
#include "duel/battle/skill_table.h"
#include "duel/battle/unit_pictures.h"
#include "duel/present/battle_frames.h"
#include "duel/present/window_input.h"

#include <algorithm>
#include <array>
#include <map>

namespace kolmar::duel_layout {
namespace {

using layout::Font;
using layout::Rect;

constexpr Font kSmall{11};
constexpr std::uint32_t kRed = 0xFF0000;
// The player's next step, and the arrow that points at where to take it.
constexpr std::uint32_t kHintBlue = 0x3070B0;
constexpr std::uint32_t kPictureLine = 0xD0D0D0;
constexpr int kOwnBoxLeft = 0, kEnemyBoxLeft = 172, kSideBoxHeight = 285;

// A control the logic drives, as the logic's view starts it.
Row control(Control c, Kind kind, Control parent, Rect r) {
    const InitialControlState& s = initialState(c);
    Row row{.name = std::string(controlName(c)), .id = c, .kind = kind, .parent = parent, .rect = r};
    row.text = std::string(s.text);
    row.hidden = !s.visible;
    row.readOnly = s.readOnly;
    row.value = s.value;
    return row;
}

// A text of the window's own that the logic never touches.
Row fixedLabel(std::string name, Control parent, Rect r, std::string text, Font f = {12}) {
    return {.name = std::move(name), .kind = Kind::Label, .parent = parent, .rect = r, .font = f,
            .text = std::move(text)};
}

Row hint(Control c, Control parent, Rect r, VAlign v, Font f = {12}) {
    Row h = control(c, Kind::Label, parent, r);
    h.font = f;
    h.colour = kHintBlue;
    h.wrap = true;
    h.valign = v;
    return h;
}

Row arrow(Control c, Control parent, Rect r, int px) {
    Row a = control(c, Kind::Label, parent, r);
    a.font = {px, true, false};
    a.colour = kHintBlue;
    return a;
}

// "コピー" beside a field: copies its whole text. `follows`: shown exactly
// while the field is (else the logic shows and hides it).
Row copyButton(Row b, Control field, bool follows) {
    b.kind = Kind::CopyButton;
    b.font = {11, true, false};
    b.text = "コピー";
    b.accessibleName = "コピー";
    b.tip = "となりの欄の文字をクリップボードにコピーします";
    b.target = field;
    b.follows = follows;
    return b;
}

// A number to copy or type, with its caption just above it.
void field(std::vector<Row>& rows, Control caption, int captionWidth, Control f, Rect r, std::string accessible) {
    rows.push_back(control(caption, Kind::Label, Control::INPUT_box, {r.x, r.y - 16, captionWidth, 16}));
    Row e = control(f, Kind::Field, Control::INPUT_box, r);
    e.accessibleName = std::move(accessible);
    rows.push_back(e);
}

Arrows unitArrows(int k) {
    // Up and down a side's column, left and right to the same row of the other side.
    const int row = positionOf(k);
    const int across = isOwnUnit(k) ? k + 3 : k - 3;
    Arrows a;
    if (row > 1) a.up = unitPictureControl(k - 1);
    if (row < 3) a.down = unitPictureControl(k + 1);
    if (isOwnUnit(k)) {
        a.right = unitPictureControl(across);
    } else {
        a.left = unitPictureControl(across);
    }
    return a;
}

void sideBox(std::vector<Row>& rows, bool own) {
    const Control box = own ? Control::my_box : Control::enemy_box;
    const int width = own ? 169 : 165;
    const int inner = width - 16;  // the icon and turn lines
    rows.push_back(control(box, Kind::Box, Control::Form2, {own ? kOwnBoxLeft : kEnemyBoxLeft, 0, width, kSideBoxHeight}));
    for (int k : unitsOf(own ? Side::Own : Side::Opponent)) {
        const int top = kUnitRowTops[static_cast<std::size_t>(positionOf(k) - 1)];
        Row pic = control(unitPictureControl(k), Kind::Picture, box,
                          {kUnitPictureLeft, top, kUnitPictureSize, kUnitPictureSize});
        // Opaque, so the blinking marker over it repaints the picture alone
        // and not the whole box beneath.
        pic.paper = layout::kWindowPaper;
        pic.border = Border::Line;
        pic.lineWidth = 1;
        pic.lineColour = kPictureLine;
        pic.accessibleName = unitLabel(k);
        pic.unit = k;
        pic.arrows = unitArrows(k);
        rows.push_back(pic);
        Row status = control(unitStatusControl(k), Kind::Label, box, {76, top, own ? 90 : 86, 65});
        status.font = kSmall;
        status.valign = VAlign::Top;
        rows.push_back(status);
    }
    const Rect onFirst{kUnitPictureLeft, kUnitRowTops[0], kUnitPictureSize, kUnitPictureSize};
    Row flash = control(own ? Control::red_l : Control::red_l2, Kind::Flash, box, onFirst);
    flash.paper = layout::kWindowPaper;
    flash.passThrough = true;
    rows.push_back(flash);
    Row frame = control(own ? Control::squea_l : Control::squea_l2, Kind::Frame, box, onFirst);
    frame.border = Border::Line;
    frame.lineWidth = 3;
    frame.lineColour = kRed;
    frame.colour = kRed;
    frame.passThrough = true;
    rows.push_back(frame);
    Row mark = control(own ? Control::mark_l : Control::mark_l2, Kind::Label, box,
                       {kTargetMarkLeft, kUnitRowTops[0] + kTargetMarkDrop, 20, 20});
    mark.font = {16, true, false};
    mark.colour = kRed;
    mark.passThrough = true;
    rows.push_back(mark);
    const Control icons[2][2] = {{Control::icon_l1, Control::icon_l2}, {Control::icon_l3, Control::icon_l4}};
    for (int s = 0; s < 2; ++s) {
        Row icon = control(icons[own ? 0 : 1][s], Kind::Label, box, {8, 228 + 18 * s, inner, 17});
        icon.font = kSmall;
        icon.border = Border::Panel;
        icon.lineWidth = 1;
        icon.lineColour = layout::kTextColour;
        icon.description = "アイコン" + std::to_string(s + 1);
        rows.push_back(icon);
    }
    Row turn = control(own ? Control::side_l : Control::side_l2, Kind::Label, box, {8, 265, inner, 17});
    turn.halign = HAlign::Centre;
    turn.colour = own ? 0x2060C0 : 0xC03030;
    rows.push_back(turn);
}

void inputBox(std::vector<Row>& rows) {
    constexpr Control box = Control::INPUT_box;
    Row b = control(box, Kind::Box, Control::Form2, {172, 0, 337, kSideBoxHeight});
    b.paper = layout::kWindowPaper;
    rows.push_back(b);
    rows.push_back(hint(Control::hint_l, box, {8, 20, 300, 38}, VAlign::Top));
    rows.push_back(arrow(Control::hint_l2, box, {308, 40, 22, 34}, 20));

    field(rows, Control::num_l22, 200, Control::num_l2, {8, 74, 270, 22}, "あなたの戦士No.");
    rows.push_back(copyButton({.name = "num_copy_b", .parent = box, .rect = {282, 74, 46, 22}}, Control::num_l2, true));

    rows.push_back(control(Control::number_box, Kind::Box, box, {8, 104, 321, 86}));
    const Control numbers[] = {Control::num1, Control::num2, Control::num3, Control::num4, Control::num5};
    const char* const captions[] = {"カード1", "カード2", "カード3", "アイコン1", "アイコン2"};
    const int lefts[] = {8, 66, 124, 188, 252};
    for (int i = 0; i < 5; ++i) {
        const Control c = numbers[i];
        rows.push_back(fixedLabel(std::string(controlName(c)) + "_caption", Control::number_box, {lefts[i], 16, 62, 16},
                                  captions[i], kSmall));
        Row n = control(c, Kind::Number, Control::number_box, {lefts[i], 32, i < 3 ? 54 : 60, 22});
        n.font = {12, true, false};
        n.min = numberFieldRange(c).min;
        n.max = numberFieldRange(c).max;
        n.accessibleName = std::string("相手の") + captions[i];
        n.enter = Control::Button1;
        rows.push_back(n);
    }
    Row order = fixedLabel("number_order", Control::number_box, {8, 60, 200, 18}, "相手の戦士No.の順に入力", kSmall);
    order.colour = 0xA0A0A0;
    rows.push_back(order);
    rows.push_back(control(Control::Button1, Kind::Button, Control::number_box, {216, 58, 97, 24}));

    field(rows, Control::kensyou_ll, 100, Control::kensyou_l, {8, 210, 170, 22}, "検証ＩＤ");
    rows.push_back(copyButton({.name = "kensyou_copy_b", .parent = box, .rect = {182, 210, 44, 22}}, Control::kensyou_l, true));
    rows.push_back(hint(Control::kensyou_lll, box, {230, 196, 100, 36}, VAlign::Middle, kSmall));
    field(rows, Control::aite_l, 100, Control::kensyou_l2, {8, 252, 170, 22}, "相手ＩＤ");
    rows.back().enter = Control::input_b;
    rows.push_back(hint(Control::kensyou_lll2, box, {182, 244, 100, 36}, VAlign::Middle, kSmall));
    rows.push_back(control(Control::input_b, Kind::Button, box, {284, 250, 46, 26}));
}

void battleBox(std::vector<Row>& rows) {
    constexpr Control box = Control::waza_box;
    rows.push_back(control(box, Kind::Box, Control::Form2, {340, 0, 169, kSideBoxHeight}));
    // Both turns' hints stand in one place; SELECT covers them.
    for (const auto& [text, pointer] : {std::pair{Control::bn_l, Control::bn_l2}, {Control::bn_l3, Control::bn_l4}}) {
        rows.push_back(hint(text, box, {6, 130, 157, 44}, VAlign::Bottom));
        rows.push_back(arrow(pointer, box, {140, 172, 22, 22}, 18));
    }
    // The widest number of a duel ("ターン8／ＢＮ：88888") fits with room on
    // both sides, whatever face stands in; its copy button goes to the
    // right of the caption above it.
    rows.push_back(control(Control::battle_num_l2, Kind::Label, box, {6, 196, 113, 16}));
    Row number = control(Control::battle_num_l, Kind::Field, box, {6, 212, 157, 22});
    number.accessibleName = "BATTLE NUMBER";
    number.textMargin = 3;
    number.numericKeypad = true;
    number.enter = Control::ba_b;
    rows.push_back(number);
    rows.push_back(copyButton(control(Control::bn_copy_b, Kind::CopyButton, box, {121, 194, 42, 17}), Control::battle_num_l, false));
    rows.push_back(control(Control::ba_b, Kind::Button, box, {6, 240, 157, 28}));

    Row select = control(Control::waza_box2, Kind::Box, box, {4, 14, 161, 180});
    select.paper = layout::kWindowPaper;  // covers the hints of the other turn
    rows.push_back(select);
    // Placed as they are shown (skillButtonPlaces).
    for (const SkillButton& s : skillButtons()) {
        Row b = control(s.button, Kind::Button, Control::waza_box2, {});
        b.font = kSmall;
        b.tip = "技 " + std::to_string(s.skill);
        rows.push_back(b);
    }

    // The pass stands where BATTLE PHASE will: on its own in the local
    // turn, over the BATTLE box once a target is chosen.
    Row passHint = control(Control::pass_l, Kind::Label, Control::Form2, {346, 198, 157, 36});
    passHint.font = kSmall;
    passHint.wrap = true;
    passHint.onTop = true;
    rows.push_back(passHint);
    Row pass = control(Control::pass_b, Kind::Button, Control::Form2, {346, 240, 157, 28});
    pass.onTop = true;
    rows.push_back(pass);
    // One battle back: above the BATTLE box in the duel, and over the INPUT
    // box at the game set, where nothing else of it stands.
    Row back = control(Control::back_b, Kind::Button, Control::Form2, {346, 100, 157, 26});
    back.onTop = true;
    back.description = "相手から受け取った最後のBATTLE NUMBERを入力する前に戻ります";
    rows.push_back(back);
}

void endBox(std::vector<Row>& rows) {
    constexpr Control box = Control::end_box;
    Row b = control(box, Kind::Box, Control::Form2, {104, 96, 236, 176});
    b.paper = layout::kWindowPaper;
    rows.push_back(b);
    Row picture = control(Control::end_cg, Kind::Picture, box, {10, 22, 64, 64});
    picture.accessibleName = "手に入れたカード";
    rows.push_back(picture);
    Row info = control(Control::end_l, Kind::Label, box, {82, 22, 146, 48});
    info.valign = VAlign::Top;
    rows.push_back(info);
    Row isNew = control(Control::new_l, Kind::Label, box, {82, 70, 146, 16});
    isNew.colour = kRed;
    rows.push_back(isNew);
    Row got = control(Control::end_l2, Kind::Label, box, {10, 92, 218, 40});
    got.wrap = true;
    got.valign = VAlign::Top;
    rows.push_back(got);
    rows.push_back(control(Control::end_b, Kind::Button, box, {146, 140, 80, 26}));
}

void optionBox(std::vector<Row>& rows) {
    constexpr Control box = Control::GroupBox1;
    rows.push_back(control(box, Kind::Box, Control::Form2, {340, 288, 169, 112}));
    Row turn = control(Control::turn_l, Kind::Label, box, {8, 20, 153, 15});
    turn.namedAfterBox = true;
    rows.push_back(turn);
    Row title = control(Control::music_l2, Kind::Label, box, {8, 35, 153, 15});
    title.font = kSmall;
    title.namedAfterBox = true;
    rows.push_back(title);
    // The options act at once, whatever the duel is doing.
    for (const auto& [c, r] : {std::pair{Control::music_l, Rect{8, 52, 76, 24}}, {Control::Button2, Rect{86, 52, 76, 24}},
                               {Control::Button3, Rect{8, 80, 153, 24}}}) {
        Row b = control(c, Kind::Button, box, r);
        b.font = kSmall;
        b.actsInWaits = true;
        rows.push_back(b);
    }
    // Never shown: a test of the sparkle and a reset of the expected ID.
    for (Control c : {Control::Button4, Control::Button5}) {
        Row b = control(c, Kind::Button, Control::Form2, {420, 380, 75, 25});
        b.disabled = true;
        rows.push_back(b);
    }
}

void messageArea(std::vector<Row>& rows) {
    Row text = control(Control::moji_l, Kind::Message, Control::Form2, {8, 292, 325, 105});
    text.font = {13};
    text.wrap = true;
    text.valign = VAlign::Top;
    text.accessibleName = "メッセージ";
    rows.push_back(text);
    Row mode = control(Control::battle_l, Kind::Label, Control::Form2, {133, 384, 200, 17});
    mode.halign = HAlign::Right;
    mode.colour = 0xC03030;
    rows.push_back(mode);
    // The rectangle every step of the pulse fits in.
    Row marker = control(Control::click_l, Kind::Marker, Control::Form2, {0, 378, 36, 26});
    marker.accessibleName = "クリック待ち";
    marker.description = "メッセージ欄をクリックすると次へ進みます";
    marker.onTop = true;
    marker.passThrough = true;
    rows.push_back(marker);
}

void spectatorArea(std::vector<Row>& rows) {
    const Control fields[] = {Control::jyoukyou1, Control::jyoukyou2};
    const char* const names[] = {"あなた", "相手"};
    for (int i = 0; i < 2; ++i) {
        const int top = 408 + 20 * i;
        rows.push_back(fixedLabel(std::string(controlName(fields[i])) + "_caption", Control::Form2, {8, top, 44, 17}, names[i]));
        Row f = control(fields[i], Kind::Field, Control::Form2, {52, top, 453, 17});
        f.font = {11, false, false};
        f.accessibleName = names[i];
        rows.push_back(f);
    }
    rows.push_back(fixedLabel("jyoukyou_hint", Control::Form2, {8, 448, 497, 16},
                              "▲観戦者がいる場合などに、デュエルの状況を伝えたい場合にコピー＆ペーストしてご利用下さい", kSmall));
}

// The pictures the logic copies into the unit boxes; never shown.
void hiddenPictures(std::vector<Row>& rows) {
    const Control pictures[] = {Control::pic1, Control::pic2, Control::pic3, Control::pic4,
                                Control::pic5, Control::pic6, Control::pic7};
    for (int i = 0; i < 7; ++i) {
        Row p = control(pictures[i], Kind::Picture, Control::Form2, {0, 0, 64, 64});
        p.picture = "cg/pic" + std::to_string(i + 1) + ".bmp";
        rows.push_back(p);
    }
}

Table makeDesktop() {
    // The window of 515 x 431 (501 with the spectators' lines), less its frame.
    constexpr int kFrameWidth = 6, kFrameHeight = 27;
    Table t{.client = {0, 0, 515 - kFrameWidth, 431 - kFrameHeight}, .frameHeight = kFrameHeight, .rows = {}};
    t.tallHeight = 501 - kFrameHeight;
    t.battleArea = {0, 0, BattleFrames::kWidth, BattleFrames::kHeight};
    t.skills = {.x = 6, .y = 18, .width = 149, .height = 19, .pitch = 20, .gap = 1, .oneColumnUpTo = 8, .columns = 2};
    Row window = control(Control::Form2, Kind::Window, Control::Count, t.client);
    window.paper = layout::kWindowPaper;
    t.rows.push_back(window);
    sideBox(t.rows, true);
    sideBox(t.rows, false);
    inputBox(t.rows);
    battleBox(t.rows);
    endBox(t.rows);
    optionBox(t.rows);
    messageArea(t.rows);
    spectatorArea(t.rows);
    hiddenPictures(t.rows);
    // A copy button that follows its field starts as the field does.
    for (Row& r : t.rows) {
        if (r.follows) r.hidden = find(t, r.target)->hidden;
    }
    return t;
}

// --- A phone held upright ---------------------------------------------------------
// 356 px wide, so that a phone of 360 shows it at its own size: the sides
// (176 each, four pixels apart) on top, the messages under them so that the
// ▽ stays in sight while a battle phase runs, then BATTLE or INPUT in one
// place, OPTION, and the spectators' lines below. No text under 12 px and
// no target under 32 px: a finger's size.
constexpr int kUprightWidth = 356, kUprightText = 12;
constexpr int kUprightSide = 176, kUprightEnemyLeft = kUprightSide + 4;
constexpr int kUprightMessageTop = 290, kUprightSlotTop = 400;
constexpr int kUprightInputHeight = 332, kUprightOptionTop = kUprightSlotTop + kUprightInputHeight + 4;
constexpr int kUprightHeight = kUprightOptionTop + 84;
constexpr int kTap = 32;

struct Place {
    Rect rect;
    bool wrap = false;  // wraps here though it does not on the desktop
};

// Every row's place upright, by the row's name.
std::map<std::string, Place, std::less<>> uprightPlaces(const Table& desktop) {
    std::map<std::string, Place, std::less<>> at;
    auto put = [&](Control c, Rect r) { at[std::string(controlName(c))] = {r}; };
    auto putNamed = [&](std::string_view name, Rect r, bool wrap = false) { at[std::string(name)] = {r, wrap}; };

    put(Control::Form2, {0, 0, kUprightWidth, kUprightHeight});
    // The side boxes as on the desktop inside; the texts beside the
    // pictures widen into the room each box gains.
    put(Control::my_box, {0, 0, kUprightSide, kSideBoxHeight});
    put(Control::enemy_box, {kUprightEnemyLeft, 0, kUprightSide, kSideBoxHeight});
    for (const Row& r : desktop.rows) {
        if (r.parent != Control::my_box && r.parent != Control::enemy_box) continue;
        Rect p = r.rect;
        const int right = find(desktop, r.parent)->rect.w - p.x - p.w;  // the desktop's margin on the right
        if (p.x + p.w > kUnitPictureLeft + kUnitPictureSize + 8) p.w = kUprightSide - p.x - right;
        at[r.name] = {p};
    }

    // The messages; the mode and the ▽ where they stand on the desktop's.
    const Rect message = find(desktop, Control::moji_l)->rect;
    const int down = kUprightMessageTop - message.y;
    put(Control::moji_l, {8, kUprightMessageTop, kUprightWidth - 16, message.h});
    for (Control c : {Control::battle_l, Control::click_l}) {
        const Rect r = find(desktop, c)->rect;
        put(c, {r.x + (c == Control::battle_l ? kUprightWidth - 16 - message.w : 0), r.y + down, r.w, r.h});
    }

    // INPUT: the numbers to copy and to type, each field with its copy
    // button beside it.
    put(Control::INPUT_box, {0, kUprightSlotTop, kUprightWidth, kUprightInputHeight});
    put(Control::hint_l, {8, 16, 306, 44});  // three lines
    put(Control::hint_l2, {318, 24, 30, 34});
    put(Control::num_l22, {8, 62, 200, 16});
    put(Control::num_l2, {8, 78, 256, kTap});
    putNamed("num_copy_b", {268, 78, 80, kTap});
    put(Control::number_box, {8, 114, 340, 106});
    const Control numbers[] = {Control::num1, Control::num2, Control::num3, Control::num4, Control::num5};
    for (int i = 0; i < 5; ++i) {
        const int left = 8 + 66 * i;
        putNamed(std::string(controlName(numbers[i])) + "_caption", {left, 16, 64, 16});
        put(numbers[i], {left, 32, 60, kTap});
    }
    putNamed("number_order", {8, 72, 200, 18});
    put(Control::Button1, {228, 68, 104, kTap});
    put(Control::kensyou_ll, {8, 224, 100, 16});
    put(Control::kensyou_l, {8, 240, 160, kTap});
    putNamed("kensyou_copy_b", {172, 240, 60, kTap});
    put(Control::kensyou_lll, {236, 226, 112, 46});
    put(Control::aite_l, {8, 276, 100, 16});
    put(Control::kensyou_l2, {8, 292, 160, kTap});
    put(Control::kensyou_lll2, {172, 278, 112, 46});
    put(Control::input_b, {288, 292, 60, kTap});

    // BATTLE, in INPUT's place: SELECT over the hints, the number and its
    // copy button on one line, the button under them; the pass over them.
    const int battleHeight = 276;
    put(Control::waza_box, {0, kUprightSlotTop, kUprightWidth, battleHeight});
    for (Control c : {Control::bn_l, Control::bn_l3}) put(c, {6, 120, 306, 56});
    for (Control c : {Control::bn_l2, Control::bn_l4}) put(c, {320, 154, 22, 22});
    put(Control::battle_num_l2, {6, 178, 200, 16});
    put(Control::battle_num_l, {6, 194, 258, kTap});
    put(Control::bn_copy_b, {268, 194, 82, kTap});
    const Rect phase{6, 232, kUprightWidth - 12, 36};
    put(Control::ba_b, phase);
    put(Control::waza_box2, {4, 14, kUprightWidth - 8, 160});
    for (const SkillButton& b : skillButtons()) put(b.button, {});
    put(Control::pass_l, {phase.x, kUprightSlotTop + 178, phase.w, 48});
    put(Control::pass_b, {phase.x, kUprightSlotTop + phase.y, phase.w, phase.h});
    // One battle back where BATTLE's hints leave room (SELECT hidden) and
    // INPUT's numbers do at the game set.
    put(Control::back_b, {phase.x, kUprightSlotTop + 72, phase.w, 36});

    // NEW CARD over the two sides.
    put(Control::end_box, {60, 60, 236, 186});
    put(Control::end_cg, {10, 22, 64, 64});
    put(Control::end_l, {82, 22, 146, 48});
    put(Control::new_l, {82, 70, 146, 16});
    put(Control::end_l2, {10, 92, 218, 48});
    put(Control::end_b, {146, 146, 80, kTap});

    // OPTION: the turn and the piece on one line, the three buttons on the next.
    put(Control::GroupBox1, {0, kUprightOptionTop, kUprightWidth, 80});
    put(Control::turn_l, {8, 18, 164, 16});
    put(Control::music_l2, {180, 18, 168, 16});
    put(Control::music_l, {8, 40, 80, kTap});
    put(Control::Button2, {92, 40, 80, kTap});
    put(Control::Button3, {176, 40, 172, kTap});
    for (Control c : {Control::Button4, Control::Button5}) put(c, {0, 0, 75, kTap});

    // The spectators' lines under the window's short height.
    const Control fields[] = {Control::jyoukyou1, Control::jyoukyou2};
    for (int i = 0; i < 2; ++i) {
        const int top = kUprightHeight + 4 + 36 * i;
        putNamed(std::string(controlName(fields[i])) + "_caption", {8, top, 44, kTap});
        put(fields[i], {52, top, kUprightWidth - 60, kTap});
    }
    putNamed("jyoukyou_hint", {8, kUprightHeight + 76, kUprightWidth - 16, 32}, true);

    for (const Row& r : desktop.rows) {
        if (!r.picture.empty()) put(r.id, {0, 0, 64, 64});
    }
    return at;
}

Table makeUpright(const Table& desktop) {
    Table t{.client = {0, 0, kUprightWidth, kUprightHeight}, .frameHeight = 0, .rows = desktop.rows};
    t.tallHeight = kUprightHeight + 112;
    t.battleArea = {0, 0, kUprightWidth, kSideBoxHeight};
    t.skills = {.x = 6, .y = 18, .width = kUprightWidth - 20, .height = kTap, .pitch = kTap + 2, .gap = 4,
                .oneColumnUpTo = 0, .columns = 3};
    t.upright = true;
    const auto places = uprightPlaces(desktop);
    for (Row& r : t.rows) {
        const auto p = places.find(r.name);
        if (p == places.end()) {
            t.unplaced.push_back(r.name);
            continue;
        }
        r.rect = p->second.rect;
        r.wrap = r.wrap || p->second.wrap;
        r.font.px = std::max(r.font.px, kUprightText);
    }
    return t;
}

}  // namespace

const Table& table(Arrangement a) {
    static const Table desktop = makeDesktop();
    static const Table upright = makeUpright(desktop);
    return a == Arrangement::Upright ? upright : desktop;
}

const Row* find(const Table& t, Control c) {
    if (c == Control::Count) return nullptr;
    for (const Row& r : t.rows) {
        if (r.id == c) return &r;
    }
    return nullptr;
}

const Row* find(const Table& t, std::string_view name) {
    for (const Row& r : t.rows) {
        if (r.name == name) return &r;
    }
    return nullptr;
}

const Row& row(Control c) {
    // Every control has its row (the window test holds it so).
    static const std::array<const Row*, kControlCount> rows = [] {
        std::array<const Row*, kControlCount> a{};
        for (const Row& r : table().rows) {
            if (r.id != Control::Count) a[static_cast<std::size_t>(r.id)] = &r;
        }
        return a;
    }();
    return *rows[static_cast<std::size_t>(c)];
}

FlashPlace flashPlace(int unit) {
    const bool own = isOwnUnit(unit);
    return {own ? Control::red_l : Control::red_l2, own ? Control::red_l2 : Control::red_l, kUnitPictureLeft,
            kUnitRowTops[static_cast<std::size_t>(positionOf(unit) - 1)]};
}

}  // namespace kolmar::duel_layout
