#include "duel/battle/battle_number.h"

#include "duel/battle/action.h"
#include "duel_fixture.h"

namespace kolmar::test {
namespace {

TEST(BattleNumber, SenderWritesItsOwnNumberingAndReceiverMirrorsIt) {
    DuelState sender;
    sender.attacker = 2;
    sender.target = 4;
    sender.skillHigh = 1;
    sender.skillLow = 0;
    sender.randomDigit = 0;
    BattleNumber n = senderNumber(sender);
    EXPECT_EQ(n.digits(), "24100");
    EXPECT_EQ(displayedBattleNumber(1, n), "ターン1／ＢＮ：24100");

    DuelState receiver;
    storeReceived(receiver, n);
    EXPECT_EQ(receiver.attacker, 5);
    EXPECT_EQ(receiver.target, 1);
    EXPECT_EQ(receiver.skillNumber(), 10);
    EXPECT_EQ(receiver.randomDigit, 0);

    // The skill digits sit around the random digit.
    storeReceived(receiver, BattleNumber{3, 6, 9, 7, 4});
    EXPECT_EQ(receiver.skillNumber(), 94);
    EXPECT_EQ(receiver.randomDigit, 7);
    EXPECT_EQ(receiver.attacker, 6);
    EXPECT_EQ(receiver.target, 3);
}

struct EntryCase {
    const char* text;
    BattleNumberEntry::Kind kind;
    const char* number;
    int turn;  // -1: no turn written
    friend void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.text; }
};

class EntryParse : public ::testing::TestWithParam<EntryCase> {};

TEST_P(EntryParse, ReducesWhatAPlayerPastesToTheNumber) {
    const EntryCase& c = GetParam();
    BattleNumberEntry e = parseBattleNumberEntry(c.text);
    EXPECT_EQ(e.kind, c.kind) << c.text;
    if (c.kind == BattleNumberEntry::Number) {
        EXPECT_EQ(e.number, c.number) << c.text;
    }
    EXPECT_EQ(e.turn.value_or(-1), c.turn) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, EntryParse,
    ::testing::Values(EntryCase{"24100", BattleNumberEntry::Number, "24100", -1},
                      EntryCase{"  24100\r\n", BattleNumberEntry::Number, "24100", -1},
                      EntryCase{"\u3000２４１００\u3000", BattleNumberEntry::Number, "24100", -1},
                      EntryCase{"ターン1／ＢＮ：24100", BattleNumberEntry::Number, "24100", 1},
                      EntryCase{"ターン12／ＢＮ：２４１００", BattleNumberEntry::Number, "24100", 12},
                      EntryCase{"【ターン3／ＢＮ：24100】", BattleNumberEntry::Number, "24100", 3},
                      EntryCase{"ターン1/BN:24100", BattleNumberEntry::Number, "24100", 1},
                      EntryCase{"ターン 1 ／ ＢＮ： 24100 ", BattleNumberEntry::Number, "24100", 1},
                      EntryCase{"-24100", BattleNumberEntry::Number, "-24100", -1},
                      EntryCase{"", BattleNumberEntry::Empty, "", -1},
                      EntryCase{"   ", BattleNumberEntry::Empty, "", -1},
                      EntryCase{"abc", BattleNumberEntry::NotANumber, "", -1},
                      EntryCase{"24 100", BattleNumberEntry::NotANumber, "", -1},
                      EntryCase{"ターン1／ＢＮ：", BattleNumberEntry::NotANumber, "", -1},
                      EntryCase{"ターン／ＢＮ：24100", BattleNumberEntry::NotANumber, "", -1},
                      EntryCase{"24100です", BattleNumberEntry::NotANumber, "", -1}));

// Reading in the opponent's turn (phase 4), turn 1, all six units alive.
struct ReadCase {
    const char* text;
    bool accepted;
    bool refusalMessage;  // no.wav + the refusal line
    bool notice;          // the conversion error box
    friend void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.text; }
};

