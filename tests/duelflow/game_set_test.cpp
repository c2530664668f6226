// The set-ID entry, the new card and the way back to the main window.
#include "duel/battle/game_set.h"

#include "duel/battle/battle_check.h"

#include "duel/battle/close_penalty.h"
#include "duel/battle/game_end.h"
#include "flow_fixture.h"

namespace kolmar::test {
namespace {

TEST(NewCard, RangeFromTheFirstCardTheResultAndTheIcons) {
    struct Case {
        int b;
        bool won;
        int icon1, icon2;
        int n;
    };
    const Case cases[] = {
        {9, true, -1, -1, 49},   // 55 - 5 - 1
        {9, false, -1, -1, 54},  // the same player after a loss
        {5, false, -1, 10, 46},  // 46 before the slot-2 rule: no + 2
        {4, false, 10, 10, 46},  // 44 before it: + 2
        {12, false, 10, -1, 31}, // a class of 10 or more counts as 2
        {9, false, 10, 10, 55},  // 56 clamps to 55
        {0, true, -1, -1, 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(newCardRange(c.b, c.won, c.icon1, c.icon2), c.n) << c.b << " " << c.won;
}

TEST(NewCard, ClassOfTheDraw) {
    const std::pair<int, int> edges[] = {{0, 0},  {9, 0},  {10, 1}, {18, 1}, {19, 2}, {26, 2}, {27, 3},
                                         {33, 3}, {34, 4}, {39, 4}, {40, 5}, {44, 5}, {45, 6}, {48, 6},
                                         {49, 7}, {51, 7}, {52, 8}, {53, 8}, {54, 9}};
    for (auto [x, c] : edges) EXPECT_EQ(newCardClass(x), c) << x;
}

// The card whose count AwardNewCard raised.
int newCard(const tmy& before, const tmy& after) {
    for (int c = 0; c < kCatalogueSize; ++c)
        if (after.card_count[static_cast<std::size_t>(c)] != before.card_count[static_cast<std::size_t>(c)]) return c;
    return -1;
}

// A finished duel waiting for the opponent's set ID.
struct SetFlow : Flow {
    SetFlow() {
        for (int k = 4; k <= 6; ++k) d.unit(k).hp = 0;
        CheckDeathsAndGameEnd(d);
        clearLogs();
    }
    void type(const std::string& text) { view.setText(Control::kensyou_l2, text); }
};

TEST(SetIdEntry, RefusalsChangeNothing) {
    SetFlow f;
    const tmy before = f.my;
    f.type("");
    gameSetInputClick(f.d);
    EXPECT_EQ(f.sound.calls, (std::vector<std::pair<int, std::string>>{{0, "no.wav"}}));
    EXPECT_TRUE(f.view.questions.empty());

    f.type(std::to_string(f.d.expectedId));
    f.view.answers = {false};
    gameSetInputClick(f.d);
    EXPECT_TRUE(f.pane.log.empty());

    for (const std::string& wrong : {std::to_string(f.d.expectedId + 1), " " + std::to_string(f.d.expectedId),
                                    "検証ＩＤ：" + std::to_string(f.d.expectedId)}) {
        f.clearLogs();
        f.type(wrong);
        gameSetInputClick(f.d);
        EXPECT_TRUE(f.said("ＩＤが正しくありません")) << wrong;
        EXPECT_EQ(f.d.st.phase, phase::kGameSet);
    }
    EXPECT_EQ(f.my.duels, before.duels);
    EXPECT_EQ(f.my.card_count, before.card_count);
}

TEST(SetIdEntry, BareOrPastedWithItsLabelAndCheck) {
    for (int form = 0; form < 4; ++form) {
        SetFlow f;
        const std::string id = std::to_string(f.d.expectedId);
        const std::string check = "／照合：" + checkDigits(battleCheck(f.d.checkBase));
        const std::string forms[] = {id, "セットID：" + id, "セットID：" + id + check, id + check};
        f.type(forms[form]);
        gameSetInputClick(f.d);
        EXPECT_TRUE(f.said("ＣＬＥＡＲ！！"));
        EXPECT_EQ(f.my.duels, 1);
        EXPECT_EQ(f.d.st.phase, phase::kSetup);
        EXPECT_TRUE(f.view.isVisible(Control::end_b));
        EXPECT_TRUE(f.view.isVisible(Control::end_box));
        EXPECT_FALSE(f.view.isVisible(Control::INPUT_box));
        EXPECT_TRUE(f.played(2, "end.wav"));
    }
}

TEST(NewCard, DrawnFromTheClassAndShownInTheEndingBox) {
    SetFlow f;
    f.setUnit(1, 62);  // class 9
    f.my.last_won = 0;
    // x = 30 (class 3), no override, the first class-3 card, the 合成 button.
    f.random.queue = {30, 1, 1, 1, 0, 0};
    const tmy before = f.my;
    AwardNewCard(f.d);
    EXPECT_EQ(newCard(before, f.my), 2);
    EXPECT_EQ(f.my.card_count[2], 1);  // 結界術士, the lowest class-3 number
    EXPECT_EQ(f.view.text(Control::end_l), "★結界術士<闇>\rHP:4\rMP:6");
    EXPECT_EQ(f.view.text(Control::end_l2), "【結界術士】を手に入れた！！\r所持：1枚");
    EXPECT_TRUE(f.view.isVisible(Control::new_l));
    EXPECT_EQ(f.view.state(Control::end_cg).picture, CardPicturePath(2));
    EXPECT_TRUE(f.host.gouseiShown);
}

TEST(NewCard, NotNewWhenOwnedOrInTheDeck) {
    for (bool inDeck : {false, true}) {
        SetFlow f;
        f.setUnit(1, 62);
        if (inDeck) f.my.deck[4] = 2; else f.my.card_count[2] = 3;
        f.random.queue = {30, 1, 1, 1, 0};
        AwardNewCard(f.d);
        EXPECT_FALSE(f.view.isVisible(Control::new_l));
        EXPECT_EQ(f.view.text(Control::end_l2), std::string("【結界術士】を手に入れた！！\r所持：") + (inDeck ? "1" : "4") + "枚");
        EXPECT_FALSE(f.host.gouseiShown);
    }
}

TEST(NewCard, RareBattleRanksUpOnlyTheWinner) {
    for (bool won : {true, false}) {
        SetFlow f;
        f.d.finishedMode = 4;
        f.setUnit(1, 19);  // class 3
        f.my.last_won = won ? 1 : 0;
        f.random.queue = {0, 1, 1, 1, 0};  // x = 0: class 0 unless ranked up
        const tmy before = f.my;
        AwardNewCard(f.d);
        const int got = newCard(before, f.my);
        ASSERT_NE(got, -1);
        EXPECT_EQ(f.cat.card(got).rarity, won ? 4 : 0) << won;
    }
}

TEST(NewCard, AClassWithoutCardsStillEnds) {
    SetFlow f;
    for (auto& c : f.cat.cards)
        if (c.rarity == 12 || c.rarity == 11) c.name.clear();
    f.setUnit(1, 31);
    // Class 12 by the 1-in-200 chance; no card of 12 or 11: the nearest lower.
    f.random.queue = {0, 1, 1, 0, 0};
    const tmy before = f.my;
    AwardNewCard(f.d);
    const int got = newCard(before, f.my);
    ASSERT_NE(got, -1);
    EXPECT_EQ(f.cat.card(got).rarity, 10);
    EXPECT_TRUE(f.view.isVisible(Control::end_b));
}

TEST(Leaving, OkGoesBackSavesAndSaysGoodbyeOnce) {
    SetFlow f;
    f.type(std::to_string(f.d.expectedId));
    gameSetInputClick(f.d);
    const int saves = f.host.saves;
    end_bClick(f.d);
    EXPECT_FALSE(f.view.isVisible(Control::end_box));
    EXPECT_EQ(f.host.returnsToMain, 1);
    EXPECT_EQ(f.host.saves, saves + 1);
    EXPECT_EQ(f.view.notices.back(), "おつかれさまでした、デュエル終了です★");
    EXPECT_TRUE(f.played(0, "3.wav"));
    end_bClick(f.d);
    EXPECT_EQ(f.host.returnsToMain, 1);
}

TEST(Leaving, ClosingOnTheFinalScreenActsAsOk) {
    SetFlow f;
    for (int c = 0; c < 12; ++c) f.my.card_count[static_cast<std::size_t>(60 + c)] = 1;
    f.type(std::to_string(f.d.expectedId));
    gameSetInputClick(f.d);
    const tmy before = f.my;
    const int saves = f.host.saves;
    FormClose(f.d);
    EXPECT_EQ(f.host.returnsToMain, 1);
    EXPECT_EQ(f.host.saves, saves + 1);
    EXPECT_FALSE(f.host.quit);
    EXPECT_FALSE(f.pane.closed());
    EXPECT_EQ(f.my.card_count, before.card_count);
    EXPECT_EQ(f.my.deck, before.deck);
    EXPECT_EQ(f.view.notices.back(), "おつかれさまでした、デュエル終了です★");
}

}  // namespace
}  // namespace kolmar::test
