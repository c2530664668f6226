// The two-program simulator and the replay verifier, in process: duels from
// seeds reach the game set in lock-step, a planted fault is caught where it
// happens, and the chat log of either side replays to that side's own end.
#include "duel/battle/battle_check.h"
#include "duel/battle/battle_number.h"
#include "duel/battle/battlefield.h"
#include "duel/battle/game_set.h"
#include "replay/replay.h"
#include "replay/replay_input.h"
#include "sim/simulator.h"

#include "tests/lockstep/shipped_catalogue.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace kolmar::sim {
namespace {

using namespace kolmar::replay;

using Entry = RecordingMessagePane::Entry;

TEST(Simulator, DuelsFromSeedsEndInLockStepAndRepeatExactly) {
    int judged = 0, wipedOut = 0;
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        DuelSim sim(catalogue(), seed);
        ASSERT_TRUE(sim.run()) << sim.report();
        EXPECT_GT(sim.battlePhases(), 0) << seed;
        judged += static_cast<int>(sim.coverage().ends.count("judgement"));
        wipedOut += static_cast<int>(sim.coverage().ends.count("wipe-out"));
        if (seed % 50 == 0) {
            DuelSim again(catalogue(), seed);
            ASSERT_TRUE(again.run());
            EXPECT_EQ(again.hash(), sim.hash()) << seed;
            EXPECT_EQ(again.chatLog(3), sim.chatLog(3)) << seed;
        }
    }
    // Both ways of ending come up, or the seeds explore too little.
    EXPECT_GT(judged, 10);
    EXPECT_GT(wipedOut, 10);
    DuelSim one(catalogue(), 1), two(catalogue(), 2);
    ASSERT_TRUE(one.run() && two.run());
    EXPECT_NE(one.hash(), two.hash());
}

// Players who mistype battle numbers paste them with their checks and go
// back when a window says so: every duel still ends alike, with both saves
// as their bookkeeping says. Without the checks the same mistakes lose duels.
TEST(Simulator, MistypedNumbersAreCaughtAtTheNextCheckAndNoDuelIsLost) {
    int typos = 0, goBacks = 0, lostWithoutChecks = 0;
    for (std::uint64_t seed = 1; seed <= 400; ++seed) {
        SimSettings settings;
        settings.typos = 0.2;
        DuelSim sim(catalogue(), seed, settings);
        ASSERT_TRUE(sim.run()) << sim.report();
        EXPECT_FALSE(sim.lost()) << seed;
        typos += sim.typosMade();
        goBacks += sim.goBacks();
        settings.checks = false;
        DuelSim without(catalogue(), seed, settings);
        ASSERT_TRUE(without.run()) << without.report();
        lostWithoutChecks += without.lost() ? 1 : 0;
    }
    EXPECT_GT(typos, 300);
    EXPECT_GT(goBacks, 200);
    EXPECT_GT(lostWithoutChecks, 40);
}

TEST(Simulator, NamesTheSeedTurnAndNumberOfAPlantedDivergence) {
    struct Fault {
        const char* what;
        void (*plant)(Program& requester, Program& acceptor);
        const char* where;
    };
    const Fault faults[] = {
        // One program's unit changes on its own: the tables part.
        {"hp", [](Program&, Program& b) { b.duel.unit(2).hp += 1; }, "after the battle phase"},
        // The acceptor sees another icon in the requester's first slot.
        {"icons",
         [](Program& a, Program& b) { b.duel.st.opponentIcons[0] = a.my.icon_equip1 == 7 ? 8 : 7; },
         "icons: requester"},
        // Player data that only one program keeps: its bookkeeping tells.
        {"money", [](Program&, Program& b) { b.my.money += 1; }, "the acceptor holds"},
        {"icon stock", [](Program& a, Program&) { a.my.icon_count[7] += 1; }, "the requester's icon stock"},
        // The acceptor buries all the requester's targets: the number names a dead unit.
        {"dead target",
         [](Program& a, Program& b) {
             if (a.duel.st.phase != phase::kChooseSkill) return;  // the requester is about to send
             for (int k = 1; k <= 3; ++k) b.duel.unit(k).name = kDeadName;
         },
         "refused the number"},
    };
    for (const Fault& f : faults) {
        int fired = 0;
        for (std::uint64_t seed = 1; seed <= 20; ++seed) {
            SimSettings s;
            s.beforeBattlePhase = f.plant;
            DuelSim sim(catalogue(), seed, s);
            if (sim.run()) continue;
            ++fired;
            const std::string& r = sim.report();
            EXPECT_NE(r.find("DIVERGENCE seed " + std::to_string(seed) + ", turn "), std::string::npos) << r;
            EXPECT_NE(r.find("battle number ターン"), std::string::npos) << r;
            EXPECT_NE(r.find(f.where), std::string::npos) << f.what << "\n" << r;
            EXPECT_NE(r.find("requester (role 3)"), std::string::npos) << r;
            EXPECT_NE(r.find("replay input of the requester's side"), std::string::npos) << r;
        }
        EXPECT_GT(fired, 15) << f.what;
    }
}

