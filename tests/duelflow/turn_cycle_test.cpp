// Turn starts and the upkeep after a battle phase.
#include "duel/battle/turn_cycle.h"

#include "duel/battle/action.h"
#include "flow_fixture.h"

namespace kolmar::test {
namespace {

struct LimitCase {
    int mode, turnBefore;
    bool judged;
};

class TurnLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(TurnLimit, TheStartThatReachesItJudgesWithoutHealing) {
    const LimitCase& c = GetParam();
    for (bool own : {true, false}) {
        Flow f;
        f.d.st.mode = c.mode;
        f.d.st.turn = c.turnBefore;
        f.d.unit(1).goodStatus = status::kRegen;
        f.d.unit(4).goodStatus = status::kRegen;
        own ? StartOwnTurn(f.d) : StartOpponentTurn(f.d);
        EXPECT_EQ(f.d.st.turn, c.turnBefore + 1);
        EXPECT_EQ(f.said("決着がつかないため、判定モードにはいります"), c.judged);
        const std::string healed = (own ? "兵31" : "兵34") + std::string("は 1回復した");
        EXPECT_EQ(f.said(healed), !c.judged);
        if (c.judged) {
            EXPECT_EQ(f.d.st.phase, phase::kGameSet);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TurnLimit,
                         ::testing::Values(LimitCase{0, 7, false}, LimitCase{0, 8, true},
                                           LimitCase{6, 3, false}, LimitCase{6, 4, true}));

TEST(TurnStart, GoodStatusesOfTheStartingSide) {
    Flow f;
    f.d.unit(4).goodStatus = status::kCharity;
    f.kill(5);
    f.d.unit(6).goodStatus = status::kDivinity;
    f.d.unit(6).hp = 0;
    f.d.unit(1).goodStatus = status::kRegen;  // not this side's turn
    StartOpponentTurn(f.d);
    EXPECT_EQ(f.d.unit(6).hp, 1 * 2);  // healed by <慈愛> first, then doubled
    EXPECT_EQ(f.d.unit(6).mp, 3);
    EXPECT_EQ(f.d.unit(5).hp, 0);
    EXPECT_EQ(f.d.unit(1).hp, 5);
    EXPECT_EQ(f.lines(), (std::vector<std::string>{
                             "兵36はHP・MPが 1ずつ回復した", "兵36はHPがx2!!", "相手のターンです",
                             "対戦相手から、BATTLENUMBERを教えてもらい、BATTLENUMBER欄にコピー＆ペーストして下さい。",
                             "(例：【ターン1／ＢＮ：24100／照合：527】)",
                             "\r入力が終了したら、BATTLE PHASEボタンを押し、進めてください"}));
}

TEST(TurnStart, CharityWithBothAlliesDeadShowsNothingDivinityAtZeroStaysZero) {
    Flow f;
    f.d.unit(1).goodStatus = status::kCharity;
    f.kill(2);
    f.kill(3);
    StartOwnTurn(f.d);
    EXPECT_EQ(f.lines(), (std::vector<std::string>{"あなたのターンです", "誰で攻撃しますか？自分のキャラの中から選択して下さい"}));
    Flow g;
    g.d.unit(2).goodStatus = status::kDivinity;
    g.d.unit(2).hp = 0;
    StartOwnTurn(g.d);
    EXPECT_EQ(g.d.unit(2).hp, 0);
    EXPECT_TRUE(g.said("兵32はHPがx2!!"));
}

// The controls of a turn appear only once it has begun; until then a
// press on パス, on a unit or on BATTLE PHASE does nothing.
TEST(TurnStart, ControlsAreArmedOnlyAsTheLastStep) {
    for (bool own : {true, false}) {
        ProbedFlow f;
        f.d.unit(own ? 2 : 5).goodStatus = status::kRegen;  // a message that waits
        f.d.st.phase = own ? phase::kOpponentTurn : phase::kChooseSkill;
        f.view.setVisible(Control::pass_b, true);  // left over from a turn before
        f.view.setVisible(Control::ba_b, true);
        f.view.setVisible(Control::m1, true);
        int probes = 0;
        bool inside = false;
        f.pane.probe = [&](const auto&) {
            if (inside) return;
            inside = true;
            ++probes;
            EXPECT_FALSE(f.view.isVisible(Control::pass_b));
            EXPECT_FALSE(f.view.isVisible(Control::ba_b));
            EXPECT_FALSE(f.view.isVisible(Control::m1));
            EXPECT_EQ(f.d.st.phase, phase::kSetup);
            const int before = f.d.st.phase;
            passTurn(f.d);
            chooseActingUnit(f.d, 1);
            EXPECT_EQ(f.d.st.phase, before);
            EXPECT_FALSE(f.view.isVisible(Control::pass_b));
            inside = false;
        };
        own ? StartOwnTurn(f.d) : StartOpponentTurn(f.d);
        EXPECT_GE(probes, 3);
        EXPECT_EQ(f.d.st.phase, own ? phase::kChooseActor : phase::kOpponentTurn);
        EXPECT_EQ(f.view.isVisible(Control::pass_b), own);
        EXPECT_EQ(f.view.isVisible(Control::pass_l), own);
        EXPECT_EQ(f.view.isVisible(Control::ba_b), !own);
        EXPECT_EQ(f.view.isVisible(Control::side_l), own);
        EXPECT_EQ(f.view.isVisible(Control::side_l2), !own);
        if (!own) {
            EXPECT_FALSE(f.view.state(Control::battle_num_l).readOnly);
            EXPECT_TRUE(f.view.isVisible(Control::waza_box));
            EXPECT_FALSE(f.view.isVisible(Control::waza_box2));
            EXPECT_TRUE(f.view.isVisible(Control::bn_l3));
            EXPECT_FALSE(f.view.isVisible(Control::bn_l));
        }
    }
}

// Runs the upkeep after the given side acted, as the battle phase leaves it.
void upkeepAfter(Flow& f, Side acted) {
    f.d.st.phase = acted == Side::Own ? phase::kChooseSkill : phase::kOpponentTurn;
    EndOfTurnUpkeep(f.d);
}

TEST(Upkeep, TimeBombOverFourUpkeepsOfItsSide) {
    Flow f;
    f.d.unit(2).badStatus = status::kTime3;
    const int expected[] = {status::kTime2, status::kTime1, status::kBomb};
    for (int b : expected) {
        upkeepAfter(f, Side::Own);
        EXPECT_EQ(f.d.unit(2).badStatus, b);
        upkeepAfter(f, Side::Opponent);  // the other side's upkeep leaves it alone
        EXPECT_EQ(f.d.unit(2).badStatus, b);
    }
    upkeepAfter(f, Side::Own);
    EXPECT_FALSE(f.d.isAlive(2));
    EXPECT_TRUE(f.said("あなたの兵32は、<時２>状態へと変化した!!"));
    EXPECT_TRUE(f.said("兵32の体は、木っ端微塵に吹き飛んだ!!"));
    EXPECT_TRUE(f.said("あなたの兵32は息絶えた...."));
    EXPECT_TRUE(f.played(3, "baku.wav"));
}

TEST(Upkeep, JailStoneSleepNone) {
    Flow f;
    f.d.unit(5).badStatus = status::kJail;
    for (int b : {status::kStone, status::kSleep, status::kNoBad}) {
        upkeepAfter(f, Side::Opponent);
        EXPECT_EQ(f.d.unit(5).badStatus, b);
    }
    EXPECT_EQ(f.lines()[0], "相手の兵35は、牢から解け、石化した。");
    EXPECT_TRUE(f.said("相手の兵35は、石化から解け、眠りについた。"));
    EXPECT_TRUE(f.said("相手の兵35は目を覚ました!!"));
}

struct DamageCase {
    int status, hp;
    int hpAfter;
    const char* text;
};

class DamageStatuses : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamageStatuses, ClampAtZero) {
    const DamageCase& c = GetParam();
    Flow f;
    f.d.unit(1).badStatus = c.status;
    f.d.unit(1).hp = c.hp;
    upkeepAfter(f, Side::Own);
    if (c.hpAfter > 0) {
        EXPECT_EQ(f.d.unit(1).hp, c.hpAfter);
    } else {
        EXPECT_FALSE(f.d.isAlive(1));  // the second death check took it
    }
    EXPECT_TRUE(f.said(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamageStatuses,
    ::testing::Values(DamageCase{status::kPoison, 5, 4, "兵31は毒ダメージ 1を受けた"},
                      DamageCase{status::kDeadlyPoison, 1, 0, "兵31は猛毒ダメージ 2を受けた"},
                      DamageCase{status::kCurse, 9, 5, "兵31は呪いダメージ 4を受けた"},
                      DamageCase{status::kCurse, 1, 0, "兵31は呪いダメージ 1を受けた"}));

TEST(Upkeep, IllnessHitsLivingAlliesInTheSidesOrder) {
    Flow f;
    f.d.unit(1).badStatus = status::kIllness;
    f.d.unit(4).badStatus = status::kIllness;
    upkeepAfter(f, Side::Own);
    const auto said = f.lines();
    ASSERT_GE(said.size(), 2u);
    EXPECT_EQ(said[0], "兵33はHP・MPが 1ずつ減少した");
    EXPECT_EQ(said[1], "兵32はHP・MPが 1ずつ減少した");
    EXPECT_EQ(f.d.unit(2).hp, 4);
    EXPECT_EQ(f.d.unit(3).mp, 1);
    EXPECT_EQ(f.d.unit(1).hp, 5);
    f.clearLogs();
    f.kill(6);
    upkeepAfter(f, Side::Opponent);
    EXPECT_EQ(f.lines().front(), "兵35はHP・MPが 1ずつ減少した");
    EXPECT_EQ(f.count("兵35はHP・MPが 1ずつ減少した"), 1);
}

struct BerserkCase {
    const char* what;
    int digit;
    std::vector<int> dead;
    int target;
};

class Berserk : public ::testing::TestWithParam<BerserkCase> {};

TEST_P(Berserk, TargetByTheSharedDigit) {
    const BerserkCase& c = GetParam();
    Flow f;
    f.d.unit(2).goodStatus = status::kBerserk;
    f.d.unit(2).hp = 4;
    f.d.st.randomDigit = c.digit;
    for (int k : c.dead) f.kill(k);
    upkeepAfter(f, Side::Own);
    for (int k = 4; k <= 6; ++k) {
        const bool hit = k == c.target;
        if (!f.d.isAlive(k) && !hit) continue;
        EXPECT_EQ(f.d.unit(k).hp, hit ? 0 : 5) << k;
    }
    EXPECT_TRUE(f.said("兵32は暴走している"));
    EXPECT_TRUE(f.said("兵3" + std::to_string(c.target) + "に攻撃し、5ダメージを与えた"));
}

INSTANTIATE_TEST_SUITE_P(Cases, Berserk,
                         ::testing::Values(BerserkCase{"0-3: first", 3, {}, 4},
                                           BerserkCase{"4-6: second", 4, {}, 5},
                                           BerserkCase{"7-9: third", 9, {}, 6},
                                           BerserkCase{"first dead: the second", 0, {4}, 5},
                                           BerserkCase{"third dead: round to the first", 7, {6}, 4},
                                           BerserkCase{"third and first dead: the second", 8, {6, 4}, 5}));

TEST(Upkeep, ConfusionStrikesTheNextAllyOrStaresWhenItIsDead) {
    Flow f;
    f.d.unit(3).badStatus = status::kConfusion;
    f.d.unit(3).hp = 5;
    upkeepAfter(f, Side::Own);
    EXPECT_EQ(f.d.unit(1).hp, 5 - 3);
    EXPECT_TRUE(f.said("兵31に攻撃し、3ダメージを与えた"));
    Flow g;
    g.d.unit(3).badStatus = status::kConfusion;
    g.kill(1);
    upkeepAfter(g, Side::Own);
    EXPECT_TRUE(g.said("兵33はボーッとしている"));
}

TEST(Upkeep, HandsTheTurnToTheOtherSide) {
    Flow f;
    upkeepAfter(f, Side::Own);
    EXPECT_EQ(f.d.st.phase, phase::kOpponentTurn);
    EXPECT_EQ(f.d.st.turn, 2);
    upkeepAfter(f, Side::Opponent);
    EXPECT_EQ(f.d.st.phase, phase::kChooseActor);
    EXPECT_EQ(f.d.st.turn, 3);
}

TEST(Upkeep, DoesNothingOnceTheWindowIsClosed) {
    Flow f;
    f.d.unit(1).hp = 0;
    f.d.unit(2).badStatus = status::kPoison;
    f.pane.setWaitFlag(wait_flag::kClosed);
    const auto units = f.d.units;
    upkeepAfter(f, Side::Own);
    EXPECT_EQ(f.d.units, units);
    EXPECT_EQ(f.d.st.turn, 1);
    EXPECT_EQ(f.d.st.phase, phase::kChooseSkill);
    EXPECT_EQ(f.host.saves, 0);
}

TEST(Upkeep, StopsWhereTheWindowIsClosed) {
    // Closed while the poison message waits: no death check, no next turn.
    Flow f;
    f.d.unit(1).badStatus = status::kPoison;
    f.d.unit(1).hp = 1;
    f.pane.onWait = [&] {
        if (f.said("兵31は毒ダメージ 1を受けた")) f.pane.setWaitFlag(wait_flag::kClosed);
    };
    upkeepAfter(f, Side::Own);
    EXPECT_TRUE(f.d.isAlive(1));
    EXPECT_EQ(f.d.st.turn, 1);
}

}  // namespace
}  // namespace kolmar::test
