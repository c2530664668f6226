// Chat room logs: the line forms and pastes the reader takes, simulated
// rooms judged clean with both programs' ends, and doctored logs that part
// at the line a player would point to.
#include "data/cp932.h"
#include "duel/battle/battle_number.h"
#include "duel/battle/game_set.h"
#include "duel/battle/roles.h"
#include "replay/chat_judge.h"
#include "replay/chat_log.h"
#include "sim/room_log.h"
#include "sim/simulator.h"

#include "tests/lockstep/chat_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kolmar::replay {
namespace {

using sim::DuelSim;
using sim::roomLog;

using Kind = ChatPost::Kind;

TEST(ChatLogReader, TakesTheCommonLineFormsAndThePastesTheWindowsShow) {
    struct Case {
        const char* line;
        const char* speaker;  // nullptr: chatter, no post
        Kind kind;
        const char* number;
        int turn;             // 0: none
    };
    const Case cases[] = {
        {"[21:03] たろう: ターン1／ＢＮ：14702", "たろう", Kind::BattleNumber, "14702", 1},
        {"たろう> ターン1／ＢＮ：１４７０２", "たろう", Kind::BattleNumber, "14702", 1},
        {"21:03 たろう: 14702", "たろう", Kind::BattleNumber, "14702", 0},
        {"21:03:59 <はな こ> 【ターン12／ＢＮ：24100】", "はな こ", Kind::BattleNumber, "24100", 12},
        {"(2024/05/01 21:03:15) ＫＥＮ：　２４１００　", "KEN", Kind::BattleNumber, "24100", 0},
        {"[2024-05-01 21:03] みー: 戦士No. 12 / 40 / 7 / 56 / -1", "みー", Kind::Warrior, "", 0},
        {"たろう：戦士Ｎｏ．　３　／　３　／　１５０　／　－１　／　－１", "たろう", Kind::Warrior, "", 0},
        {"たろう: 検証ＩＤ：-1294636133", "たろう", Kind::VerificationId, "", 0},
        {"たろう: 検証ID: 572620004", "たろう", Kind::VerificationId, "", 0},
        {"たろう: セットID：１３５９", "たろう", Kind::SetId, "", 0},
        {"[21:00] たろう: ゆこう、果ての先へ！", "たろう", Kind::Challenge, "", 0},
        {"はなこ> 「君の目に僕映る限り。」", "はなこ", Kind::Answer, "", 0},
        {"はなこ: 風はやんだ", "はなこ", Kind::Refusal, "", 0},
        // Chatter, even with numbers in it.
        {"たろう: 24100でいい？", nullptr, Kind::BattleNumber, "", 0},
        {"たろう: 2410", nullptr, Kind::BattleNumber, "", 0},
        {"たろう: 241000", nullptr, Kind::BattleNumber, "", 0},
        {"たろう: -24100", nullptr, Kind::BattleNumber, "", 0},
        // An ID no window shows is still a posted ID; a paste that lost a
        // number is set aside for the notes.
        {"たろう: 検証ＩＤ：99999999999", "たろう", Kind::VerificationId, "", 0},
        {"たろう: 戦士No. 12 / 40 / 7", "たろう", Kind::Malformed, "", 0},
        // Names as chats allow them.
        {"[21:03] Ryo [JP]: 14702", "Ryo [JP]", Kind::BattleNumber, "14702", 0},
        {"[JP] Ryo: 14702", "[JP] Ryo", Kind::BattleNumber, "14702", 0},
        {"<Ryo> 14702", "Ryo", Kind::BattleNumber, "14702", 0},
        {"Ryo:JP: ターン3／ＢＮ：14702", "Ryo:JP", Kind::BattleNumber, "14702", 3},
        {"りょう：ＪＰ：14702", "りょう:JP", Kind::BattleNumber, "14702", 0},
        {"戦士ケン: 14702", "戦士ケン", Kind::BattleNumber, "14702", 0},
        {"BNK48> 14702", "BNK48", Kind::BattleNumber, "14702", 0},
        {"検証班: 検証ＩＤ：5", "検証班", Kind::VerificationId, "", 0},
        {"2024: 14702", "2024", Kind::BattleNumber, "14702", 0},
        {"[21:03] たろう: ", nullptr, Kind::BattleNumber, "", 0},
        {"[21:03]", nullptr, Kind::BattleNumber, "", 0},
    };
    for (const Case& c : cases) {
        const ChatLog log = read(c.line);
        if (!c.speaker) {
            EXPECT_TRUE(log.posts.empty()) << c.line;
            continue;
        }
        ASSERT_EQ(log.posts.size(), 1u) << c.line;
        const ChatPost& p = log.posts[0];
        EXPECT_EQ(p.speaker, c.speaker) << c.line;
        EXPECT_EQ(p.kind, c.kind) << c.line;
        EXPECT_EQ(p.text, c.line) << c.line;
        if (c.kind == Kind::BattleNumber) {
            EXPECT_EQ(p.number, c.number) << c.line;
            EXPECT_EQ(p.turn.value_or(0), c.turn) << c.line;
        }
    }
    EXPECT_EQ(read(cases[5].line).posts[0].warrior.icons[1], -1);
    EXPECT_EQ(read(cases[7].line).posts[0].id, -1294636133);
    EXPECT_TRUE(read(cases[7].line).posts[0].idShown);
    const std::string longName(60, 'n');
    EXPECT_EQ(read(longName + ": 14702").posts.at(0).speaker, longName);

    // IDs: only the decimal a window shows is a value; every other form of
    // a posted number is kept as posted.
    struct Id {
        const char* text;
        bool shown;
    };
    for (const Id& c : {Id{"検証ＩＤ：-5", true}, Id{"検証ＩＤ：0", true}, Id{"検証ＩＤ：-2147483648", true},
                        Id{"検証ＩＤ：2147483648", false}, Id{"検証ＩＤ：00123", false}, Id{"検証ＩＤ：+5", false},
                        Id{"検証ＩＤ：-0", false}, Id{"セットID：0123", false},
                        Id{"セットID：1234567890123456789012345678901234567890", false}}) {
        const ChatLog log = read(std::string("a: ") + c.text);
        ASSERT_EQ(log.posts.size(), 1u) << c.text;
        EXPECT_EQ(log.posts[0].idShown, c.shown) << c.text;
    }
}

TEST(ChatLogReader, NamelessLinesContinueTheSpeakerAndEncodingsAreTold) {
    // A paste on a line of its own belongs to the one who spoke last; a log
    // with no name at all is read as one voice.
    const ChatLog named = read("\xEF\xBB\xBF" "[21:00] たろう: いくよ\r\nターン1／ＢＮ：14702\r\n<はなこ> ok\r\n24100\r\n");
    EXPECT_EQ(named.info.encoding, "UTF-8");
    EXPECT_TRUE(named.info.named);
    ASSERT_EQ(named.posts.size(), 2u);
    EXPECT_EQ(named.posts[0].speaker, "たろう");
    EXPECT_TRUE(named.posts[0].continued);
    EXPECT_EQ(named.posts[0].line, 2);
    EXPECT_EQ(named.posts[1].speaker, "はなこ");
    const ChatLog plain = read("ターン1／ＢＮ：14702\n検証ＩＤ：5\n");
    EXPECT_FALSE(plain.info.named);
    ASSERT_EQ(plain.posts.size(), 2u);
    EXPECT_EQ(plain.posts[1].speaker, "");

    // Each line in its own encoding; one that is neither is set aside, and
    // so is a NUL among a bystander's words.
    const ChatLog sjis = read(toCp932("たろう：ターン1／ＢＮ：１４７０２\nはなこ：いくよ\n") + "\x82\n" + "はなこ: ターン2／ＢＮ：24100\n" +
                              std::string("guest: a\0b\n", 11));
    EXPECT_EQ(sjis.info.encoding, "CP932");
    EXPECT_EQ(sjis.info.otherEncodingLines, 1);
    ASSERT_EQ(sjis.posts.size(), 4u);
    EXPECT_EQ(sjis.posts[0].speaker, "たろう");
    EXPECT_EQ(sjis.posts[1].kind, Kind::Unreadable);
    EXPECT_EQ(sjis.posts[2].speaker, "はなこ");
    EXPECT_EQ(sjis.posts[2].number, "24100");
    EXPECT_EQ(sjis.posts[3].kind, Kind::Unreadable);
    EXPECT_EQ(sjis.posts[3].speaker, "guest");
    EXPECT_EQ(sjis.info.unreadableLines, 2);

    // CR, LF and CRLF each end a line.
    const ChatLog ends = read("a: 14702\rb: 24100\r\nc: 34100\nd: 44100");
    ASSERT_EQ(ends.posts.size(), 4u);
    EXPECT_EQ(ends.info.lines, 4);
    EXPECT_EQ(ends.posts[1].line, 2);
    EXPECT_EQ(ends.posts[3].speaker, "d");

    ChatLog out;
    std::string error;
    EXPECT_FALSE(readChatLog(std::string("\xFF\xFE[\0" "2\0", 6), &out, &error));
    EXPECT_NE(error.find("UTF-16"), std::string::npos);
    EXPECT_FALSE(readChatLog(std::string("[\0" "2\0" "1\0" ":\0" "0\0", 10), &out, &error));
    EXPECT_FALSE(readChatLog("\xff\xfe\x01\n\x80\x80\n", &out, &error)) << "no text at all";
}

// Simulated rooms: the judge finds the duels clean, both replays end where
// the two programs of the simulation ended, and every posted number that
// was played is one the simulation posted.
TEST(ChatJudge, SimulatedRoomsAreCleanAndEndWhereBothProgramsEnded) {
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        DuelSim sim(catalogue(), seed);
        ASSERT_TRUE(sim.run()) << sim.report();
        std::string text = roomLog({sim.posts()}, seed);
        if (seed % 10 == 0) text = toCp932(text);
        const auto judge = judged(text);
        ASSERT_EQ(judge->duels().size(), 1u) << text;
        const JudgedDuel& d = judge->duels()[0];
        ASSERT_EQ(d.verdict, "clean") << d.summary << "\n" << report(text);
        EXPECT_EQ(judge->exitStatus(), 0);
        EXPECT_FALSE(d.partsAt);
        EXPECT_EQ(d.played.size(), sim.posts().battle.size()) << report(text);
        for (int k = 0; k < 2; ++k) {
            const Program& want = sim.program(roleOfParty(k));
            const ProgramEnd& got = d.ends[static_cast<std::size_t>(k)];
            for (int u = 1; u <= 6; ++u) EXPECT_EQ(got.units[static_cast<std::size_t>(u - 1)], want.duel.unit(u)) << seed << " unit " << u;
            EXPECT_EQ(got.setId, ownSetId(want.duel)) << seed;
            EXPECT_EQ(d.parties[static_cast<std::size_t>(k)].setId.value, ownSetId(want.duel)) << seed;
        }
        // One step for the start and one for each battle number, each with
        // what both windows said.
        ASSERT_EQ(d.steps.size(), d.played.size() + 1);
        EXPECT_FALSE(d.steps.back().views[0].messages.empty());
        EXPECT_FALSE(d.steps.back().views[1].messages.empty());
    }
}