// The lines a side's transcript shares with its replay: up to the end of the
// duel's own rewards (the rewards draw from the player's own source), without
// the replies to the choice of unit and target (a player may choose and then
// pass; the number only says "pass") and to presses the window refused.
std::vector<std::string> duelLines(const std::vector<Entry>& log) {
    std::vector<std::string> out;
    for (const Entry& e : log) {
        if (e.kind == Entry::Wait) continue;
        if (e.text == "あなたは全滅しました！！！" || e.text == "対戦相手は全滅しました！！！") break;
        if (e.text.starts_with("＜『") || e.text == "\r誰を攻撃しますか？攻撃するキャラを相手キャラから選択して下さい" ||
            e.text == "\r何で攻撃しますか？" || e.text.starts_with("そのキャラは") || e.text == kRefusedNumberText)
            continue;
        out.push_back((e.kind == Entry::Show ? "show " : "add ") + e.text);
    }
    return out;
}

TEST(Replay, EitherSidesChatLogReplaysToThatSidesEnd) {
    for (std::uint64_t seed = 1; seed <= 150; ++seed) {
        SimSettings s;
        s.keepTranscript = true;
        DuelSim sim(catalogue(), seed, s);
        ASSERT_TRUE(sim.run()) << sim.report();
        for (int role : {3, 4}) {
            const std::string chat = sim.chatLog(role);
            ReplayInput in;
            std::string error;
            ASSERT_TRUE(parseReplayInput(chat, &in, &error)) << error << "\n" << chat;
            Replay replay(catalogue(), 99);
            ASSERT_TRUE(replay.run(in)) << "line " << replay.refusedLine() << ": " << replay.refusal() << "\n" << chat;
            const Program& side = sim.program(role);
            const Duel& want = side.duel;
            const Duel& got = replay.program().duel;
            const std::string where = "seed " + std::to_string(seed) + " role " + std::to_string(role);
            for (int k = 1; k <= 6; ++k) EXPECT_EQ(got.unit(k), want.unit(k)) << where << " unit " << k;
            EXPECT_EQ(got.st.turn, want.st.turn) << where;
            EXPECT_EQ(replay.mode(), want.finishedMode) << where;
            EXPECT_TRUE(replay.over()) << where;
            EXPECT_EQ(got.st.opponentIcons, want.st.opponentIcons) << where;
            EXPECT_EQ(ownSetId(got), ownSetId(want)) << where;
            EXPECT_EQ(got.expectedId, expectedSetId(want)) << where;
            const bool mutual = sideHpSum(want, Side::Own) <= 0 && sideHpSum(want, Side::Opponent) <= 0;
            EXPECT_EQ(replay.result(), std::string(mutual ? "mutual-" : "") + (side.my.last_won ? "won" : "lost"))
                << where;
            const auto said = duelLines(sim.transcript(role)), replayed = duelLines(replay.program().pane.log);
            std::size_t i = 0;
            while (i < replayed.size() && i < said.size() && replayed[i] == said[i]) ++i;
            EXPECT_TRUE(i == replayed.size() && i == said.size())
                << where << ": line " << i << " of " << said.size() << " replayed as \""
                << (i < replayed.size() ? replayed[i] : "(end)") << "\", said \"" << (i < said.size() ? said[i] : "(end)") << "\"";
        }
    }
}

