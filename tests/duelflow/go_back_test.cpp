// Going one battle back: the duel, the player's data, the own random source
// and the window return to just before the last received number, so that
// pasting it again plays on as if it had never been mistyped; an end of duel
// that number brought goes back with its save and its record of drawn cards.
#include "duel/battle/go_back.h"

#include "duel/battle/action.h"
#include "duel/battle/battle_phase.h"
#include "duel/battle/game_set.h"
#include "duel/battle/turn_cycle.h"
#include "flow_fixture.h"

#include <memory>

namespace kolmar::test {
namespace {

// A program on its opponent's turn 2, its own random source seeded.
std::unique_ptr<Flow> waitingForTurn2() {
    auto f = std::make_unique<Flow>();
    f->random = ScriptedRandom(ScriptedRandom::Then::Seeded, 7);
    f->d.st.phase = phase::kSetup;
    StartOpponentTurn(f->d);
    return f;
}

void play(Flow& f, const std::string& typed) {
    f.view.setText(Control::battle_num_l, typed);
    ba_bClick(f.d);
}

// What a player sees of every control.
void expectSameWindow(const Flow& a, const Flow& b) {
    for (int i = 0; i < kControlCount; ++i) {
        const Control c = static_cast<Control>(i);
        const auto& x = a.view.state(c);
        const auto& y = b.view.state(c);
        EXPECT_EQ(x.visible, y.visible) << controlName(c);
        EXPECT_EQ(x.text, y.text) << controlName(c);
        EXPECT_EQ(x.readOnly, y.readOnly) << controlName(c);
        EXPECT_EQ(x.picture, y.picture) << controlName(c);
    }
}

TEST(GoBack, UndoesTheReceivedBattleAndTheOwnOneAfterItAndDrawsTheSameAgain) {
    auto typo = waitingForTurn2();
    auto right = waitingForTurn2();
    EXPECT_FALSE(typo->view.isVisible(Control::back_b));  // nothing received yet

    play(*typo, "ターン2／ＢＮ：14100");  // the partner posted 24100
    ASSERT_EQ(typo->d.st.phase, phase::kChooseActor);
    EXPECT_TRUE(typo->view.isVisible(Control::back_b));
    passTurn(typo->d);  // draws from the own random source
    ba_bClick(typo->d);
    ASSERT_EQ(typo->d.st.phase, phase::kOpponentTurn);
    ASSERT_EQ(typo->d.st.turn, 4);
    typo->my.money += 50;  // as a steal in the undone battles would have

    typo->clearLogs();
    goBackClick(typo->d);
    EXPECT_EQ(typo->view.questions.size(), 1u);
    EXPECT_TRUE(typo->said("ひとつ前に戻りました"));
    EXPECT_EQ(typo->d.units, right->d.units);
    EXPECT_EQ(typo->d.st.turn, 2);
    EXPECT_EQ(typo->d.st.phase, phase::kOpponentTurn);
    EXPECT_EQ(typo->my.money, right->my.money);
    EXPECT_EQ(typo->d.checkBase.digest, right->d.checkBase.digest);
    expectSameWindow(*typo, *right);
    EXPECT_EQ(typo->view.focused, Control::battle_num_l);
    // Only one battle back: the way back is used up.
    EXPECT_FALSE(canGoBack(typo->d));
    goBackClick(typo->d);
    EXPECT_TRUE(typo->played(0, "no.wav"));

    // Pasted again, the number plays as it did in the program that never
    // mistyped it, and the own draws after it are the same.
    for (Flow* f : {typo.get(), right.get()}) {
        play(*f, "ターン2／ＢＮ：24100");
        passTurn(f->d);
    }
    EXPECT_EQ(typo->d.units, right->d.units);
    EXPECT_EQ(typo->view.text(Control::battle_num_l), right->view.text(Control::battle_num_l));
    EXPECT_EQ(typo->random.draws, right->random.draws);
}

TEST(GoBack, NotOfferedWhileASequenceWaitsOrAfterTheDuelIsCounted) {
    auto f = waitingForTurn2();
    const tchar before = f->d.unit(1);
    play(*f, "24100");
    ASSERT_TRUE(canGoBack(f->d));
    f->pane.setWaitFlag(wait_flag::kWaiting);
    f->d.unit(1).hp = 99;
    goBackClick(f->d);
    EXPECT_EQ(f->d.unit(1).hp, 99);
    f->pane.setWaitFlag(wait_flag::kIdle);
    f->view.answers = {false};  // the player thinks better of it
    goBackClick(f->d);
    EXPECT_EQ(f->d.unit(1).hp, 99);
    EXPECT_TRUE(canGoBack(f->d));
    goBackClick(f->d);
    EXPECT_EQ(f->d.unit(1), before);
}

// A program whose only unit falls to the received number: the end of the
// duel is settled (the cards handed over, the loss counted, saved).
std::unique_ptr<Flow> lastStand() {
    auto f = waitingForTurn2();
    f->drawn(40, 41, 42, {-1, -1, -1, 3, 4, 5, 6, 7, 8, 9});
    f->kill(2);
    f->kill(3);
    f->d.unit(1).hp = 1;
    f->d.unit(1).mp = 0;
    f->host.bgm = true;
    f->d.view.setVisible(Control::enemy_box, true);  // as the duel start shows it
    return f;
}

TEST(GoBack, AnEndOfDuelGoesBackWithItsSaveAndTheRecordOfTheDrawnCards) {
    auto f = lastStand();
    const tmy before = f->my;
    const DrawnCards drawn = f->d.drawn;
    play(*f, "14100");
    ASSERT_EQ(f->d.st.phase, phase::kGameSet);
    ASSERT_TRUE(f->d.settled);
    const tmy ended = f->my;
    const int savesAtEnd = f->host.saves;
    EXPECT_NE(ended.losses, before.losses);
    EXPECT_TRUE(f->host.shopShown);
    // The program that received the last number is the one told to go back.
    EXPECT_TRUE(f->said(goBackAdvice(f->d)));
    EXPECT_NE(goBackAdvice(f->d).find("「ひとつ前に戻る」を押して、ターン2のBATTLE NUMBER"), std::string::npos);
    EXPECT_TRUE(f->view.isVisible(Control::back_b));

    f->clearLogs();
    goBackClick(f->d);
    EXPECT_EQ(f->my.losses, before.losses);
    EXPECT_EQ(f->my.card_count, before.card_count);
    EXPECT_EQ(f->my.deck, before.deck);
    EXPECT_FALSE(f->d.settled);
    EXPECT_EQ(f->d.drawn, drawn);
    // The record names the cards again before the save that lacks them.
    EXPECT_EQ(f->host.drawn, drawn);
    EXPECT_EQ(f->host.saves, savesAtEnd + 1);
    EXPECT_FALSE(f->host.shopShown);
    EXPECT_TRUE(f->played(RecordingSoundService::kMusicChannel, std::to_string(f->d.track) + ".mid"));
    EXPECT_EQ(f->d.st.phase, phase::kOpponentTurn);
    for (Control shown : {Control::my_box, Control::enemy_box, Control::ba_b, Control::battle_num_l})
        EXPECT_TRUE(f->view.isVisible(shown)) << controlName(shown);
    EXPECT_FALSE(f->view.isVisible(Control::INPUT_box));

    // The same number again ends the duel as before, nothing doubled.
    play(*f, "14100");
    ASSERT_EQ(f->d.st.phase, phase::kGameSet);
    EXPECT_EQ(f->my.card_count, ended.card_count);
    EXPECT_EQ(f->my.deck, ended.deck);
    EXPECT_EQ(f->my.losses, ended.losses);
    EXPECT_EQ(f->my.money, ended.money);
}

TEST(GoBack, ASetIdWithADifferentCheckIsRefusedAndTheCountedDuelCannotGoBack) {
    auto f = lastStand();
    play(*f, "14100");
    ASSERT_EQ(f->d.st.phase, phase::kGameSet);
    const std::string id = std::to_string(f->d.expectedId);
    const int check = battleCheck(f->d.checkBase);
    f->clearLogs();
    f->view.setText(Control::kensyou_l2, "セットID：" + id + "／照合：" + checkDigits((check + 1) % 1000));
    gameSetInputClick(f->d);
    EXPECT_EQ(f->d.st.phase, phase::kGameSet);
    EXPECT_TRUE(f->said(kCheckMismatchText));
    EXPECT_TRUE(f->said(goBackAdvice(f->d)));

    f->view.setText(Control::kensyou_l2, "セットID：" + id + "／照合：" + checkDigits(check));
    gameSetInputClick(f->d);
    EXPECT_TRUE(f->d.newCardShown);
    EXPECT_FALSE(canGoBack(f->d));
    EXPECT_FALSE(f->view.isVisible(Control::back_b));
}

}  // namespace
}  // namespace kolmar::test