// Rooms of players who mistyped numbers and went back: a number whose check
// is not its poster's program's is told at its line with who took which
// turn's number wrongly, the turn posted again takes its place, and the duel
// is clean. Without the repost the duel goes no further; a set ID whose
// check differs parts at its line.
TEST(ChatJudge, ACheckThatDiffersIsToldAndTheTurnPostedAgainAfterGoingBackTakesItsPlace) {
    int recovered = 0;
    for (std::uint64_t seed = 1; seed <= 120 && recovered < 12; ++seed) {
        sim::SimSettings settings;
        settings.typos = 0.3;
        DuelSim sim(catalogue(), seed, settings);
        ASSERT_TRUE(sim.run()) << sim.report();
        if (sim.goBacks() == 0) continue;
        const std::string room = roomLog({sim.posts()}, seed);
        const auto judge = judged(room);
        ASSERT_EQ(judge->duels().size(), 1u);
        const JudgedDuel& d = judge->duels()[0];
        EXPECT_EQ(d.verdict, "clean") << d.summary << "\n" << report(room);
        for (int k = 0; k < 2; ++k)
            EXPECT_EQ(d.ends[static_cast<std::size_t>(k)].setId, ownSetId(sim.program(roleOfParty(k)).duel)) << seed;
        // The first number a window made after taking one wrongly.
        const std::vector<std::string> lines = linesOf(room);
        const auto told = std::find_if(d.notes.kept.begin(), d.notes.kept.end(),
                                       [](const ChatNote& n) { return n.note.starts_with(kCheckMismatchText); });
        if (told == d.notes.kept.end()) continue;  // refused before it was posted twice: the post alone
        ++recovered;
        EXPECT_NE(told->note.find("の数字を正しく受け取っていません"), std::string::npos) << told->note;

        // Without the request and anything after the number told of, the
        // duel never gets past it.
        std::vector<std::string> cut(lines.begin(), lines.begin() + told->line);
        const auto stopped = judged(joined(cut));
        ASSERT_EQ(stopped->duels().size(), 1u);
        EXPECT_NE(stopped->duels()[0].verdict, "clean") << report(joined(cut));
    }
    EXPECT_GE(recovered, 5);

    // A set ID whose check another number made.
    sim::SimSettings settings;
    DuelSim sim(catalogue(), 3, settings);
    ASSERT_TRUE(sim.run());
    std::string room = roomLog({sim.posts()}, 3);
    const std::size_t at = room.rfind("／照合：");
    ASSERT_NE(at, std::string::npos);
    char& digit = room[at + std::string("／照合：").size()];
    digit = digit == '9' ? '0' : static_cast<char>(digit + 1);
    const auto judge = judged(room);
    const JudgedDuel& d = judge->duels()[0];
    EXPECT_EQ(d.verdict, "contradiction") << report(room);
    ASSERT_TRUE(d.partsAt);
    EXPECT_TRUE(d.partsAt->note.starts_with(kCheckMismatchText)) << d.partsAt->note;
}