// A side that took numbers wrongly and went back: its chat log holds the
// wrong numbers, the way back and the numbers pasted again, and replays to
// where that side's window ended.
TEST(Replay, AChatLogWithWrongNumbersAndTheWayBackReplaysToThatSidesEnd) {
    int goBacks = 0;
    for (std::uint64_t seed = 1; seed <= 150; ++seed) {
        SimSettings s;
        s.typos = 0.25;
        DuelSim sim(catalogue(), seed, s);
        ASSERT_TRUE(sim.run()) << sim.report();
        goBacks += sim.goBacks();
        for (int role : {3, 4}) {
            const std::string chat = sim.chatLog(role);
            ReplayInput in;
            std::string error;
            ASSERT_TRUE(parseReplayInput(chat, &in, &error)) << error << "\n" << chat;
            Replay replay(catalogue(), 99);
            ASSERT_TRUE(replay.run(in)) << "line " << replay.refusedLine() << ": " << replay.refusal() << "\n" << chat;
            const Duel& want = sim.program(role).duel;
            const Duel& got = replay.program().duel;
            const std::string where = "seed " + std::to_string(seed) + " role " + std::to_string(role);
            for (int k = 1; k <= 6; ++k) EXPECT_EQ(got.unit(k), want.unit(k)) << where << " unit " << k;
            EXPECT_EQ(ownSetId(got), ownSetId(want)) << where;
            EXPECT_EQ(battleCheck(got.checkBase), battleCheck(want.checkBase)) << where;
        }
    }
    EXPECT_GT(goBacks, 50);
}

TEST(Replay, ANumberWhoseCheckDiffersFromThisSidesIsRefusedWithWhoTookWhat) {
    SimSettings s;
    DuelSim sim(catalogue(), 7, s);
    ASSERT_TRUE(sim.run()) << sim.report();
    ReplayInput in;
    std::string error;
    ASSERT_TRUE(parseReplayInput(sim.chatLog(3), &in, &error)) << error;
    // The second number with another check, pasted with its turn.
    ASSERT_GE(in.battles.size(), 3u);
    ReplayBattleLine& b = in.battles[1];
    const int wrong = (b.check.value_or(0) + 1) % 1000;
    b.text = "ターン2／ＢＮ：" + b.number + "／照合：" + checkDigits(wrong);
    b.turn = 2;
    b.check = wrong;
    Replay replay(catalogue(), 99);
    EXPECT_FALSE(replay.run(in));
    EXPECT_EQ(replay.refusedLine(), b.line);
    EXPECT_TRUE(replay.refusal().starts_with(kCheckMismatchText)) << replay.refusal();
    EXPECT_NE(replay.refusal().find("ターン1のBATTLE NUMBERを正しく受け取れなかった"), std::string::npos) << replay.refusal();
}

TEST(ReplayInput, ReadsTheFormsPlayersPaste) {
    // A BOM, CRLF, comments, upper case, full-width digits and spaces, the
    // shown warrior number, the pasted battle number in its brackets.
    const std::string text =
        "\xEF\xBB\xBF# from the chat\r\n"
        "ROLE 4   # accepted\r\n"
        "own 戦士No. 12 / 40 / 7 / 56 / -1\r\n"
        "\r\n"
        "opponent\t１５０　３/3 -1 ６７\r\n"
        "【ターン1／ＢＮ：24100】\r\n"
        "  ３６２２１  \r\n"
        "ターン3/BN:15203";
    ReplayInput in;
    std::string error;
    int line = -1;
    ASSERT_TRUE(parseReplayInput(text, &in, &error, &line)) << error;
    EXPECT_EQ(in.role, 4);
    EXPECT_EQ(in.own.cards, (std::array<std::int32_t, 3>{12, 40, 7}));
    EXPECT_EQ(in.own.icons, (std::array<std::int32_t, 2>{56, -1}));
    EXPECT_EQ(in.opponent.cards, (std::array<std::int32_t, 3>{150, 3, 3}));
    EXPECT_EQ(in.opponent.icons, (std::array<std::int32_t, 2>{-1, 67}));
    ASSERT_EQ(in.battles.size(), 3u);
    EXPECT_EQ(in.battles[0].number, "24100");
    EXPECT_EQ(in.battles[0].turn, 1);
    EXPECT_EQ(in.battles[0].line, 6);
    EXPECT_EQ(in.battles[1].number, "36221");
    EXPECT_FALSE(in.battles[1].turn.has_value());
    EXPECT_EQ(in.battles[2].number, "15203");
    EXPECT_EQ(in.battles[2].turn, 3);
    EXPECT_EQ(in.battles[2].line, 8);
}