class ReadNumber : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadNumber, ChecksTheNumberBeforeTheBattlePhase) {
    const ReadCase& c = GetParam();
    DuelFixture f;
    f.d.st.phase = phase::kOpponentTurn;
    f.view.setText(Control::battle_num_l, c.text);
    EXPECT_EQ(readBattleNumber(f.d), c.accepted) << c.text;
    EXPECT_EQ(f.said(kRefusedNumberText), c.refusalMessage) << c.text;
    EXPECT_EQ(f.played(0, "no.wav"), c.refusalMessage || std::string(c.text).empty()) << c.text;
    EXPECT_EQ(f.view.notices.size(), c.notice ? 1u : 0u) << c.text;
    EXPECT_EQ(f.d.st.phase, phase::kOpponentTurn);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, ReadNumber,
    ::testing::Values(ReadCase{"24100", true, false, false},
                      ReadCase{"35945", true, false, false},
                      ReadCase{"20100", false, true, false},   // target -3
                      ReadCase{"44100", false, true, false},   // attacker 7
                      ReadCase{"17100", false, true, false},   // target 4: not the receiver's
                      ReadCase{"24106", false, true, false},   // fifth digit 6
                      ReadCase{"24109", false, true, false},
                      ReadCase{"9999", false, true, false},    // below 10000
                      ReadCase{"100000", false, true, false},  // above 99999
                      ReadCase{"024100", false, true, false},  // the characters are read as typed
                      ReadCase{"-24100", false, true, false},
                      ReadCase{"+24100", false, true, false},
                      ReadCase{"99999999999999999999", false, true, false},
                      ReadCase{"", false, false, false},
                      ReadCase{"abc", false, false, true},
                      ReadCase{" ２４１００ ", true, false, false},
                      ReadCase{"ターン1／ＢＮ：24100", true, false, false},
                      ReadCase{"【ターン1／ＢＮ：24100】", true, false, false},
                      // A pasted text of another turn is a stale number.
                      ReadCase{"ターン2／ＢＮ：24100", false, true, false},
                      // The pasted form still passes every check.
                      ReadCase{"ターン1／ＢＮ：24106", false, true, false}));

TEST(ReadNumber, StoresTheMappedValuesEvenWhenRefused) {
    DuelFixture f;
    f.d.st.phase = phase::kOpponentTurn;
    f.view.setText(Control::battle_num_l, "35947");
    EXPECT_FALSE(readBattleNumber(f.d));
    EXPECT_EQ(f.d.st.attacker, 6);
    EXPECT_EQ(f.d.st.target, 2);
    EXPECT_EQ(f.d.st.skillHigh, 9);
    EXPECT_EQ(f.d.st.randomDigit, 4);
    EXPECT_EQ(f.d.st.skillLow, 7);

    // The corrected number overwrites them.
    f.view.setText(Control::battle_num_l, "24100");
    EXPECT_TRUE(readBattleNumber(f.d));
    EXPECT_EQ(f.d.st.attacker, 5);
    EXPECT_EQ(f.d.st.target, 1);
    EXPECT_EQ(f.d.st.skillNumber(), 10);
}

TEST(ReadNumber, RefusesDeadUnitsOnEitherSide) {
    for (int dead : {1, 5}) {
        DuelFixture f;
        f.d.st.phase = phase::kOpponentTurn;
        f.kill(dead);
        f.view.setText(Control::battle_num_l, "24100");  // 5 attacks 1
        EXPECT_FALSE(readBattleNumber(f.d)) << "dead unit " << dead;
    }
    DuelFixture f;
    f.d.st.phase = phase::kOpponentTurn;
    f.kill(2);
    f.kill(6);
    f.view.setText(Control::battle_num_l, "24100");
    EXPECT_TRUE(readBattleNumber(f.d));
}

TEST(ReadNumber, OnTheOwnTurnTheShownNumberIsNotCheckedAgain) {
    DuelFixture f;
    f.ownAction(2, 4, 10, 7);
    f.view.setText(Control::battle_num_l, "ターン1／ＢＮ：24170");
    EXPECT_TRUE(readBattleNumber(f.d));
    EXPECT_EQ(f.d.st.attacker, 2);
    EXPECT_EQ(f.d.st.target, 4);
    EXPECT_EQ(f.d.st.randomDigit, 7);

    f.view.setText(Control::battle_num_l, "");
    EXPECT_FALSE(readBattleNumber(f.d));
    EXPECT_TRUE(f.played(0, "no.wav"));
}

// Both programs: what one shows, the other reads into the mirror image.
TEST(ReadNumber, TheOtherProgramReadsWhatTheSenderShows) {
    DuelFixture sender, receiver;
    sender.d.st.phase = phase::kChooseSkill;
    sender.d.st.attacker = 3;
    sender.d.st.target = 5;
    sender.d.st.skillHigh = 1;
    sender.d.st.skillLow = 0;
    sender.random.queue = {6};
    showBattleNumber(sender.d);
    const std::string shown = sender.view.text(Control::battle_num_l);
    EXPECT_EQ(shown, "ターン1／ＢＮ：35160／照合：000");

    receiver.d.st.phase = phase::kOpponentTurn;
    for (const std::string& typed : {shown, std::string("35160"), std::string("35160／照合：000")}) {
        receiver.view.setText(Control::battle_num_l, typed);
        ASSERT_TRUE(readBattleNumber(receiver.d)) << typed;
        EXPECT_EQ(receiver.d.st.attacker, mirrorIndex(sender.d.st.attacker));
        EXPECT_EQ(receiver.d.st.target, mirrorIndex(sender.d.st.target));
        EXPECT_EQ(receiver.d.st.skillNumber(), sender.d.st.skillNumber());
        EXPECT_EQ(receiver.d.st.randomDigit, sender.d.st.randomDigit);
    }
}

}  // namespace
}  // namespace kolmar::test