TEST(ChatJudge, AnEveningOfDuelsWithoutNamesOrChallengesIsStillRead) {
    const std::vector<DuelSim::Posts> duels = evening(30, 36);
    const std::string room = roomLog(duels, 7);
    const auto judge = judged(room);
    ASSERT_EQ(judge->duels().size(), duels.size());
    EXPECT_EQ(judge->verdict(), "clean") << report(room);

    // The same room without the names, and without the request phrases
    // too: the roles come from the verification IDs, the speakers from the
    // turns.
    for (bool phrases : {true, false}) {
        std::vector<std::string> bare;
        for (const std::string& line : linesOf(room)) {
            const ChatLog one = read(line);
            if (one.posts.empty()) continue;
            const bool phrase = one.posts[0].kind == Kind::Challenge || one.posts[0].kind == Kind::Answer;
            if (!phrase || phrases) bare.push_back(one.posts[0].message);
        }
        const auto blind = judged(joined(bare));
        ASSERT_EQ(blind->duels().size(), duels.size()) << report(joined(bare));
        EXPECT_EQ(blind->verdict(), "clean") << phrases << "\n" << report(joined(bare));
        for (const JudgedDuel& d : blind->duels()) EXPECT_NE(d.rolesFrom.find("検証ＩＤ"), std::string::npos) << d.rolesFrom;
    }
}