TEST(Replay, StopsAtTheFirstNumberTheWindowWouldRefuse) {
    // Seed 3's duel with one battle line spoilt at a time; the refusal names
    // that line, whichever side's number it is.
    DuelSim sim(catalogue(), 3);
    ASSERT_TRUE(sim.run()) << sim.report();
    std::vector<std::string> lines;
    {
        std::string chat = sim.chatLog(3);
        for (std::size_t pos = 0, end; (end = chat.find('\n', pos)) != std::string::npos; pos = end + 1)
            lines.push_back(chat.substr(pos, end - pos));
    }
    ReplayInput base;
    std::string error;
    ASSERT_TRUE(parseReplayInput(sim.chatLog(3), &base, &error)) << error;
    ASSERT_GE(base.battles.size(), 2u);
    const std::string first = base.battles[0].number;
    const std::string second = base.battles[1].number;
    const int firstLine = base.battles[0].line, secondLine = base.battles[1].line;

    struct Case {
        const char* why;
        int line;  // 1-based line replaced
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"stale turn", firstLine, "ターン7／ＢＮ：" + first, "ターン7の数字"},
        {"fifth digit above 5", firstLine, first.substr(0, 4) + "6", "五けため"},
        {"target digit 0", secondLine, second.substr(0, 1) + "0" + second.substr(2), "ターゲット"},
        {"six digits", firstLine, first + "1", "五けた"},
        {"negative", firstLine, "-" + first, "五けた"},
    };
    for (const Case& c : cases) {
        std::string text;
        for (std::size_t i = 0; i < lines.size(); ++i)
            text += (static_cast<int>(i) + 1 == c.line ? c.text : lines[i]) + "\n";
        ReplayInput in;
        ASSERT_TRUE(parseReplayInput(text, &in, &error)) << c.why << ": " << error;
        Replay replay(catalogue(), 1);
        EXPECT_FALSE(replay.run(in)) << c.why;
        EXPECT_EQ(replay.refusedLine(), c.line) << c.why;
        EXPECT_NE(replay.refusal().find(c.reason), std::string::npos) << c.why << ": " << replay.refusal();
    }

    // An own number whose skill the unit's window cannot have offered:
    // 訓練生 (card 0) shows でこぴん only, never メテオ (94).
    {
        std::string head = "role 3\nown 0 0 0 -1 -1\nopponent 1 2 3 -1 -1\n";
        ReplayInput probe;
        ASSERT_TRUE(parseReplayInput(head, &probe, &error));
        Replay first(catalogue(), 1);
        ASSERT_TRUE(first.run(probe));
        // When the opponent moves first, it passes.
        if (first.program().duel.st.phase == phase::kOpponentTurn) head += "14702\n";
        const int line = first.program().duel.st.phase == phase::kOpponentTurn ? 5 : 4;
        for (const char* number : {"14100", "14904"}) {
            ReplayInput in;
            ASSERT_TRUE(parseReplayInput(head + number + "\n", &in, &error)) << error;
            Replay replay(catalogue(), 1);
            const bool offered = std::string(number) == "14100";
            EXPECT_EQ(replay.run(in), offered) << number << ": " << replay.refusal();
            if (!offered) {
                EXPECT_EQ(replay.refusedLine(), line);
                EXPECT_NE(replay.refusal().find("「メテオ」のボタンは出ません"), std::string::npos) << replay.refusal();
            }
        }
    }

    // A number after the game set.
    ReplayInput longer;
    ASSERT_TRUE(parseReplayInput(sim.chatLog(3) + "24100\n", &longer, &error));
    Replay replay(catalogue(), 1);
    EXPECT_FALSE(replay.run(longer));
    EXPECT_EQ(replay.refusedLine(), longer.battles.back().line);
    EXPECT_NE(replay.refusal().find("デュエルは終わっています"), std::string::npos) << replay.refusal();
}

}  // namespace
}  // namespace kolmar::sim
