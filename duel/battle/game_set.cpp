#include "duel/battle/game_set.h"

#include "data/text_fold.h"
#include "data/wrap.h"
#include "duel/battle/battle_number.h"
#include "duel/battle/battle_modes.h"
#include "duel/battle/duel.h"
#include "duel/battle/ending_box.h"
#include "duel/battle/go_back.h"
#include "duel/battle/messages.h"
#include "duel/battle/roles.h"

#include <optional>
#include <string>
#include <vector>

namespace kolmar {
namespace {

// The class of the new card, with the chances that override the range.
int drawNewCardClass(Duel& d, int firstClass, int n, bool rankUp) {
    RandomSource& r = d.random;
    int c = newCardClass(n > 0 ? r.below(n) : 0);
    if (r.below(10) == 0) c = r.below(10);
    if (r.below(100) == 0) c = 11;
    if (r.below(200) == 0) c = 12;
    if (n == 55 && r.below(160) == 0) c = 10;
    if (rankUp) c = firstClass + 1;
    return c;
}

// A uniform choice among the named cards of class c (the odds of drawing
// numbers until one fits, but it always ends). A catalogue without such a
// card gives one of the nearest lower class, else any named card; -1 only
// for a catalogue without any named card.
int drawCardOfClass(Duel& d, int c) {
    auto ofClass = [&](auto fits) {
        std::vector<int> found;
        for (int k = 0; k < kFileRecords; ++k) {
            const tcard& card = d.cat.card(k);
            if (!card.name.empty() && fits(card.rarity)) found.push_back(k);
        }
        return found;
    };
    std::vector<int> found = ofClass([c](int r) { return r == c; });
    for (int lower = c - 1; found.empty() && lower >= 0; --lower)
        found = ofClass([lower](int r) { return r == lower; });
    if (found.empty()) found = ofClass([](int) { return true; });
    if (found.empty()) return -1;
    return found[static_cast<std::size_t>(d.random.below(static_cast<int>(found.size())))];
}

}  // namespace

CheckedText splitCheck(const std::string& typed) {
    CheckedText out{typed, std::nullopt};
    const std::size_t at = typed.rfind("照合");
    if (at == std::string::npos) return out;
    std::size_t cut = at;
    for (std::string_view sep : {std::string_view("／"), std::string_view("/")}) {
        if (cut >= sep.size() && std::string_view(typed).substr(cut - sep.size(), sep.size()) == sep) {
            cut -= sep.size();
            break;
        }
    }
    std::string_view rest = std::string_view(typed).substr(at + std::string_view("照合").size());
    for (std::string_view colon : {std::string_view("："), std::string_view(":")}) {
        if (rest.starts_with(colon)) {
            rest.remove_prefix(colon.size());
            break;
        }
    }
    const std::string digits = narrowFullWidth(rest);
    if (digits.empty() || digits.size() > 3) return out;
    int check = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return out;
        check = check * 10 + (c - '0');
    }
    return {typed.substr(0, cut), check};
}

std::string goBackAdvice(const Duel& d) {
    const std::string turn = "ターン" + std::to_string(d.checkBase.turn);
    if (d.checkBase.received)
        return "\r※セットIDが合わない時や、相手のデュエルが終わっていない時は、「ひとつ前に戻る」を押して、" + turn +
               "のBATTLE NUMBERを入力し直して下さい";
    return "\r※セットIDが合わない時や、相手のデュエルが終わっていない時は、相手に「ひとつ前に戻る」を押してもらって下さい（" +
           goBackRequest(d.checkBase.turn) + "）";
}

bool setIdAccepted(const std::string& typed, int expected) {
    const std::string bare = std::to_string(expected);
    return typed == bare || typed == "セットID：" + bare;
}

int newCardRange(int firstCardClass, bool won, int icon1, int icon2) {
    static const int ranges[] = {14, 22, 30, 37, 43, 47, 51, 53, 54, 55};
    int b = firstCardClass >= 10 ? 2 : firstCardClass < 0 ? 0 : firstCardClass;
    int n = ranges[b];
    if (won) n -= 5;
    n += icon1 == -1 ? -1 : 1;
    if (icon2 != -1 && n <= 45) n += 2;
    if (n < 1) n = 0;
    if (n > 55) n = 55;
    return n;
}

int newCardClass(int x) {
    static const int upper[] = {9, 18, 26, 33, 39, 44, 48, 51, 53, 54};
    for (int c = 0; c < 10; ++c) {
        if (x <= upper[c]) return c;
    }
    return 9;
}

std::optional<std::string> confirmedTypedId(Duel& d) {
    const std::string typed = d.view.text(Control::kensyou_l2);
    if (typed.empty()) {
        d.sound.PlayWaveCh0("no.wav");
        return std::nullopt;
    }
    d.sound.PlayWaveCh0("1.wav");
    if (!d.view.askYesNo("相手にもちゃんと検証ＩＤを伝えましたか？よろしいなら「はい」を押してください"))
        return std::nullopt;
    d.sound.PlayWaveCh0("1.wav");
    return typed;
}

void refuseTypedId(Duel& d, const char* advice) {
    d.sound.PlayWaveCh0("no.wav");
    d.pane.showLine("ＩＤが正しくありません");
    d.pane.addLine(advice);
}

void announceIdCleared(Duel& d) {
    d.pane.showLine("ＩＤ検証中・・・・・・・・・・・・・・・・・・・・・・・・・・・");
    d.sound.PlayWaveCh1("j.wav");
    d.pane.addLine("ＣＬＥＡＲ！！");
}