// An evening judged as a stream: the steps only for the first duels asked
// for, every duel's end all the same; any duel judged again from where it
// starts is the same duel, with its steps.
TEST(ChatJudge, KeepsStepsForTheFirstDuelsAndJudgesAnyAgainFromItsStart) {
    const std::vector<DuelSim::Posts> duels = evening(40, 45);
    const std::string room = roomLog(duels, 9);
    ChatJudgeOptions options;
    options.stepDuels = 2;
    const auto judge = judged(room, options);
    ASSERT_EQ(judge->duels().size(), duels.size());
    EXPECT_EQ(judge->verdict(), "clean") << report(room);
    for (const JudgedDuel& d : judge->duels()) {
        EXPECT_EQ(d.hasSteps, d.index < 2) << d.index;
        EXPECT_EQ(d.steps.size(), d.hasSteps ? d.played.size() + 1 : 0u) << d.index;
        EXPECT_TRUE(d.ends[0].over && d.ends[1].over) << d.index;
        EXPECT_NE(d.winner(), -1);
    }
    const JudgedDuel& fourth = judge->duels()[3];
    ChatJudgeOptions again;
    again.only = fourth.start;
    again.firstIndex = fourth.index;
    const auto one = judged(room, again);
    ASSERT_EQ(one->duels().size(), 1u);
    const JudgedDuel& d = one->duels()[0];
    EXPECT_EQ(d.index, 3);
    EXPECT_EQ(d.firstLine, fourth.firstLine);
    EXPECT_EQ(d.summary, fourth.summary);
    EXPECT_EQ(d.played.size(), fourth.played.size());
    EXPECT_EQ(d.steps.size(), d.played.size() + 1);
    for (int k = 0; k < 2; ++k) EXPECT_EQ(d.ends[static_cast<std::size_t>(k)].units, fourth.ends[static_cast<std::size_t>(k)].units);
}

// One simulated duel's room, and the posts of its lines.
class DoctoredLog : public ::testing::Test {
protected:
    void SetUp() override {
        DuelSim sim(catalogue(), 4711);
        ASSERT_TRUE(sim.run());
        lines_ = linesOf(roomLog({sim.posts()}, 4711));
    }
    // The 1-based line of the nth post of this kind, and the post.
    int lineOf(Kind kind, int nth = 1, ChatPost* post = nullptr) const {
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const ChatLog one = read(lines_[i]);
            if (!one.posts.empty() && one.posts[0].kind == kind && --nth == 0) {
                if (post) *post = one.posts[0];
                return static_cast<int>(i) + 1;
            }
        }
        return 0;
    }
    // The log with the line replaced by what its speaker posts instead.
    std::string replaced(int line, const std::string& speaker, const std::string& text) const {
        std::vector<std::string> l = lines_;
        l[static_cast<std::size_t>(line - 1)] = speaker + ": " + text;
        return joined(l);
    }
    std::vector<std::string> lines_;
};

