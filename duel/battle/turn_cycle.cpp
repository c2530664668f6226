#include "duel/battle/turn_cycle.h"

#include "duel/battle/battle_modes.h"
#include "duel/battle/duel.h"
#include "duel/battle/game_end.h"
#include "duel/battle/go_back.h"
#include "duel/battle/messages.h"
#include "duel/battle/points.h"

#include <string>

namespace kolmar {
namespace {

// The allies of a unit in the order their statuses reach them. The local
// and the opponent side differ; either order gives the same units.
std::array<int, 2> allyOrder(int k) {
    switch (k) {
        case 1: return {3, 2};
        case 2: return {1, 3};
        case 3: return {1, 2};
        case 4: return {5, 6};
        case 5: return {4, 6};
        default: return {4, 5};
    }
}

// A status that reaches k's living allies in that order: the flash, the
// change and its line for each. False once the window is closed.
template <typename Change>
bool reachAllies(Duel& d, int k, FlashColour colour, const char* text, Change change) {
    for (int a : allyOrder(k)) {
        if (!d.isAlive(a)) continue;
        tchar& ally = d.unit(a);
        d.flashUnit(a, colour);
        change(ally);
        addAndWait(d.pane, ally.name + text);
        if (d.pane.closed()) return false;
    }
    return true;
}

// Hides every control that could start an action or a battle phase, and
// leaves the phase between turns, where no choosing handler acts (a press
// on a unit picture would otherwise still choose in phase 1).
void disarm(Duel& d) {
    d.st.phase = phase::kSetup;
    DuelView& v = d.view;
    for (Control c : {Control::pass_b, Control::pass_l, Control::ba_b, Control::waza_box2})
        v.setVisible(c, false);
    for (int c = static_cast<int>(Control::m1); c <= static_cast<int>(Control::m55); ++c)
        v.setVisible(static_cast<Control>(c), false);
}

// The good statuses that act when a side's turn begins. False once the
// window is closed.
bool turnStartStatuses(Duel& d, Side side) {
    for (int k : unitsOf(side)) {
        if (!d.isAlive(k)) continue;
        tchar& u = d.unit(k);
        switch (u.goodStatus) {
            case status::kRegen:
                d.flashUnit(k, FlashColour::Blue);
                heal(u, 1);
                addAndWait(d.pane, u.name + "は 1回復した");
                break;
            case status::kCharity:
                if (!reachAllies(d, k, FlashColour::Blue, "はHP・MPが 1ずつ回復した", [](tchar& ally) {
                        heal(ally, 1);
                        raise(ally.mp, 1);
                    }))
                    return false;
                break;
            case status::kDivinity:
                d.flashUnit(k, FlashColour::Blue);
                u.hp = wrapMul(u.hp, 2);
                addAndWait(d.pane, u.name + "はHPがx2!!");
                break;
            default:
                break;
        }
        if (d.pane.closed()) return false;
    }
    return true;
}

// Counts the turn; false when the turn limit opened the judgement instead,
// whose verdict the upkeep then carries out as after a battle phase.
bool countTurn(Duel& d) {
    d.st.turn = wrapAdd(d.st.turn, 1);
    if (d.st.turn < turnLimit(d)) return true;
    JudgeByPoints(d);
    if (!d.pane.closed()) EndOfTurnUpkeep(d);
    return false;
}

// A berserk or confused unit k strikes `target` for `damage`, or stares into
// space when the target is dead.
void strikeOrStare(Duel& d, int k, int target, std::int32_t damage) {
    std::string text;
    if (d.isAlive(target)) {
        d.flashUnit(target, FlashColour::Red);
        tchar& t = d.unit(target);
        dealDamage(t, damage);
        d.sound.PlayWaveCh1("punch.wav");
        text = t.name + "に攻撃し、" + std::to_string(damage) + "ダメージを与えた";
    } else {
        text = d.unit(k).name + "はボーッとしている";
    }
    addAndWait(d.pane, text);
}

// Berserk: strikes the other side, the unit chosen by the random digit.
void berserk(Duel& d, int k) {
    tchar& u = d.unit(k);
    d.flashUnit(k, FlashColour::White);
    showAndWait(d.pane, u.name + "は暴走している");
    if (d.pane.closed()) return;
    const int digit = d.st.randomDigit;
    int target = unitAt(otherSide(sideOf(k)), digit <= 3 ? 1 : digit <= 6 ? 2 : 3);
    for (int step = 0; step < 2 && !d.isAlive(target); ++step) target = nextOnSide(target);
    strikeOrStare(d, k, target, wrapAdd(u.hp, 1));
}

// Confusion: strikes the next ally of its own side.
void confusion(Duel& d, int k) {
    tchar& u = d.unit(k);
    d.flashUnit(k, FlashColour::White);
    showAndWait(d.pane, u.name + "は混乱している");
    if (d.pane.closed()) return;
    strikeOrStare(d, k, nextOnSide(k), wrapAdd(u.hp / 2, 1));
}

// The bad status of one unit after its side's battle phase.
void badStatusUpkeep(Duel& d, int k) {
    tchar& u = d.unit(k);
    const std::string prefixed = std::string(sideWord(k)) + u.name;
    std::string text;
    switch (u.badStatus) {
        case status::kPoison:
            d.flashUnit(k, FlashColour::Green);
            dealDamage(u, 1);
            text = u.name + "は毒ダメージ 1を受けた";
            break;
        case status::kSleep:
            u.badStatus = status::kNoBad;
            text = prefixed + "は目を覚ました!!";
            break;
        case status::kCurse: {
            int c = u.hp / 2;
            if (c < 1) c = 1;
            d.flashUnit(k, FlashColour::Black);
            dealDamage(u, c);
            text = u.name + "は呪いダメージ " + std::to_string(c) + "を受けた";
            break;
        }
        case status::kStone:
            u.badStatus = status::kSleep;
            text = prefixed + "は、石化から解け、眠りについた。";
            break;
        case status::kDeadlyPoison:
            d.flashUnit(k, FlashColour::Green);
            dealDamage(u, 2);
            text = u.name + "は猛毒ダメージ 2を受けた";
            break;
        case status::kConfusion:
            confusion(d, k);
            return;
        case status::kBomb:
            d.flashUnit(k, FlashColour::Black);
            u.hp = 0;
            d.sound.PlayWaveCh3("baku.wav");
            text = u.name + "の体は、木っ端微塵に吹き飛んだ!!";
            break;
        case status::kIllness:
            reachAllies(d, k, FlashColour::Black, "はHP・MPが 1ずつ減少した", [](tchar& ally) {
                dealDamage(ally, 1);
                lowerClamped(ally.mp, 1);
            });
            return;
        case status::kJail:
            u.badStatus = status::kStone;
            text = prefixed + "は、牢から解け、石化した。";
            break;
        case status::kTime1:
            d.flashUnit(k, FlashColour::White);
            u.badStatus = status::kBomb;
            text = prefixed + "は、<爆弾>状態へと変化した!!";
            break;
        case status::kTime2:
            d.flashUnit(k, FlashColour::White);
            u.badStatus = status::kTime1;
            text = prefixed + "は、<時１>状態へと変化した!!";
            break;
        case status::kTime3:
            d.flashUnit(k, FlashColour::White);
            u.badStatus = status::kTime2;
            text = prefixed + "は、<時２>状態へと変化した!!";
            break;
        default:  // none, weakened, frozen: nothing happens
            return;
    }
    addAndWait(d.pane, text);
}

bool bothSidesStand(const Duel& d) {
    return sideHpSum(d, Side::Own) > 0 && sideHpSum(d, Side::Opponent) > 0;
}

}  // namespace

int turnLimit(int mode) { return mode == battle_mode::kFast ? 5 : 9; }
int turnLimit(const Duel& d) { return turnLimit(d.st.mode); }

void StartOwnTurn(Duel& d) {
    if (d.pane.closed()) return;
    disarm(d);
    if (!countTurn(d)) return;
    d.pane.showLine("");  // empties moji_l
    if (!turnStartStatuses(d, Side::Own)) return;
    DuelView& v = d.view;
    d.sound.PlayWaveCh2("turn2.wav");
    d.pane.showLine("あなたのターンです");
    v.setVisible(Control::side_l, true);
    v.setVisible(Control::side_l2, false);
    d.pane.addLine("誰で攻撃しますか？自分のキャラの中から選択して下さい");
    if (d.pane.closed()) return;
    // Armed last: the turn begins here.
    d.st.phase = phase::kChooseActor;
    v.setVisible(Control::pass_b, true);
    v.setVisible(Control::pass_l, true);
    offerGoBack(d);
}

void StartOpponentTurn(Duel& d) {
    if (d.pane.closed()) return;
    disarm(d);
    if (!countTurn(d)) return;
    d.pane.showLine("");  // empties moji_l
    if (!turnStartStatuses(d, Side::Opponent)) return;
    DuelView& v = d.view;
    d.sound.PlayWaveCh2("turn2.wav");
    v.setText(Control::battle_num_l, "");
    v.setReadOnly(Control::battle_num_l, false);
    v.setVisible(Control::battle_num_l, true);
    v.setVisible(Control::battle_num_l2, true);
    d.pane.showLine("相手のターンです");
    v.setVisible(Control::side_l2, true);
    v.setVisible(Control::side_l, false);
    v.setVisible(Control::bn_l3, true);
    v.setVisible(Control::bn_l4, true);
    v.setVisible(Control::bn_l, false);
    v.setVisible(Control::bn_l2, false);
    d.pane.addLine("対戦相手から、BATTLENUMBERを教えてもらい、BATTLENUMBER欄にコピー＆ペーストして下さい。");
    d.pane.addLine("(例：【ターン1／ＢＮ：24100／照合：527】)");
    d.pane.addLine("\r入力が終了したら、BATTLE PHASEボタンを押し、進めてください");
    v.setVisible(Control::waza_box2, false);
    v.setVisible(Control::waza_box, true);
    if (d.pane.closed()) return;
    // Armed last: the turn begins here.
    d.st.phase = phase::kOpponentTurn;
    v.setVisible(Control::ba_b, true);
    v.setFocus(Control::battle_num_l);
    offerGoBack(d);
}

void EndOfTurnUpkeep(Duel& d) {
    for (Control c : {Control::mark_l, Control::mark_l2, Control::squea_l, Control::squea_l2})
        d.view.setVisible(c, false);
    if (d.pane.closed()) return;
    CheckDeathsAndGameEnd(d);
    if (d.pane.closed() || d.settled || !bothSidesStand(d)) return;
    d.pane.showLine("");  // empties moji_l
    const Side acted = d.st.phase == phase::kChooseSkill ? Side::Own : Side::Opponent;
    for (int k : unitsOf(acted)) {
        if (!d.isAlive(k)) continue;
        if (d.unit(k).goodStatus == status::kBerserk) {
            berserk(d, k);
            if (d.pane.closed()) return;
        }
        badStatusUpkeep(d, k);
        if (d.pane.closed()) return;
    }
    CheckDeathsAndGameEnd(d);
    if (d.pane.closed() || d.settled || !bothSidesStand(d)) return;
    if (acted == Side::Own) {
        StartOpponentTurn(d);
    } else {
        StartOwnTurn(d);
    }
}

}  // namespace kolmar
