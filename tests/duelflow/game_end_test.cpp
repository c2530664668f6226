// Deaths, the end of a duel with its rewards and losses, the judgement and
// the close penalty.
#include "duel/battle/close_penalty.h"
#include "duel/battle/game_end.h"

#include "duel/battle/card_return.h"
#include "duel/battle/duel_settlement.h"
#include "duel/battle/game_set.h"
#include "duel/battle/battle_check.h"
#include "duel/battle/turn_cycle.h"
#include "flow_fixture.h"

namespace kolmar::test {
namespace {

constexpr std::array<int, 10> kDeck{40, 41, 42, 43, 44, 45, 46, 47, 48, 49};
// The deck once the drawn cards are back in their slots.
constexpr std::array<int, 10> kReturned{31, 32, 33, 43, 44, 45, 46, 47, 48, 49};

// A duel with cards 31, 32, 33 drawn from slots 0..2 against 34, 35, 36;
// the player owns `owned` different cards besides.
struct EndFlow : Flow {
    explicit EndFlow(int owned = 3) {
        drawn(31, 32, 33, kDeck);
        for (int c = 0; c < owned; ++c) my.card_count[static_cast<std::size_t>(60 + c)] = 1;
        my.money = 50;
        d.st.turn = 4;
    }
    // The side's units stand at 0 HP: the death check takes them.
    void fall(Side s) {
        for (int k : unitsOf(s)) d.unit(k).hp = 0;
    }
    void end() { CheckDeathsAndGameEnd(d); }
};

TEST(DeathCheck, PromiseRevivesOnceThenTheUnitDies) {
    Flow f;
    f.d.unit(2).hp = -3;
    f.d.unit(2).goodStatus = status::kPromise;
    f.d.unit(2).badStatus = status::kPoison;
    CheckDeathsAndGameEnd(f.d);
    EXPECT_EQ(f.d.unit(2).hp, 1);
    EXPECT_EQ(f.d.unit(2).badStatus, status::kNoBad);
    EXPECT_EQ(f.d.unit(2).goodStatus, status::kNoGood);
    EXPECT_EQ(f.lines(), (std::vector<std::string>{"あなたの兵32は息絶えた....", "しかし復活を遂げた!!"}));
    EXPECT_EQ(f.view.state(Control::my_cg2).picture, CardPicturePath(32));
    EXPECT_TRUE(f.played(2, "live.wav"));
    f.d.unit(2).hp = 0;
    CheckDeathsAndGameEnd(f.d);
    EXPECT_EQ(f.d.unit(2).name, kDeadName);
    EXPECT_EQ(f.d.unit(2).mp, 2);  // the MP is kept
    EXPECT_EQ(f.view.state(Control::my_cg2).picture, "cg/char-1.bmp");
    EXPECT_TRUE(f.said("あなたの兵32は息絶えた...."));
    EXPECT_TRUE(f.played(2, "death.wav"));
}

TEST(Loss, OrdinaryLossGivesUpTheFirstCard) {
    EndFlow f;
    f.fall(Side::Own);
    f.end();
    EXPECT_EQ(f.my.losses, 1);
    EXPECT_EQ(f.d.lossStreak, 1);
    EXPECT_EQ(f.my.last_won, 0);
    EXPECT_EQ(f.my.money, 49);
    EXPECT_EQ(f.my.deck, (std::array<int, 10>{-1, 33, 32, 43, 44, 45, 46, 47, 48, 49}));
    EXPECT_EQ(f.my.card_count[31], 0);
    EXPECT_TRUE(f.host.shopShown);
    EXPECT_GE(f.host.saves, 1);
    for (const char* text : {"あなたは全滅しました！！！", "【兵31】のカードが奪われてしまった！",
                             "残りの２枚のカードがデッキへ舞い戻った。"})
        EXPECT_TRUE(f.said(text)) << text;
    EXPECT_EQ(f.d.st.phase, phase::kGameSet);
}

struct BreakCase {
    const char* what;
    int mode;
    std::array<int, 2> icons;
    std::vector<int> draws;
    std::array<int, 2> after;
};

class IconBreakage : public ::testing::TestWithParam<BreakCase> {};

TEST_P(IconBreakage, OnlyTheLoser) {
    const BreakCase& c = GetParam();
    EndFlow f;
    f.d.st.mode = c.mode;
    f.ownIcons(c.icons[0], c.icons[1]);
    f.random.queue.assign(c.draws.begin(), c.draws.end());
    f.fall(Side::Own);
    f.end();
    EXPECT_EQ((std::array<int, 2>{f.my.icon_equip1, f.my.icon_equip2}), c.after);
    for (int slot = 0; slot < 2; ++slot) {
        const int icon = c.icons[static_cast<std::size_t>(slot)];
        const bool broke = icon != -1 && c.after[static_cast<std::size_t>(slot)] == -1;
        EXPECT_EQ(f.said("アイコン【" + f.cat.icon(icon).name + "】が砕け散った!!"), broke);
        if (broke) {
            EXPECT_EQ(f.my.icon_count[static_cast<std::size_t>(icon)], 0);  // gone for good
            EXPECT_TRUE(f.played(slot == 0 ? 2 : 1, "baki.wav"));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IconBreakage,
    ::testing::Values(BreakCase{"a draw of 0 breaks", 0, {10, 20}, {0, 1}, {-1, 20}},
                      BreakCase{"lost battle breaks both", 3, {10, 20}, {}, {-1, -1}},
                      BreakCase{"protector in slot 1", 3, {146, 20}, {0, 0}, {146, 20}},
                      BreakCase{"protector in slot 2", 0, {10, 146}, {0, 0}, {10, 146}}));

TEST(Loss, HellAndDarkBattlePutNothingBack) {
    for (int mode : {1, 5}) {
        EndFlow f;
        f.d.st.mode = mode;
        f.fall(Side::Own);
        f.end();
        EXPECT_EQ(f.cardsInDeck(-1), 3) << mode;
        EXPECT_TRUE(f.said("【兵31】のカードが奪われてしまった！"));
        EXPECT_EQ(f.said("【兵33】のカードが奪われてしまった！"), mode == 1);
        EXPECT_EQ(f.said("【兵33】のカードが青い炎と共に消え去った！"), mode == 5);
    }
}

TEST(Win, TheOpponentsFirstCardAndTheOwnBack) {
    EndFlow f;
    f.my.card_count[34] = 2;
    f.fall(Side::Opponent);
    f.end();
    EXPECT_EQ(f.my.wins, 1);
    EXPECT_EQ(f.my.last_won, 1);
    EXPECT_EQ(f.my.card_count[34], 3);
    EXPECT_EQ(f.my.card_count[35], 0);
    EXPECT_EQ(f.my.deck, (std::array<int, 10>{33, 32, 31, 43, 44, 45, 46, 47, 48, 49}));
    EXPECT_EQ(f.view.text(Control::end_l2), "【兵34】を相手から奪った！！\r所持：3枚");
    EXPECT_EQ(f.view.text(Control::end_l), "★兵34<水>\rHP:5\rMP:2");
    EXPECT_FALSE(f.view.isVisible(Control::new_l));
    EXPECT_FALSE(f.view.isVisible(Control::end_box));  // hidden after the last card
    // turn 4 + 1, equal strength: no bonus.
    EXPECT_EQ(f.my.money, 55);
    EXPECT_TRUE(f.said("お金 5円を入手した！（所持金：55円）"));
    EXPECT_TRUE(f.said("場の３枚のカードがデッキへ舞い戻った。"));
}

TEST(Win, HellBattleTakesAllThreeNewCardShown) {
    EndFlow f;
    f.d.st.mode = 1;
    f.my.deck[5] = 35;  // a copy in the deck is not new
    f.fall(Side::Opponent);
    f.view.setVisible(Control::end_box, false);
    int boxes = 0;
    f.pane.onWait = [&] {
        if (!f.view.isVisible(Control::end_box)) return;
        ++boxes;
        EXPECT_FALSE(f.view.isVisible(Control::end_b));
        EXPECT_EQ(f.view.isVisible(Control::new_l), boxes != 2);
    };
    f.end();
    EXPECT_EQ(boxes, 3);
    for (int c : {34, 35, 36}) EXPECT_EQ(f.my.card_count[static_cast<std::size_t>(c)], 1) << c;
    EXPECT_EQ(std::count(f.sound.calls.begin(), f.sound.calls.end(), std::make_pair(2, std::string("end.wav"))), 3);
}

TEST(Win, DarkBattleBurnsTheFallenGoldenDoubles) {
    EndFlow f;
    f.d.st.mode = 5;
    f.kill(2);
    f.fall(Side::Opponent);
    f.end();
    EXPECT_EQ(f.cardsInDeck(32), 0);
    EXPECT_EQ(f.cardsInDeck(31), 1);
    EXPECT_TRUE(f.said("【兵32】のカードは青い炎と共に消え去った！"));
    EXPECT_TRUE(f.said("※生き残ったカードはデッキに戻ります"));

    EndFlow g;
    g.d.st.mode = 7;
    g.fall(Side::Opponent);
    g.end();
    EXPECT_EQ(g.my.money, 50 + 2 * 5);
}

TEST(Win, ResetsTheStreak) {
    EndFlow f;
    f.d.lossStreak = 4;
    f.fall(Side::Opponent);
    f.end();
    EXPECT_EQ(f.d.lossStreak, 0);
}

TEST(Money, StrengthBonusBands) {
    const std::pair<int, int> cases[] = {{-99999, 3}, {-16, 3}, {-15, 0}, {7, 0}, {8, 1},
                                         {16, 1},     {17, 2},  {9999, 2}, {10000, 0}, {-100000, 0}};
    for (auto [d, bonus] : cases) EXPECT_EQ(strengthBonus(d), bonus) << d;
    EndFlow f;
    f.setUnit(4, 52);  // 冥王の影: 9/5, class 8
    f.fall(Side::Opponent);
    f.opponentIcons(10, -1);
    // Own 3 x (5 + 2); opponent 2 x 8 + 9 + 5, 7, 7 and 2 for the icon: D = 25.
    EXPECT_EQ(cardStrength(f.d, Side::Own), 21);
    EXPECT_EQ(cardStrength(f.d, Side::Opponent), 46);
    f.end();
    EXPECT_EQ(f.my.money, 50 + 4 + 1 + 2);
}

struct MutualCase {
    const char* what;
    int role, mode, opponentCard;  // unit 4's card sets Q opp
    bool ownWins;
    int money;  // after the fee and the turn money with its strength bonus
};

class MutualWipeOut : public ::testing::TestWithParam<MutualCase> {};

TEST_P(MutualWipeOut, WeakerCardsWinNothingChangesHands) {
    const MutualCase& c = GetParam();
    EndFlow f;
    f.d.st.role = c.role;
    f.d.st.mode = c.mode;
    f.setUnit(4, c.opponentCard);
    f.ownIcons(10, 20);
    f.random.queue = {0, 0};  // would break both icons in an ordinary loss
    f.fall(Side::Own);
    f.fall(Side::Opponent);
    f.end();
    EXPECT_EQ(f.my.wins, c.ownWins ? 1 : 0);
    EXPECT_EQ(f.my.losses, c.ownWins ? 0 : 1);
    EXPECT_EQ(f.my.last_won, c.ownWins ? 1 : 0);
    EXPECT_TRUE(f.said(c.ownWins ? "＜あなたの勝ちです！＞" : "＜あなたの負けです！＞"));
    EXPECT_EQ(f.my.deck, (std::array<int, 10>{33, 32, 31, 43, 44, 45, 46, 47, 48, 49}));
    EXPECT_EQ(f.my.card_count[static_cast<std::size_t>(c.opponentCard)], 0);
    EXPECT_EQ(f.my.icon_equip1, 10);
    EXPECT_EQ(f.my.icon_equip2, 20);
    EXPECT_EQ(f.my.money, c.money);
    EXPECT_TRUE(f.said("相討ちに、総合判定により勝敗を決めます"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MutualWipeOut,
    // Strengths: own 21 + 4 for the icons; card 52 makes the opponent's 44
    // (bonus 2), card 5 makes it 14 and card 34 21 (no bonus).
    ::testing::Values(MutualCase{"own cards weaker", 3, 0, 52, true, 50 - 1 + 7},
                      MutualCase{"own cards stronger", 4, 0, 5, false, 50 - 1 + 5},
                      MutualCase{"equal: the acceptor", 4, 0, 34, true, 50 - 1 + 5},
                      MutualCase{"equal: not the requester", 3, 0, 34, false, 50 - 1 + 5},
                      MutualCase{"golden battle stays single", 3, 7, 52, true, 50 - 1 + 7},
                      MutualCase{"dark battle burns nothing", 3, 5, 52, true, 50 - 1 + 7}));

// Every loss counts the same, however the duel was lost.
struct GiftCase {
    const char* what;
    bool mutual;
    int lossesBefore, streakBefore;
    int card;             // the card given, -1: none
    int milestoneMoney;   // 0: none
};

class LossGifts : public ::testing::TestWithParam<GiftCase> {};

TEST_P(LossGifts, SameForEveryKindOfLoss) {
    const GiftCase& c = GetParam();
    EndFlow f;
    f.my.losses = c.lossesBefore;
    f.d.lossStreak = c.streakBefore;
    f.setUnit(4, 5);  // ｶｶｯﾃｺﾝｶｲ 0/0: the own cards are the stronger
    f.fall(Side::Own);
    if (c.mutual) f.fall(Side::Opponent);
    f.end();
    EXPECT_EQ(f.my.losses, c.lossesBefore + 1);
    const int streak = c.streakBefore + 1;
    EXPECT_EQ(f.d.lossStreak, streak == 5 || streak == 10 ? streak + 1 : streak);
    if (c.card != -1) {
        EXPECT_EQ(f.my.card_count[static_cast<std::size_t>(c.card)], 1);
    }
    if (c.card == 101) {
        EXPECT_TRUE(f.said("なんと【敗者】のカードを手に入れた！！"));
    }
    if (c.card == 164) {
        EXPECT_TRUE(f.said("なんと【鬱】のカードを手に入れた！！"));
    }
    if (c.card == 171) {
        EXPECT_TRUE(f.said("なんと【弱者】のカードを手に入れた！！"));
    }
    const int fee = 1;
    const int won = c.mutual ? 5 : 0;  // the turn money of a mutual wipe-out
    EXPECT_EQ(f.my.money, 50 - fee + won + c.milestoneMoney);
    if (c.milestoneMoney) {
        EXPECT_TRUE(f.said("負け記録が" + std::to_string(f.my.losses) + "に達しました！\r\r同情金 " +
                           std::to_string(c.milestoneMoney) + "円を入手した！（所持金：" +
                           std::to_string(f.my.money) + "円）"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LossGifts,
    ::testing::Values(GiftCase{"100th loss by wipe-out", false, 99, 0, 101, 100},
                      GiftCase{"100th loss by mutual wipe-out", true, 99, 0, 101, 100},
                      GiftCase{"streak of 5 by mutual wipe-out", true, 7, 4, 164, 0},
                      GiftCase{"streak of 10", false, 20, 9, 171, 0},
                      GiftCase{"milestone 5 by mutual wipe-out", true, 4, 0, -1, 10},
                      GiftCase{"milestone 999", false, 998, 0, -1, 300}));

TEST(Loss, StreakCardAgainBringsSympathyMoneyOnce) {
    EndFlow f;
    f.d.lossStreak = 4;
    f.my.card_count[164] = 1;
    // breakage, breakage, consolation index, its chance, then the money draw.
    f.random.queue = {1, 1, 0, 1, 3};
    f.fall(Side::Own);
    f.end();
    EXPECT_EQ(f.my.card_count[164], 2);
    EXPECT_EQ(f.my.money, 49 + 3 + 6);
    EXPECT_TRUE(f.said("同情金 9円を入手した！（所持金：58円）"));
    EXPECT_EQ(f.d.lossStreak, 6);
}

TEST(Loss, ConsolationIconCappedAndLuckyBattle) {
    for (int before : {0, 99, 120}) {
        EndFlow f;
        f.d.st.mode = 2;  // ラッキーバトル: always given
        f.random.queue = {1, 1, 10};  // no breakage; the 11th named icon (10)
        f.my.icon_count[10] = before;
        f.fall(Side::Own);
        f.end();
        EXPECT_EQ(f.my.icon_count[10], before == 0 ? 1 : before) << before;
        EXPECT_TRUE(f.said("なんとアイコン【アイコン10】を手に入れた!!"));
    }
}

TEST(Loss, LoserBattleMoneyAndTheFeeNeverBelowZero) {
    EndFlow f;
    f.d.st.mode = 8;
    f.my.money = 0;
    f.random.queue = {1, 1, 0, 1, 4};
    f.fall(Side::Own);
    f.end();
    EXPECT_EQ(f.my.money, 25);
    EXPECT_TRUE(f.said("お金 25円を入手した！（所持金：25円）"));
}

TEST(Records, CappedCountsNeverGoDown) {
    std::int32_t wins = 9999, over = 12000, low = 5;
    raiseCapped(wins, 9999);
    raiseCapped(over, 9999);
    raiseCapped(low, 9999);
    EXPECT_EQ(wins, 9999);
    EXPECT_EQ(over, 12000);
    EXPECT_EQ(low, 6);
}

TEST(PutBack, LastEmptySlotElseTheCollection) {
    tmy my;
    my.deck = {1, -1, 2, -1, 3, 4, 5, 6, 7, 8};
    putBackCard(my, 50);
    EXPECT_EQ(my.deck[3], 50);
    putBackCard(my, 51);
    EXPECT_EQ(my.deck[1], 51);
    putBackCard(my, 52);  // full: the card in slot 9 is not overwritten
    EXPECT_EQ(my.deck[9], 8);
    EXPECT_EQ(my.card_count[52], 1);
}

struct JudgeCase {
    const char* what;
    int ownHp, opponentHp;
    int icon66Slot;  // -1: none, 0: own slot 1, 1: opponent slot 2
    int role;
    bool ownWins;
};

class Judgement : public ::testing::TestWithParam<JudgeCase> {};

TEST_P(Judgement, ScoresDecide) {
    const JudgeCase& c = GetParam();
    EndFlow f;
    f.d.st.role = c.role;
    f.d.unit(1).hp = c.ownHp;
    f.d.unit(4).hp = c.opponentHp;
    f.d.unit(2).goodStatus = status::kPromise;  // statuses are cleared first
    if (c.icon66Slot == 0) f.ownIcons(66, -1);
    if (c.icon66Slot == 1) f.opponentIcons(-1, 66);
    f.d.st.turn = turnLimit(f.d) - 1;  // the next turn start opens the judgement
    StartOwnTurn(f.d);
    EXPECT_TRUE(f.said(c.ownWins ? "＜あなたの勝ちです！＞" : "＜あなたの負けです！＞"));
    for (int k : unitsOf(c.ownWins ? Side::Opponent : Side::Own)) EXPECT_FALSE(f.d.isAlive(k)) << k;
    for (int k : unitsOf(c.ownWins ? Side::Own : Side::Opponent)) EXPECT_TRUE(f.d.isAlive(k)) << k;
    EXPECT_EQ(c.ownWins ? f.my.wins : f.my.losses, 1);
    EXPECT_EQ(f.d.st.phase, phase::kGameSet);
}

INSTANTIATE_TEST_SUITE_P(Cases, Judgement,
                         ::testing::Values(JudgeCase{"higher wins", 9, 5, -1, 3, true},
                                           JudgeCase{"lower loses", 5, 9, -1, 4, false},
                                           JudgeCase{"icon 66 reverses", 9, 5, 0, 3, false},
                                           JudgeCase{"icon 66 of the opponent too", 5, 9, 1, 3, true},
                                           JudgeCase{"tie: the acceptor", 5, 5, -1, 4, true},
                                           JudgeCase{"tie with icon 66: still the acceptor", 5, 5, 1, 3, false}));

TEST(GameSet, EntryShowsTheSetIdAndRemembersTheMode) {
    EndFlow f;
    f.d.st.mode = 4;
    f.d.expectedId = 12345;  // the verification ID it replaces
    f.fall(Side::Opponent);
    f.end();
    EXPECT_EQ(f.view.notices, (std::vector<std::string>{"＜＜＜ゲームセット！＞＞＞"}));
    EXPECT_EQ(f.d.st.mode, 0);
    EXPECT_EQ(f.d.finishedMode, 4);
    EXPECT_EQ(f.d.st.phase, phase::kGameSet);
    EXPECT_EQ(f.view.text(Control::kensyou_l), "セットID：" + std::to_string(ownSetId(f.d)) + "／照合：" + checkDigits(battleCheck(f.d.checkBase)));
    EXPECT_EQ(f.d.expectedId, expectedSetId(f.d));
    EXPECT_EQ(f.view.text(Control::kensyou_l2), "");
    for (Control c : {Control::INPUT_box, Control::input_b, Control::aite_l, Control::kensyou_l2})
        EXPECT_TRUE(f.view.isVisible(c));
    EXPECT_FALSE(f.view.isVisible(Control::enemy_box));
}

TEST(SetId, FormulaWithOurConstants) {
    Flow f;
    for (int k = 1; k <= 6; ++k) {
        f.d.unit(k).hp = k == 4 ? 0 : 2;
        f.d.unit(k).mp = 1;
    }
    // (2+3)(1+3) x 5 + (0+3)(1+3) = 112; 3 x 3 x (7 x 3 + 112) = 1197.
    EXPECT_EQ(finalUnitSum(f.d), 112);
    EXPECT_EQ(ownSetId(f.d), 1197);
    EXPECT_EQ(expectedSetId(f.d), 4 * 4 * (7 * 4 + 112));
    f.d.unit(1).hp = 2000000000;  // wraps, never traps
    EXPECT_NO_FATAL_FAILURE(ownSetId(f.d));
}

// --- Closing the window ----------------------------------------------------

TEST(ClosePenalty, RightAfterTheDrawCardsComeBackAndOneIsLost) {
    EndFlow f(12);
    f.d.st.phase = phase::kSetup;
    f.random.queue = {0};  // the first owned card: 60
    FormClose(f.d);
    EXPECT_EQ(f.my.deck, kReturned);
    EXPECT_EQ(f.my.card_count[60], 0);
    EXPECT_EQ(f.view.notices,
              (std::vector<std::string>{"デュエル中断によりペナルティとしてカードを１枚ランダムに失います",
                                        "【兵60】のカードを１枚失いました！\r残り所持：0枚"}));
    EXPECT_TRUE(f.played(0, "no.wav"));
    EXPECT_EQ(f.host.saves, 2);
    EXPECT_TRUE(f.host.quit);
    EXPECT_TRUE(f.pane.closed());
}

TEST(ClosePenalty, FewerThanTenDifferentCardsNoPenalty) {
    EndFlow f(9);
    FormClose(f.d);
    EXPECT_EQ(f.my.deck, kReturned);
    EXPECT_TRUE(f.view.notices.empty());
    EXPECT_EQ(f.host.saves, 1);
    EXPECT_TRUE(f.host.quit);
}

TEST(ClosePenalty, DuringTheLastDeathMessageTheDuelIsNotSettled) {
    EndFlow f(12);
    for (int k : {1, 2}) f.kill(k);
    f.d.unit(3).hp = 0;
    f.pane.onWait = [&] {
        if (f.said("あなたの兵33は息絶えた....")) FormClose(f.d);
    };
    f.random.queue = {0};
    f.end();
    // What the close penalty alone leaves.
    EXPECT_EQ(f.my.deck, kReturned);
    EXPECT_EQ(f.my.losses, 0);
    EXPECT_EQ(f.d.lossStreak, 0);
    EXPECT_EQ(f.my.money, 50);
    EXPECT_EQ(f.my.card_count[60], 0);
    EXPECT_FALSE(f.said("あなたは全滅しました！！！"));
    EXPECT_EQ(f.host.saves, 2);
    EXPECT_NE(f.d.st.phase, phase::kGameSet);
}

TEST(ClosePenalty, DuringTheEndMessagesOrTheSetIdEntryNoCardComesBackTwice) {
    for (bool duringMessages : {true, false}) {
        EndFlow f(12);
        f.fall(Side::Own);
        f.random.queue = {1, 1, 0, 1, 0};  // no breakage, no icon; the penalty takes card 60
        if (duringMessages) {
            f.pane.onWait = [&] {
                if (f.said("【兵31】のカードが奪われてしまった！")) FormClose(f.d);
            };
        }
        f.end();
        if (!duringMessages) {
            ASSERT_EQ(f.d.st.phase, phase::kGameSet);
            FormClose(f.d);
        }
        EXPECT_EQ(f.my.deck, (std::array<int, 10>{-1, 33, 32, 43, 44, 45, 46, 47, 48, 49}));
        EXPECT_EQ(f.my.losses, 1);
        EXPECT_EQ(f.view.notices.back(), "【兵60】のカードを１枚失いました！\r残り所持：0枚");
        EXPECT_TRUE(f.host.quit);
    }
}

}  // namespace
}  // namespace kolmar::test
