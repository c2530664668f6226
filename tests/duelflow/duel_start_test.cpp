// The duel start: every effect in its order, the first move.
#include "duel/setup/duel_start.h"

#include "duel/battle/unit_pictures.h"
#include "flow_fixture.h"

namespace kolmar::test {
namespace {

struct IconCase {
    const char* what;
    std::array<int, 2> own, opponent;
    std::array<int, 2> ownAfter, opponentAfter;
    std::vector<int> returnedIcons;  // own icons back in the collection
};

class DarknessIcons : public ::testing::TestWithParam<IconCase> {};

TEST_P(DarknessIcons, TakeOffTheRightSlots) {
    const IconCase& c = GetParam();
    Flow f;
    f.ownIcons(c.own[0], c.own[1]);
    f.opponentIcons(c.opponent[0], c.opponent[1]);
    StartDuel(f.d);
    EXPECT_EQ((std::array<int, 2>{f.my.icon_equip1, f.my.icon_equip2}), c.ownAfter);
    EXPECT_EQ(f.d.st.opponentIcons, c.opponentAfter);
    std::array<int, kCatalogueSize> expected{};
    for (int i : c.returnedIcons) ++expected[static_cast<std::size_t>(i)];
    for (int i = 0; i < kCatalogueSize; ++i)
        EXPECT_EQ(f.my.icon_count[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(i)]) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DarknessIcons,
    ::testing::Values(
        IconCase{"both darkness1: both first slots go, the own icon home", {56, -1}, {56, -1}, {-1, -1}, {-1, -1}, {56}},
        IconCase{"darkness1 taken off first still acts", {10, 57}, {-1, 56}, {-1, 57}, {-1, -1}, {10}},
        IconCase{"own darkness1 only", {56, 20}, {30, 31}, {56, 20}, {-1, 31}, {}},
        IconCase{"opponent darkness2 only", {10, 20}, {57, -1}, {10, -1}, {57, -1}, {20}},
        IconCase{"anti-darkness takes the darkness off first", {78, -1}, {56, 57}, {78, -1}, {-1, -1}, {}},
        IconCase{"the opponent's anti-darkness", {57, 3}, {-1, 78}, {-1, 3}, {-1, 78}, {57}}));

TEST(DuelStart, AntiDarknessBonusCountsEveryPair) {
    Flow f;
    f.ownIcons(78, 78);
    f.opponentIcons(56, 57);
    StartDuel(f.d);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(f.d.unit(k).hp, 5 + 8) << k;
    for (int k = 4; k <= 6; ++k) EXPECT_EQ(f.d.unit(k).hp, 5) << k;
    EXPECT_EQ(f.count("相手のアイコン1を解除させた！"), 1);
    EXPECT_EQ(f.count("相手のアイコン2を解除させた！"), 1);
}

TEST(DuelStart, LightnessTakesOffDarknessByName) {
    Flow f;
    f.setUnit(5, 1);  // the opponent's ライトネス
    f.ownIcons(56, 57);
    StartDuel(f.d);
    EXPECT_EQ(f.my.icon_equip1, -1);
    EXPECT_EQ(f.my.icon_equip2, -1);
    EXPECT_EQ(f.my.icon_count[56], 1);
    EXPECT_EQ(f.my.icon_count[57], 1);
    EXPECT_TRUE(f.said("相手のライトネスの力によって、ダークネスアイコン解除"));
    EXPECT_TRUE(f.said("ライトネスの力によって、ダークネスアイコン解除"));
    // Nothing of the darkness step is left to act.
    EXPECT_FALSE(f.said("相手のアイコン1を解除させた！"));
}

TEST(DuelStart, VirusSparesVirusesAndDoctors) {
    Flow f;
    f.setUnit(2, 3);  // ウイルス
    f.setUnit(4, 4);  // 医師
    f.setUnit(6, 3);  // ウイルス
    StartDuel(f.d);
    EXPECT_EQ(f.d.unit(4).badStatus, status::kNoBad);
    EXPECT_EQ(f.d.unit(5).badStatus, status::kIllness);
    EXPECT_EQ(f.d.unit(6).badStatus, status::kNoBad);
    // The opponent's virus reaches the own side, its own virus included.
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(f.d.unit(k).badStatus, k == 2 ? status::kNoBad : status::kIllness) << k;
    EXPECT_EQ(f.count("ウイルスに感染した"), 3);
}

struct ExchangeCase {
    const char* what;
    std::array<int, 2> own, opponent;
    bool firstSwapped, secondSwapped;
    int messages;
};

class Exchanges : public ::testing::TestWithParam<ExchangeCase> {};

TEST_P(Exchanges, SwapWholeRecords) {
    const ExchangeCase& c = GetParam();
    Flow f;
    f.ownIcons(c.own[0], c.own[1]);
    f.opponentIcons(c.opponent[0], c.opponent[1]);
    const tchar u1 = f.d.unit(1), u2 = f.d.unit(2), u4 = f.d.unit(4), u5 = f.d.unit(5);
    StartDuel(f.d);
    EXPECT_EQ(f.d.unit(1).card, (c.firstSwapped ? u4 : u1).card);
    EXPECT_EQ(f.d.unit(4).card, (c.firstSwapped ? u1 : u4).card);
    EXPECT_EQ(f.d.unit(2).card, (c.secondSwapped ? u5 : u2).card);
    EXPECT_EQ(f.d.unit(5).card, (c.secondSwapped ? u2 : u5).card);
    int messages = 0;
    for (const auto& line : f.lines()) messages += line.rfind("なんと", 0) == 0 ? 1 : 0;
    EXPECT_EQ(messages, c.messages);
    if (c.firstSwapped) {
        EXPECT_EQ(f.view.state(Control::my_cg1).picture, CardPicturePath(f.d.unit(1).card));
        EXPECT_EQ(f.view.state(Control::e_cg1).picture, CardPicturePath(f.d.unit(4).card));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Exchanges,
    ::testing::Values(ExchangeCase{"both L.R.: twice, back where they were", {59, -1}, {59, -1}, false, false, 2},
                      ExchangeCase{"the other side's protector blocks", {59, -1}, {81, -1}, false, false, 0},
                      ExchangeCase{"an own protector does not block the own exchange", {59, 81}, {59, -1}, true, false, 1},
                      ExchangeCase{"L.R.2 moves the second units", {-1, -1}, {63, -1}, false, true, 1}));

TEST(DuelStart, ExchangeNamesBothUnitsBeforeTheSwap) {
    Flow f;
    f.setUnit(1, 7);  // 盗賊
    f.setUnit(4, 6);  // 巫女
    f.ownIcons(59, -1);
    StartDuel(f.d);
    EXPECT_TRUE(f.said("なんと盗賊と、相手の巫女が入れ替わってしまった！"));
    EXPECT_EQ(f.d.unit(1).name, "巫女");
}

TEST(DuelStart, FusionThenTransformationTakesTheTableValues) {
    Flow f;
    for (int k = 1; k <= 3; ++k) f.setUnit(k, 62);  // 神の欠片 6/6
    f.ownIcons(82, -1);
    StartDuel(f.d);
    const tchar& god = f.d.unit(1);
    EXPECT_EQ(god.name, "ゴッド");
    EXPECT_EQ(god.hp, 4);
    EXPECT_EQ(god.mp, 20);
    EXPECT_EQ(god.goodStatus, status::kMagicWay);
    EXPECT_EQ(god.card, 62);
    for (int k : {2, 3}) {
        EXPECT_FALSE(f.d.isAlive(k));
        EXPECT_EQ(f.d.unit(k).hp, 0);
        EXPECT_EQ(f.view.state(unitPictureControl(k)).picture, "cg/char-1.bmp");
    }
    EXPECT_EQ(f.view.state(Control::my_cg1).picture, "cg/god.bmp");
    const std::vector<std::string> expected{"３体の輪郭がぼやける....", "神の欠片達が融合した！！",
                                            "神の欠片達が融合する....", "ゴッドが現れた....!!"};
    auto l = f.lines();
    auto at = std::search(l.begin(), l.end(), expected.begin(), expected.end());
    EXPECT_NE(at, l.end());
}

TEST(DuelStart, FusionAddsUpTheThree) {
    Flow f;
    f.setUnit(4, 31, 4, 1);
    f.setUnit(5, 32, 3, 2);
    f.setUnit(6, 33, 2, 3);
    f.opponentIcons(-1, 82);
    StartDuel(f.d);
    EXPECT_EQ(f.d.unit(4).hp, 10);
    EXPECT_EQ(f.d.unit(4).mp, 7);
    EXPECT_EQ(f.d.unit(5).name, kDeadName);
    EXPECT_EQ(f.d.unit(6).mp, 3);  // a fused-away unit keeps its MP
    EXPECT_TRUE(f.said("相手の３体の輪郭がぼやける...."));
}

TEST(DuelStart, TransformationWithIconCopiesThePicture) {
    Flow f;
    for (int k = 4; k <= 6; ++k) f.setUnit(k, 0);  // 訓練生
    f.opponentIcons(99, -1);
    f.view.setPicture(Control::pic2, "pic2-art");
    StartDuel(f.d);
    EXPECT_EQ(f.d.unit(4).name, "実戦兵");
    EXPECT_EQ(f.d.unit(4).hp, 13);
    EXPECT_EQ(f.d.unit(4).goodStatus, status::kCloud);
    EXPECT_EQ(f.view.state(Control::e_cg1).picture, "pic2-art");
    // Without the icon the same cards stay as they are.
    Flow g;
    for (int k = 4; k <= 6; ++k) g.setUnit(k, 0);
    StartDuel(g.d);
    EXPECT_EQ(g.d.unit(4).name, "訓練生");
}

TEST(DuelStart, ChaosDoublesEvenZeroAndDeadUnitsLowHalves) {
    Flow f;
    f.ownIcons(111, -1);
    f.opponentIcons(110, -1);
    f.setUnit(1, 31, 0, 2);
    f.setUnit(2, 32, 4, 2);
    f.kill(3);
    f.setUnit(4, 31, 10, 0);
    f.setUnit(5, 32, 21, 0);
    f.setUnit(6, 33, 9, 0);
    StartDuel(f.d);
    EXPECT_EQ(f.d.unit(1).hp, 0);
    EXPECT_EQ(f.d.unit(2).hp, 8);
    EXPECT_EQ(f.d.unit(3).hp, 0);
    EXPECT_EQ(f.count("ICON＞ＣＨＡＯＳが発動した!!\rHP x2"), 3);
    EXPECT_EQ(f.d.unit(4).hp, 5);
    EXPECT_EQ(f.d.unit(5).hp, 10);
    EXPECT_EQ(f.d.unit(6).hp, 9);
    EXPECT_EQ(f.count("ICON＞ＬＯＷが発動した!!\rHP 1/2"), 2);
    EXPECT_NE(std::find(f.view.flashes.begin(), f.view.flashes.end(),
                        RecordingDuelView::Flash{4, FlashColour::White}),
              f.view.flashes.end());
}

TEST(DuelStart, FullHouseUsesTheSumsAsTheyStandAfterTheSlotBefore) {
    Flow f;
    f.ownIcons(79, 79);
    for (int k = 1; k <= 3; ++k) f.setUnit(k, 31, 1, 0);
    for (int k = 4; k <= 6; ++k) f.setUnit(k, 31, 10, 0);
    StartDuel(f.d);
    // 3 against 30: slot 1 fires (15), slot 2 still 15 behind: fires (27).
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(f.d.unit(k).hp, 9) << k;
    EXPECT_TRUE(f.said("ICON1＞HP差10以上につき、フルハウスが発動した!!"));
    EXPECT_TRUE(f.said("ICON2＞HP差10以上につき、フルハウスが発動した!!"));
    EXPECT_EQ(f.count("あなたの３体＞HP+4"), 2);
}

TEST(DuelStart, ClampsAndModes) {
    {
        Flow f;  // 死の約束 leaves -2 until the clamp
        f.ownIcons(50, -1);
        f.setUnit(1, 31, 3, 0);
        StartDuel(f.d);
        EXPECT_EQ(f.d.unit(1).hp, 0);
        EXPECT_EQ(f.d.unit(1).goodStatus, status::kPromise);
    }
    {
        Flow f;  // フラットバトル: the average, but the dead stay at 0
        f.d.st.mode = 12;
        f.setUnit(1, 31, 12, 0);
        f.kill(6);
        StartDuel(f.d);
        for (int k = 1; k <= 5; ++k) EXPECT_EQ(f.d.unit(k).hp, (12 + 5 * 4) / 6) << k;
        EXPECT_EQ(f.d.unit(6).hp, 0);
    }
    {
        Flow f;  // アッシュバトル: units of no element
        f.d.st.mode = 13;
        StartDuel(f.d);
        EXPECT_EQ(f.d.unit(5).hp, 6);  // card 35: no element
        EXPECT_EQ(f.d.unit(5).mp, 3);
        EXPECT_EQ(f.d.unit(1).hp, 5);
    }
}

TEST(DuelStart, MusicFromTheUnitsBeforeAnyEffect) {
    Flow f;
    f.ownIcons(47, -1);  // +3 HP each, after the track is chosen
    StartDuel(f.d);
    EXPECT_EQ(f.d.track, 42 % 18);
    EXPECT_TRUE(f.played(RecordingSoundService::kMusicChannel, "6.mid"));
    Flow g;
    g.host.bgm = false;
    StartDuel(g.d);
    EXPECT_FALSE(std::any_of(g.sound.calls.begin(), g.sound.calls.end(),
                             [](const auto& c) { return c.first == RecordingSoundService::kMusicChannel; }));
}

struct FirstMoveCase {
    const char* what;
    int role;
    std::array<int, 2> own, opponent;
    int healUnit;  // a unit with <癒> (0: none)
    int extraHp;   // added to unit 1 to make the sum odd
    int phase, turn;
};

class FirstMove : public ::testing::TestWithParam<FirstMoveCase> {};

TEST_P(FirstMove, ByIcon24ThenParity) {
    const FirstMoveCase& c = GetParam();
    ProbedFlow f;
    f.d.st.role = c.role;
    f.ownIcons(c.own[0], c.own[1]);
    f.opponentIcons(c.opponent[0], c.opponent[1]);
    f.d.unit(1).hp += c.extraHp;
    if (c.healUnit) f.d.unit(c.healUnit).goodStatus = status::kRegen;
    // No action can be taken while a turn start is still talking.
    bool armedEarly = false;
    f.pane.probe = [&](const auto&) {
        armedEarly = armedEarly || f.view.isVisible(Control::pass_b) || f.view.isVisible(Control::ba_b) ||
                     f.d.st.phase == phase::kChooseActor || f.d.st.phase == phase::kOpponentTurn;
    };
    f.d.st.phase = phase::kSetup;
    f.d.st.turn = 0;
    f.view.setVisible(Control::pass_b, false);
    f.view.setVisible(Control::ba_b, false);
    StartDuel(f.d);
    EXPECT_FALSE(armedEarly);
    EXPECT_EQ(f.d.st.phase, c.phase);
    EXPECT_EQ(f.d.st.turn, c.turn);
    const bool own = c.phase == phase::kChooseActor;
    EXPECT_EQ(f.view.isVisible(Control::pass_b), own);
    EXPECT_EQ(f.view.isVisible(Control::ba_b), !own);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FirstMove,
    ::testing::Values(
        FirstMoveCase{"more icon 24: own", 4, {24, -1}, {-1, -1}, 0, 0, phase::kChooseActor, 1},
        FirstMoveCase{"fewer icon 24: opponent", 3, {24, -1}, {24, 24}, 0, 0, phase::kOpponentTurn, 1},
        FirstMoveCase{"even sum: the requester (own)", 3, {-1, -1}, {-1, -1}, 0, 0, phase::kChooseActor, 1},
        FirstMoveCase{"even sum: the requester (opponent)", 4, {-1, -1}, {-1, -1}, 0, 0, phase::kOpponentTurn, 1},
        FirstMoveCase{"odd sum: the acceptor (opponent)", 3, {-1, -1}, {-1, -1}, 0, 1, phase::kOpponentTurn, 1},
        FirstMoveCase{"odd sum: the acceptor (own)", 4, {-1, -1}, {-1, -1}, 0, 1, phase::kChooseActor, 1},
        FirstMoveCase{"a heal makes it odd: both, the acceptor moves", 3, {-1, -1}, {-1, -1}, 2, 0, phase::kOpponentTurn, 2},
        FirstMoveCase{"the same from the acceptor's side", 4, {-1, -1}, {-1, -1}, 5, 0, phase::kChooseActor, 2}));

}  // namespace
}  // namespace kolmar::test