TEST_F(DoctoredLog, PartsAtTheLineAPlayerWouldPointTo) {
    ChatPost id, third, setId;
    const int idLine = lineOf(Kind::VerificationId, 1, &id);
    const int thirdLine = lineOf(Kind::BattleNumber, 3, &third);
    const int setLine = lineOf(Kind::SetId, 1, &setId);
    ASSERT_TRUE(idLine && thirdLine && setLine);
    const std::string& n = third.number;
    std::vector<std::string> noSetId = lines_;
    noSetId.erase(noSetId.begin() + setLine - 1);

    struct Case {
        const char* why;
        std::string log;
        const char* verdict;
        int partsAt;  // 0: none
    };
    const Case cases[] = {
        {"an ID one off", replaced(idLine, id.speaker, "検証ＩＤ：" + std::to_string(id.id + 1)), "contradiction", idLine},
        // No button has skill 65: the acting window cannot show it although
        // the receiving one would take it; nothing after it fits.
        {"a skill no button has", replaced(thirdLine, third.speaker, n.substr(0, 2) + "6" + n.substr(3, 1) + "5"),
         "contradiction", thirdLine},
        {"a fifth digit the receiver refuses", replaced(thirdLine, third.speaker, n.substr(0, 4) + "6"), "contradiction",
         thirdLine},
        {"a set ID one off", replaced(setLine, setId.speaker, "セットID：" + std::to_string(setId.id + 1)), "contradiction",
         setLine},
        {"no set ID", joined(noSetId), "incomplete", 0},
        {"cut off in the middle", joined({lines_.begin(), lines_.begin() + thirdLine}), "incomplete", 0},
    };
    for (const Case& c : cases) {
        const auto judge = judged(c.log);
        ASSERT_EQ(judge->duels().size(), 1u) << c.why;
        const JudgedDuel& d = judge->duels()[0];
        EXPECT_EQ(d.verdict, c.verdict) << c.why << "\n" << report(c.log);
        EXPECT_EQ(judge->exitStatus(), d.verdict == "contradiction" ? 1 : 2) << c.why;
        EXPECT_EQ(d.partsAt ? d.partsAt->line : 0, c.partsAt) << c.why << "\n" << report(c.log);
    }
}

TEST_F(DoctoredLog, WithoutTheChallengeTheRequesterIsNamedOrFoundFromTheIds) {
    const std::string requesterLine = lines_[static_cast<std::size_t>(lineOf(Kind::Challenge) - 1)];
    const std::string requester = read(requesterLine).posts[0].speaker;
    std::vector<std::string> noPhrases, noIds;
    for (const std::string& l : lines_) {
        const ChatLog one = read(l);
        const bool phrase = !one.posts.empty() && (one.posts[0].kind == Kind::Challenge || one.posts[0].kind == Kind::Answer);
        if (!phrase) noPhrases.push_back(l);
        if (!phrase && (one.posts.empty() || one.posts[0].kind != Kind::VerificationId)) noIds.push_back(l);
    }
    struct Case {
        const char* why;
        std::string log;
        std::string requester;
        const char* verdict;
    };
    const Case cases[] = {
        {"IDs tell the roles", joined(noPhrases), "", "clean"},
        {"--requester", joined(noIds), requester, "clean"},
        {"nothing tells them", joined(noIds), "", "unreadable"},
        {"--requester names nobody", joined(noIds), "だれか", "unreadable"},
    };
    for (const Case& c : cases) {
        ChatJudgeOptions options;
        options.requester = c.requester;
        const auto judge = judged(c.log, options);
        ASSERT_EQ(judge->duels().size(), 1u) << c.why;
        const JudgedDuel& d = judge->duels()[0];
        EXPECT_EQ(d.verdict, c.verdict) << c.why << "\n" << report(c.log, options);
        if (d.verdict == std::string("clean")) {
            EXPECT_EQ(d.parties[0].name, requester) << c.why;
        }
        EXPECT_EQ(judge->exitStatus(), d.verdict == std::string("clean") ? 0 : 2) << c.why;
    }
}

}  // namespace
}  // namespace kolmar::replay
