#include "duel/battle/battle_phase.h"

#include "duel/battle/action.h"
#include "duel_fixture.h"

namespace kolmar::test {
namespace {

constexpr Control kMarkers[] = {Control::squea_l, Control::squea_l2, Control::mark_l, Control::mark_l2};

// Which markers were up at some wait of the battle phase.
struct MarkerWatch {
    std::set<Control> seen;
    explicit MarkerWatch(DuelFixture& f) {
        for (Control c : kMarkers) f.view.setVisible(c, false);
        f.pane.onWait = [this, &f] {
            for (Control c : kMarkers) {
                if (f.view.isVisible(c)) seen.insert(c);
            }
        };
    }
};

TEST(BattlePhase, APassWithThePassTrapHealsEachLivingDefender) {
    DuelFixture f;
    MarkerWatch markers(f);
    f.opponentIcons(76, -1);
    f.kill(5);
    f.ownAction(1, 4, 72, 3);
    runBattlePhase(f.d);
    EXPECT_EQ(f.firstLines(6), (std::vector<std::string>{"＜あなたのBATTLE PHASE＞", "あなたはパスしました",
                                                        "<トラップ!!>", "全員のHPが 1ずつ回復した！",
                                                        "全員のHPが 1ずつ回復した！", "相手のターンです"}));
    EXPECT_EQ(f.d.unit(4).hp, 11);
    EXPECT_EQ(f.d.unit(6).hp, 11);
    EXPECT_EQ(f.d.unit(1).hp, 10);
    EXPECT_EQ(f.view.flashes, (std::vector<RecordingDuelView::Flash>{{4, FlashColour::Blue},
                                                                     {6, FlashColour::Blue}}));
    EXPECT_TRUE(markers.seen.empty());
    EXPECT_FALSE(f.played(2, "at_st.wav"));
}

TEST(BattlePhase, AReceivedPassShowsNoAnnouncement) {
    DuelFixture f;
    MarkerWatch markers(f);
    f.opponentIcons(76, 76);  // the acting side's own trap does nothing
    f.opponentAction(6, 2, 72, 0);
    runBattlePhase(f.d);
    EXPECT_EQ(f.firstLines(3), (std::vector<std::string>{"＜相手のBATTLE PHASE＞", "相手はパスしました",
                                                        "あなたのターンです"}));
    EXPECT_TRUE(markers.seen.empty());
}

TEST(BattlePhase, ANumberWithoutASkillGoesFromTheAnnouncementToTheUpkeep) {
    DuelFixture f;
    MarkerWatch markers(f);
    f.opponentAction(5, 1, 65, 0);
    runBattlePhase(f.d);
    EXPECT_EQ(f.firstLines(3), (std::vector<std::string>{"＜相手のBATTLE PHASE＞",
                                                        "相手の「兵5」は、あなたの「兵1」に攻撃！",
                                                        "あなたのターンです"}));
    EXPECT_EQ(f.sound.calls[0], std::make_pair(1, std::string("battle.wav")));
    EXPECT_EQ(f.sound.calls[1], std::make_pair(2, std::string("at_st.wav")));
    EXPECT_EQ(markers.seen, (std::set<Control>{Control::squea_l2, Control::mark_l}));
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(f.d.unit(k).hp, 10);
}

TEST(BattlePhase, HidesTheChoosingControlsFirst) {
    DuelFixture f;
    std::vector<bool> atFirstWait;
    f.pane.onWait = [&] {
        if (!atFirstWait.empty()) return;
        for (Control c : {Control::bn_l, Control::bn_l2, Control::ba_b, Control::waza_box,
                          Control::bn_copy_b, Control::waza_box2})
            atFirstWait.push_back(f.view.isVisible(c));
    };
    f.ownAction(1, 4, 10, 0);
    runBattlePhase(f.d);
    EXPECT_EQ(atFirstWait, (std::vector<bool>{false, false, false, false, false, true}));
}

TEST(BattlePhaseButton, ActsOnlyWhenANumberIsUpAndNeverNests) {
    for (int ph : {0, 1, 2, 99}) {
        DuelFixture f;
        f.d.st.phase = ph;
        f.view.setText(Control::battle_num_l, "24100");
        ba_bClick(f.d);
        EXPECT_TRUE(f.pane.log.empty()) << ph;
        EXPECT_TRUE(f.sound.calls.empty()) << ph;
    }

    DuelFixture f;
    f.d.st.phase = phase::kOpponentTurn;
    f.view.setText(Control::battle_num_l, "24106");
    ba_bClick(f.d);
    EXPECT_FALSE(f.said("＜相手のBATTLE PHASE＞"));

    // Every press that arrives during the battle phase's waits is ignored.
    int presses = 0;
    f.pane.onWait = [&] {
        if (!f.d.battleRunning) return;
        ++presses;
        ba_bClick(f.d);
        passTurn(f.d);
        f.d.unit(1).badStatus = status::kSleep;
        chooseActingUnit(f.d, 1);
        chooseTarget(f.d, 4);
        skillButtonClick(f.d, Control::m1);
        f.d.unit(1).badStatus = 0;
    };
    f.d.unit(1).hp = 12;
    f.view.setText(Control::battle_num_l, "24100");
    ba_bClick(f.d);
    EXPECT_GT(presses, 2);
    EXPECT_EQ(f.count("＜相手のBATTLE PHASE＞"), 1);
    EXPECT_FALSE(f.said("そのキャラは眠っています。選択できるキャラがいない時はパスを選択して下さい。"));
    EXPECT_FALSE(f.d.battleRunning);
    // 5 flicked 1 (12 HP): 10 damage, a counter of 12.
    EXPECT_EQ(f.d.unit(1).hp, 2);
    EXPECT_EQ(f.d.unit(5).name, kDeadName);
    // The upkeep handed the turn to the own side.
    EXPECT_EQ(f.d.st.phase, phase::kChooseActor);
}

// Two programs, each from its own side: one chooses and shows the number,
// the other types it; after both battle phases the units are mirror images.
TEST(BattlePhase, BothProgramsReachTheMirrorImage) {
    for (int digit = 0; digit < 10; ++digit) {
        DuelFixture a, b;
        const char* names[] = {"", "毒使い", "ぱと", "兵3", "ｶｶｯﾃｺﾝｶｲ", "ガーディアン", "兵6"};
        const int hp[] = {0, 6, 4, 9, 3, 8, 5};
        for (int k = 1; k <= 6; ++k) {
            a.setUnit(k, names[k], hp[k], k, k % 5, 0);
            b.setUnit(mirrorIndex(k), names[k], hp[k], k, k % 5, 0);
        }
        a.d.unit(5).goodStatus = b.d.unit(2).goodStatus = status::kShield;
        a.ownIcons(45, 37);
        b.opponentIcons(45, 37);
        a.opponentIcons(69, 92);
        b.ownIcons(69, 92);

        a.d.st.phase = phase::kChooseActor;
        a.random.queue = {digit};
        chooseActingUnit(a.d, 2);
        chooseTarget(a.d, 5);
        skillButtonClick(a.d, Control::m1);
        ASSERT_TRUE(a.view.isVisible(Control::ba_b));
        const std::string posted = a.view.text(Control::battle_num_l);
        ba_bClick(a.d);

        b.d.st.phase = phase::kOpponentTurn;
        b.view.setText(Control::battle_num_l, posted);
        ba_bClick(b.d);

        EXPECT_TRUE(a.said("＜あなたのBATTLE PHASE＞"));
        EXPECT_TRUE(b.said("＜相手のBATTLE PHASE＞"));
        for (int k = 1; k <= 6; ++k)
            EXPECT_EQ(a.d.unit(k), b.d.unit(mirrorIndex(k))) << "digit " << digit << " unit " << k;
        EXPECT_EQ(a.d.st.turn, b.d.st.turn);
    }
}

}  // namespace
}  // namespace kolmar::test