void gameSetInputClick(Duel& d) {
    if (d.st.phase != phase::kGameSet) return;
    const std::optional<std::string> typed = confirmedTypedId(d);
    if (!typed) return;
    const CheckedText t = splitCheck(*typed);
    if (!setIdAccepted(t.text, d.expectedId)) {
        refuseTypedId(d, "ＩＤが間違っているか、正しく入力されていない可能性があります。もう一度、ＩＤを確認して下さい");
        if (d.backup) d.pane.addLine(goBackAdvice(d));
        return;
    }
    // The units agree, but the last number may still have been taken wrongly
    // (a skill that moved money, say): its check tells.
    if (t.check && d.checksOn && *t.check != battleCheck(d.checkBase)) {
        d.sound.PlayWaveCh0("no.wav");
        d.pane.showLine(kCheckMismatchText);
        d.pane.addLine(goBackAdvice(d));
        return;
    }
    // Counted from here: no way back.
    d.backup.reset();
    offerGoBack(d);
    d.view.setVisible(Control::INPUT_box, false);
    d.view.setVisible(Control::input_b, false);
    announceIdCleared(d);
    d.pane.waitClick();
    if (d.pane.closed()) return;
    AwardNewCard(d);
}

void AwardNewCard(Duel& d) {
    tmy& my = d.my;
    ++my.duels;
    d.sound.PlayWaveCh2("end.wav");
    const int b = d.cat.card(d.unit(1).card).rarity;
    const int firstClass = b >= 10 ? 2 : b < 0 ? 0 : b;
    const bool won = my.last_won == 1;
    const int n = newCardRange(firstClass, won, my.icon_equip1, my.icon_equip2);
    // "レアバトル" promises the rank-up to the winner only, as announced.
    const int c = drawNewCardClass(d, firstClass, n, d.finishedMode == battle_mode::kRare && won);
    const int card = drawCardOfClass(d, c);

    DuelView& v = d.view;
    if (card >= 0) {
        showEndCardBox(d, endCardBox(my, d.cat, card, "を手に入れた！！"));
        ++my.card_count[static_cast<std::size_t>(card)];
    }
    v.setVisible(Control::end_b, true);
    v.setVisible(Control::end_box, true);
    d.st.phase = phase::kSetup;
    d.newCardShown = true;
    if (d.random.below(3) == 0) d.host.showGouseiButton();
    // What the box shows as won is saved before it is drawn: a crash or a
    // closed tab at the box keeps it (OK saves again). A close while this
    // save's error is told is the box's way out already.
    d.host.saveData();
}

void end_bClick(Duel& d) { leaveDuel(d); }


std::int32_t finalUnitSum(const Duel& d) {
    std::int32_t t = 0;
    for (int k : kAllUnits) {
        const tchar& u = d.unit(k);
        t = wrapAdd(t, wrapMul(wrapAdd(u.hp, kSetIdAddend), wrapAdd(u.mp, kSetIdAddend)));
    }
    return t;
}

std::int32_t setIdFor(std::int32_t role, std::int32_t unitSum) {
    return wrapMul(wrapMul(role, role), wrapAdd(wrapMul(kSetIdMultiplier, role), unitSum));
}

std::int32_t ownSetId(const Duel& d) { return setIdFor(d.st.role, finalUnitSum(d)); }

std::int32_t expectedSetId(const Duel& d) {
    return setIdFor(otherRole(d.st.role), finalUnitSum(d));
}


void EnterGameSet(Duel& d) {
    if (d.pane.closed()) return;
    DuelView& v = d.view;
    v.notice("＜＜＜ゲームセット！＞＞＞");
    d.sound.PlayWaveCh0("turn2.wav");
    d.finishedMode = d.st.mode;
    d.st.mode = 0;
    v.setVisible(Control::kensyou_l2, false);
    v.setVisible(Control::input_b, false);
    v.setText(Control::kensyou_l2, "");
    v.setText(Control::kensyou_l, "");
    v.setVisible(Control::enemy_box, false);
    v.setVisible(Control::my_box, false);
    v.setVisible(Control::INPUT_box, true);
    v.setText(Control::hint_l, "ゲームセット検証ＩＤを対戦相手に教えてあげてください");
    d.pane.showLine("ゲームセット検証ＩＤを対戦相手に教えてあげてください");
    d.pane.addLine("\r※検証ＩＤ欄に表示されている数字をチャット文字入力部にコピー＆ペーストして下さい");
    // The check of the last battle number follows the set ID, as it follows
    // every battle number: the set ID alone sees only the units.
    v.setText(Control::kensyou_l, "セットID：" + std::to_string(ownSetId(d)) + "／照合：" + checkDigits(battleCheck(d.checkBase)));
    v.setVisible(Control::kensyou_l, true);
    // The expected set ID takes the place of the expected verification ID.
    d.expectedId = expectedSetId(d);
    d.pane.waitClick();
    if (d.pane.closed()) return;
    v.setText(Control::hint_l,
              "ゲームセット検証ＩＤを対戦相手に教えてあげてください。それから、対戦相手から相手のゲームセットＩＤを教えてもらい、相手ＩＤの欄に入力して下さい");
    d.pane.addLine("\r※対戦相手からゲームセットＩＤを教えてもらい、相手ＩＤの欄にコピー＆ペースしてください");
    v.setVisible(Control::input_b, true);
    d.st.phase = phase::kGameSet;
    v.setVisible(Control::aite_l, true);
    v.setVisible(Control::kensyou_l2, true);
    if (d.backup) d.pane.addLine(goBackAdvice(d));
    offerGoBack(d);
}

}  // namespace kolmar
