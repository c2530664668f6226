#include "duel/battle/action.h"
#include "duel/battle/battle_number.h"

#include "duel/battle/skill_table.h"
#include "duel_fixture.h"

#include <set>

namespace kolmar::test {
namespace {

std::set<Control> shownSkillButtons(const RecordingDuelView& v) {
    std::set<Control> out;
    for (const SkillButton& b : skillButtons()) {
        if (v.isVisible(b.button)) out.insert(b.button);
    }
    return out;
}

struct RefusalCase {
    int bad, good;
    const char* text;
};

TEST(ChooseActingUnit, RefusesUnitsThatMayNotActInEveryPhase) {
    const RefusalCase cases[] = {
        {2, 0, "そのキャラは眠っています。選択できるキャラがいない時はパスを選択して下さい。"},
        {5, 0, "そのキャラは石化しています。選択できるキャラがいない時はパスを選択して下さい。"},
        {11, 0, "そのキャラは牢化しています。選択できるキャラがいない時はパスを選択して下さい。"},
        {0, 6, "そのキャラは暴走しています。選択できるキャラがいない時はパスを選択して下さい。"},
    };
    for (const RefusalCase& c : cases) {
        for (int ph : {1, 2, 3, 4}) {
            DuelFixture f;
            f.d.st.phase = ph;
            f.d.unit(2).badStatus = c.bad;
            f.d.unit(2).goodStatus = c.good;
            chooseActingUnit(f.d, 2);
            EXPECT_EQ(f.lines(), std::vector<std::string>{c.text});
            EXPECT_TRUE(f.played(0, "no.wav"));
            EXPECT_EQ(f.d.st.phase, ph);
        }
    }
    DuelFixture f;
    f.d.st.phase = phase::kChooseActor;
    f.kill(1);
    chooseActingUnit(f.d, 1);
    EXPECT_TRUE(f.lines().empty());
    EXPECT_TRUE(f.played(0, "no.wav"));
    EXPECT_EQ(f.d.st.phase, phase::kChooseActor);
}

TEST(ChooseActingUnit, ChoosesOnlyInPhaseOne) {
    DuelFixture f;
    f.d.st.phase = phase::kChooseActor;
    f.d.unit(3).badStatus = status::kPoison;  // other statuses do not stop it
    chooseActingUnit(f.d, 3);
    EXPECT_EQ(f.d.st.attacker, 3);
    EXPECT_EQ(f.d.st.phase, phase::kChooseTarget);
    EXPECT_TRUE(f.played(0, "ok.wav"));
    EXPECT_EQ(f.lines(), (std::vector<std::string>{
                             "＜『兵3』で攻撃＞",
                             "\r誰を攻撃しますか？攻撃するキャラを相手キャラから選択して下さい"}));
    EXPECT_TRUE(f.view.isVisible(Control::squea_l));
    EXPECT_FALSE(f.view.isVisible(Control::squea_l2));
    EXPECT_EQ(f.view.state(Control::squea_l).top, 156);

    // Once chosen it stays chosen.
    f.clearLogs();
    chooseActingUnit(f.d, 1);
    EXPECT_EQ(f.d.st.attacker, 3);
    EXPECT_TRUE(f.sound.calls.empty());
}

TEST(ChooseTarget, ChoosesInPhaseTwoAndOffersTheSkills) {
    DuelFixture f;
    f.d.st.phase = phase::kChooseActor;
    f.d.unit(1).card = 2;  // でこぴん only
    chooseTarget(f.d, 5);  // wrong phase: nothing
    EXPECT_EQ(f.d.st.phase, phase::kChooseActor);
    chooseActingUnit(f.d, 1);

    f.kill(4);
    f.clearLogs();
    chooseTarget(f.d, 4);
    EXPECT_TRUE(f.played(0, "no.wav"));
    EXPECT_EQ(f.d.st.phase, phase::kChooseTarget);

    f.d.unit(6).badStatus = status::kSleep;  // the target's statuses do not matter
    chooseTarget(f.d, 6);
    EXPECT_EQ(f.d.st.target, 6);
    EXPECT_EQ(f.d.st.phase, phase::kChooseSkill);
    EXPECT_TRUE(f.said("＜『兵6』をターゲット＞"));
    EXPECT_TRUE(f.said("\r何で攻撃しますか？"));
    EXPECT_EQ(shownSkillButtons(f.view), std::set<Control>{Control::m1});
    EXPECT_TRUE(f.view.isVisible(Control::waza_box2));
    EXPECT_TRUE(f.view.isVisible(Control::mark_l2));
    EXPECT_EQ(f.view.state(Control::mark_l2).top, 160);
}

struct OfferCase {
    const char* what;
    int card;
    const char* name;
    int icon1, icon2;
    std::set<Control> buttons;
};

TEST(ShowSkillButtons, OffersTheCardsButtonsAndTheNameAndIconExtras) {
    using C = Control;
    const OfferCase cases[] = {
        {"card 81", 81, "x", -1, -1, {C::m1, C::m2, C::m3, C::m4, C::m5, C::m6, C::m7, C::m8}},
        {"card 0", 0, "x", -1, -1, {C::m1}},
        {"card 133", 133, "x", -1, -1, {C::m19, C::m21, C::m22, C::m14, C::m15, C::m17, C::m18}},
        {"card 167", 167, "x", -1, -1, {C::m2, C::m55, C::m47}},
        {"card 174", 174, "x", -1, -1, {}},
        {"ゴッド", 200, "ゴッド", -1, -1, {C::m54, C::m2, C::m53}},
        {"ハデス", 200, "ハデス", -1, -1, {C::m49}},
        {"青い風", 0, "x", -1, 148, {C::m1, C::m44}},
    };
    for (const OfferCase& c : cases) {
        DuelFixture f;
        f.d.st.attacker = 1;
        f.d.unit(1).card = c.card;
        f.d.unit(1).name = c.name;
        f.ownIcons(c.icon1, c.icon2);
        f.view.setText(Control::battle_num_l, "old");
        showSkillButtons(f.d);
        EXPECT_EQ(shownSkillButtons(f.view), c.buttons) << c.what;
        EXPECT_EQ(f.view.text(Control::battle_num_l), "") << c.what;
        EXPECT_FALSE(f.view.isVisible(Control::battle_num_l));
        EXPECT_FALSE(f.view.isVisible(Control::battle_num_l2));
        EXPECT_TRUE(f.view.isVisible(Control::waza_box));
        EXPECT_EQ(f.random.draws, 0) << c.what;
    }
}

TEST(ShowSkillButtons, RandomOffersDrawFromTheFirst25Buttons) {
    for (int card : {82, 90, 91, 105}) {
        DuelFixture f;
        f.d.st.attacker = 2;
        f.d.unit(2).card = card;
        f.random.queue = {24, 3};
        showSkillButtons(f.d);
        EXPECT_EQ(shownSkillButtons(f.view), (std::set<Control>{Control::m25, Control::m4}));
    }
    DuelFixture same;
    same.d.st.attacker = 1;
    same.d.unit(1).card = 82;
    same.random.queue = {7, 7};  // the same button twice leaves one
    showSkillButtons(same.d);
    EXPECT_EQ(shownSkillButtons(same.view), std::set<Control>{Control::m8});

    // Icon 80: one of m1..m25, and the m30..m55 buttons stay.
    DuelFixture r;
    r.d.st.attacker = 1;
    r.d.unit(1).card = 167;  // m2, m55, m47
    r.ownIcons(80, -1);
    r.random.queue = {12};
    showSkillButtons(r.d);
    EXPECT_EQ(shownSkillButtons(r.view), (std::set<Control>{Control::m13, Control::m55, Control::m47}));
}

TEST(SkillButton, SetsTheSkillDigitsAndShowsTheNumber) {
    DuelFixture f;
    f.d.st.phase = phase::kChooseSkill;
    f.d.st.attacker = 2;
    f.d.st.target = 4;
    f.d.unit(2).card = 51;  // 吸血, 赤い風, メテオ
    showSkillButtons(f.d);
    f.clearLogs();
    f.random.queue = {0};

    skillButtonClick(f.d, Control::m1);  // not offered
    EXPECT_TRUE(f.sound.calls.empty());

    skillButtonClick(f.d, Control::m49);
    EXPECT_EQ(f.d.st.skillHigh, 9);
    EXPECT_EQ(f.d.st.skillLow, 4);
    EXPECT_EQ(f.d.st.randomDigit, 0);
    EXPECT_EQ(f.sound.calls.front(), std::make_pair(0, std::string("2.wav")));
    EXPECT_EQ(f.view.text(Control::battle_num_l), "ターン1／ＢＮ：24904／照合：000");
    EXPECT_TRUE(f.view.state(Control::battle_num_l).readOnly);
    EXPECT_EQ(f.view.focused, Control::battle_num_l);
    for (Control shown : {Control::battle_num_l, Control::battle_num_l2, Control::bn_l, Control::bn_l2,
                          Control::ba_b, Control::bn_copy_b})
        EXPECT_TRUE(f.view.isVisible(shown)) << controlName(shown);
    for (Control hidden : {Control::pass_b, Control::pass_l, Control::waza_box2, Control::bn_l3, Control::bn_l4})
        EXPECT_FALSE(f.view.isVisible(hidden)) << controlName(hidden);
    EXPECT_EQ(f.lines(), (std::vector<std::string>{
                             "BATTLENUMBERを相手に教えてあげてください",
                             "\r※BATTLENUMBERの欄に表示されている数字をチャット文字入力部にコピー＆ペーストして下さい",
                             "\r※相手に、BATTLENUMBERを教えたら、BATTLE PHASEボタンを押して進めてください"}));

    // The choice is over: neither another skill nor the pass changes it.
    f.random.queue = {5, 5, 5};
    skillButtonClick(f.d, Control::m4);
    passTurn(f.d);
    EXPECT_EQ(f.d.st.skillNumber(), 94);
    EXPECT_EQ(f.view.text(Control::battle_num_l), "ターン1／ＢＮ：24904／照合：000");
}

TEST(PassTurn, MakesANumberThatPassesTheReceiversChecks) {
    for (int seed = 0; seed < 30; ++seed) {
        DuelFixture f;
        f.d.st.phase = 1 + seed % 3;
        f.d.st.turn = 3;
        f.kill(1);
        f.kill(3);
        f.kill(6);
        f.random.queue = {seed, seed / 2, seed % 10};
        f.view.setVisible(Control::pass_b, true);  // offered in the choosing phases
        passTurn(f.d);
        EXPECT_EQ(f.d.st.phase, phase::kChooseSkill);
        EXPECT_EQ(f.d.st.skillHigh, 7);
        EXPECT_EQ(f.d.st.skillLow, 2);
        EXPECT_EQ(f.d.st.attacker, 2);
        EXPECT_TRUE(f.d.st.target == 4 || f.d.st.target == 5);
        const BattleNumberEntry shown = parseBattleNumberEntry(f.view.text(Control::battle_num_l));
        ASSERT_EQ(shown.kind, BattleNumberEntry::Number);
        EXPECT_EQ(shown.turn, 3);
        ASSERT_EQ(shown.number.size(), 5u);
        EXPECT_EQ(shown.number[2], '7');
        EXPECT_EQ(shown.number[4], '2');
        EXPECT_FALSE(f.view.isVisible(Control::pass_b));
        EXPECT_TRUE(f.view.isVisible(Control::ba_b));
    }
}

TEST(PassTurn, ActsOnlyInTheChoosingPhases) {
    for (int ph : {0, 4, 99}) {
        DuelFixture f;
        f.d.st.phase = ph;
        f.view.setVisible(Control::pass_b, true);  // so the phase alone refuses
        passTurn(f.d);
        EXPECT_TRUE(f.sound.calls.empty()) << ph;
        EXPECT_EQ(f.d.st.phase, ph);
        EXPECT_EQ(f.view.text(Control::battle_num_l), "");
    }
    DuelFixture hidden;
    hidden.d.st.phase = phase::kChooseActor;
    hidden.view.setVisible(Control::pass_b, false);
    passTurn(hidden.d);
    EXPECT_EQ(hidden.d.st.phase, phase::kChooseActor);
}

}  // namespace
}  // namespace kolmar::test
