// Chat logs as the apps save or copy them: a small excerpt of each app's
// form read with its names, its messages of several lines and its own lines
// set aside; a mixed log read line by line; and simulated rooms, duels and
// evenings written in each form, judged clean, or parting at the doctored
// line.
#include "data/cp932.h"
#include "data/text_fold.h"
#include "duel/battle/game_set.h"
#include "duel/battle/roles.h"
#include "replay/chat_judge.h"
#include "replay/chat_log.h"
#include "sim/room_log.h"
#include "sim/simulator.h"

#include "tests/lockstep/chat_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace kolmar::replay {
namespace {

using Kind = ChatPost::Kind;
using sim::DuelSim;
using sim::roomLog;

constexpr ChatForm kApps[] = {ChatForm::Line,    ChatForm::DiscordExport, ChatForm::DiscordCopy, ChatForm::Weechat,
                              ChatForm::HexChat, ChatForm::Irssi,         ChatForm::Mirc};

struct Expected {
    int line;
    const char* speaker;
    Kind kind;
};

// Each app's own form, with what a reader that took it for lines of the
// common forms would get wrong: names with spaces, brackets and colons, the
// lines of one message, dates, banners, joins and parts, attachments.
struct Excerpt {
    ChatForm form;
    std::string log;
    std::vector<Expected> posts;
};

std::vector<Excerpt> excerpts() {
    return {
        {ChatForm::Line,
         "[LINE] 対戦ルームのトーク履歴\r\n"
         "保存日時：2027/01/02 23:10\r\n"
         "\r\n"
         "2027/01/02(土)\r\n"
         "21:00\t\t観戦者Aがグループに参加しました。\r\n"
         "21:01\tはな こ\tゆこう、果ての先へ！\r\n"
         "21:01\tRyo [JP]\t\"了解\r\n"
         "君の目に僕映る限り。\r\n"
         "戦士No. 12 / 40 / 7 / 56 / -1\"\r\n"
         "21:02\tみー：JP\t24100\r\n"
         "21:02\tたろう\t\"\"\"引用\"\"です\r\n"
         "ターン1／ＢＮ：14702\"\r\n"
         "21:04\tはな こ\t[スタンプ]\r\n"
         "21:05\tたろうがグループを退会しました。\r\n"
         "\r\n"
         "2027/01/03(日)\r\n"
         "午前0:01\tはな こ\t検証ＩＤ：-5\r\n",
         {{6, "はな こ", Kind::Challenge},
          {8, "Ryo [JP]", Kind::Answer},
          {9, "Ryo [JP]", Kind::Warrior},
          {10, "みー:JP", Kind::BattleNumber},
          {12, "たろう", Kind::BattleNumber},
          {17, "はな こ", Kind::VerificationId}}},
        // Older exports: spaces where the tabs go, another date line.
        {ChatForm::Line,
         "[LINE] Chat history in 対戦ルーム\n"
         "2017.09.02 Saturday\n"
         "21:01 はな こ ゆこう、果ての先へ！\n"
         "21:01 Ryo 君の目に僕映る限り。\n"
         "21:02 Ryo いくよ\n"
         "21:03 はな こ 戦士No. 3 / 3 / 150 / -1 / -1\n"
         "21:04 Ryo 検証ＩＤ：-5\n"
         "21:05 Ryo ターン1／ＢＮ：14702\n",
         {{3, "はな こ", Kind::Challenge},
          {4, "Ryo", Kind::Answer},
          {6, "はな こ", Kind::Warrior},
          {7, "Ryo", Kind::VerificationId},
          {8, "Ryo", Kind::BattleNumber}}},
        {ChatForm::DiscordExport,
         "==============================================================\n"
         "Guild: KOLMAR\n"
         "Channel: 対戦 / duel-room\n"
         "Topic: ゆこう、果ての先へ！\n"
         "==============================================================\n"
         "\n"
         "[1/2/2027 9:03 PM] はな こ#1234\n"
         "ゆこう、果ての先へ！\n"
         "\n"
         "\n"
         "[1/2/2027 9:04 PM] Ryo [JP] (pinned)\n"
         "いくよ\n"
         "戦士No. 12 / 40 / 7 / 56 / -1\n"
         "\n"
         "{Embed}\n"
         "https://example.com/kolmar\n"
         "セットID：1\n"
         "\n"
         "{Reactions}\n"
         "\xF0\x9F\x91\x8D (2)\n"
         "\n"
         "[2027/01/02 21:05] [JP] さくら\n"
         "ターン1／ＢＮ：14702\n"
         "\n"
         "\n"
         "==============================================================\n"
         "Exported 3 message(s)\n"
         "==============================================================\n",
         {{8, "はな こ#1234", Kind::Challenge}, {13, "Ryo [JP]", Kind::Warrior}, {23, "[JP] さくら", Kind::BattleNumber}}},
        {ChatForm::DiscordCopy,
         "はな こ — 今日 21:03\n"
         "ゆこう、果ての先へ！\n"
         "Ryo [JP]: 2nd — Today at 9:04 PM\n"
         "君の目に僕映る限り。\n"
         "たろう: 14702\n"
         "戦士No. 12 / 40 / 7 / 56 / -1\n"
         "moe\n"
         " started a call.\n"
         " — 昨日 21:05\n"
         "    はな こ — 2027/01/02 21:06\n"
         "24100\n",
         {{2, "はな こ", Kind::Challenge},
          {4, "Ryo [JP]: 2nd", Kind::Answer},
          {6, "Ryo [JP]: 2nd", Kind::Warrior},
          {11, "はな こ", Kind::BattleNumber}}},
        {ChatForm::Weechat,
         "2027-01-02 21:00:05\t-->\tmoe (~moe@example.net) has joined #kolmar\n"
         "2027-01-02 21:01:00\t--\tMode #kolmar [+o taro] by ChanServ\n"
         "2027-01-02 21:01:10\t@taro\tゆこう、果ての先へ！\n"
         "2027-01-02 21:01:20\t+hanako\t君の目に僕映る限り。\n"
         "2027-01-02 21:01:30\t *\tmoe 24100\n"
         "2027-01-02 21:01:40\ttaro\tターン1／ＢＮ：14702\n"
         "2027-01-02 21:01:50\t<--\tmoe (~moe@example.net) has quit (Quit: 12345)\n"
         "2027-01-02 21:02:00\t=!=\thanako: 14702\n",
         {{3, "taro", Kind::Challenge}, {4, "hanako", Kind::Answer}, {6, "taro", Kind::BattleNumber}}},
        {ChatForm::HexChat,
         "**** BEGIN LOGGING AT Sat Jan  2 21:00:00 2027\n"
         "\n"
         "Jan 02 21:00:05 -->\tmoe (~moe@example.net) has joined #kolmar\n"
         "Jan 02 21:01:10 <@taro>\tゆこう、果ての先へ！\n"
         "Jan 02 21:01:20 <hanako>\t君の目に僕映る限り。\n"
         "Jan 02 21:01:30 *\tmoe waves: 24100\n"
         "Jan 02 21:01:40 ---\tChanServ gives channel operator status to hanako\n"
         " 1月 02 21:01:50 <@hanako>\t24100\n"
         "**** ENDING LOGGING AT Sat Jan  2 23:00:00 2027\n",
         {{4, "taro", Kind::Challenge}, {5, "hanako", Kind::Answer}, {8, "hanako", Kind::BattleNumber}}},
        {ChatForm::Irssi,
         "--- Log opened Sat Jan 02 21:00:00 2027\n"
         "21:00 -!- moe [~moe@example.net] has joined #kolmar\n"
         "21:01 <@taro> ゆこう、果ての先へ！\n"
         "21:01 < hanako> 君の目に僕映る限り。\n"
         "21:02  * moe: 24100\n"
         "21:02 <+hanako> ターン1／ＢＮ：14702\n"
         "--- Day changed Sun Jan 03 2027\n"
         "00:01 -!- taro is now known as taro_\n",
         {{3, "taro", Kind::Challenge}, {4, "hanako", Kind::Answer}, {6, "hanako", Kind::BattleNumber}}},
        {ChatForm::Mirc,
         "Session Start: Sat Jan 02 21:00:00 2027\n"
         "Session Ident: #kolmar\n"
         "[21:00] * Now talking in #kolmar\n"
         "[21:00] * Joins: moe (~moe@example.net)\n"
         "[21:01] <@taro> ゆこう、果ての先へ！\n"
         "[21:01] <hanako> 君の目に僕映る限り。\n"
         "[21:02] * moe: 24100\n"
         "[21:02:30] <hanako> 24100\n"
         "Session Close: Sat Jan 02 23:00:00 2027\n",
         {{5, "taro", Kind::Challenge}, {6, "hanako", Kind::Answer}, {8, "hanako", Kind::BattleNumber}}},
    };
}

TEST(ChatLogForms, EachAppsFormIsToldAndReadWithItsNamesMessagesAndOwnLines) {
    for (const Excerpt& e : excerpts()) {
        const ChatLog log = read(e.log);
        const std::string what = chatFormKey(e.form);
        EXPECT_EQ(log.info.form, e.form) << what;
        EXPECT_FALSE(log.info.mixedForms) << what;
        EXPECT_TRUE(log.info.named) << what;
        ASSERT_EQ(log.posts.size(), e.posts.size()) << what << "\n" << report(e.log);
        for (std::size_t i = 0; i < e.posts.size(); ++i) {
            const ChatPost& p = log.posts[i];
            EXPECT_EQ(p.line, e.posts[i].line) << what << " post " << i << ": " << p.text;
            EXPECT_EQ(p.speaker, e.posts[i].speaker) << what << " line " << p.line;
            EXPECT_EQ(p.kind, e.posts[i].kind) << what << " line " << p.line;
        }
    }
    // Where a duel starts holds what a message of several lines carries
    // over: read on from inside a LINE quote, its closing line is still its
    // author's paste; without the open quote it is a paste spoilt.
    const std::string line = excerpts()[0].log;
    ChatLogReader reader;
    std::string error;
    ASSERT_TRUE(reader.open(line, &error)) << error;
    ChatPost p;
    while (reader.next(&p) && p.line != 8) {
    }
    const ChatLogPosition inQuote = reader.position();
    EXPECT_NE(inQuote.block, 0);
    for (bool kept : {true, false}) {
        ChatLogReader again;
        ASSERT_TRUE(again.open(line, &error)) << error;
        ChatLogPosition at = inQuote;
        if (!kept) at.block = 0;
        again.seek(at);
        ASSERT_TRUE(again.next(&p));
        EXPECT_EQ(p.line, 9);
        EXPECT_EQ(p.speaker, "Ryo [JP]");
        EXPECT_EQ(p.kind, kept ? Kind::Warrior : Kind::Malformed) << p.text;
    }
}

// Lines of several forms are read each on its own; a stray line does not
// unsettle a form.
TEST(ChatLogForms, AMixedLogIsReadLineByLine) {
    const std::string mixed =
        "21:01\tはな こ\tゆこう、果ての先へ！\n"
        "[21:02] Ryo: 君の目に僕映る限り。\n"
        "[21:03] Ryo: 戦士No. 12 / 40 / 7 / 56 / -1\n"
        "21:04\tはな こ\t戦士No. 3 / 3 / 150 / -1 / -1\n"
        "はな こ — 今日 21:05\n"
        "24100\n";
    const ChatLog log = read(mixed);
    EXPECT_EQ(log.info.form, ChatForm::Lines);
    EXPECT_TRUE(log.info.mixedForms);
    const std::vector<Expected> want = {{1, "はな こ", Kind::Challenge}, {2, "Ryo", Kind::Answer}, {3, "Ryo", Kind::Warrior},
                                        {4, "はな こ", Kind::Warrior},   {6, "はな こ", Kind::BattleNumber}};
    ASSERT_EQ(log.posts.size(), want.size()) << report(mixed);
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(log.posts[i].line, want[i].line);
        EXPECT_EQ(log.posts[i].speaker, want[i].speaker) << log.posts[i].text;
        EXPECT_EQ(log.posts[i].kind, want[i].kind) << log.posts[i].text;
    }

    // One of a dozen messages quoting a log line keeps the copy a copy: the
    // quote is its author's words.
    std::string copy;
    for (int i = 0; i < 12; ++i) copy += std::string(i % 2 ? "Ryo" : "はな こ") + " — 今日 21:0" + std::to_string(i % 10) + "\nいくよ\n";
    copy += "Ryo — 今日 21:30\n[21:30] はな こ: 14702\n";
    const ChatLog quoted = read(copy);
    EXPECT_EQ(quoted.info.form, ChatForm::DiscordCopy);
    EXPECT_TRUE(quoted.posts.empty()) << report(copy);

    // Nor does one chatter line that looks like a header make a copy of a
    // log whose lines carry no time: its names stay on their lines.
    const std::string room = "たろう> ゆこう、果ての先へ！\nguest> おくれます — 今日 21:03\nはなこ> 君の目に僕映る限り。\n"
                             "<たろう> 戦士No. 12 / 40 / 7 / 56 / -1\n";
    const ChatLog plain = read(room);
    EXPECT_EQ(plain.info.form, ChatForm::Lines);
    ASSERT_EQ(plain.posts.size(), 3u) << report(room);
    EXPECT_EQ(plain.posts[1].speaker, "はなこ");
    EXPECT_EQ(plain.posts[2].speaker, "たろう");
}

// A simulated room written in an app's form, with the names it was written with.
struct Room {
    std::string log;
    std::array<std::string, 2> names;
};

Room roomIn(ChatForm app, const std::vector<DuelSim::Posts>& duels, std::uint64_t seed) {
    Room r;
    r.log = roomLog(duels, seed, app, &r.names);
    return r;
}

TEST(ChatJudgeForms, SimulatedDuelsInEachAppsFormAreCleanWithTheirNamesWhole) {
    for (ChatForm app : kApps) {
        bool oddName = false;
        for (std::uint64_t seed = 1; seed <= 30; ++seed) {
            DuelSim sim(catalogue(), seed);
            ASSERT_TRUE(sim.run()) << sim.report();
            const Room room = roomIn(app, {sim.posts()}, seed);
            const auto judge = judged(room.log);
            const std::string what = std::string(chatFormKey(app)) + " seed " + std::to_string(seed);
            EXPECT_EQ(judge->info().form, app) << what;
            ASSERT_EQ(judge->duels().size(), 1u) << what << "\n" << room.log;
            const JudgedDuel& d = judge->duels()[0];
            ASSERT_EQ(d.verdict, "clean") << what << ": " << d.summary << "\n" << report(room.log);
            EXPECT_EQ(d.played.size(), sim.posts().battle.size()) << what;
            std::array<std::string, 2> got{d.parties[0].name, d.parties[1].name}, want{};
            for (int k = 0; k < 2; ++k) {
                // The names as written, full-width forms folded, "<@" and "+" of IRC off.
                want[static_cast<std::size_t>(k)] = narrowFullWidth(room.names[static_cast<std::size_t>(k)]);
                const ProgramEnd& end = d.ends[static_cast<std::size_t>(k)];
                EXPECT_EQ(end.setId, ownSetId(sim.program(roleOfParty(k)).duel)) << what;
            }
            std::sort(got.begin(), got.end());
            std::sort(want.begin(), want.end());
            EXPECT_EQ(got, want) << what;
            for (const std::string& n : want) oddName = oddName || n.find_first_of(" [:<") != std::string::npos;
        }
        if (app == ChatForm::Line || app == ChatForm::DiscordExport || app == ChatForm::DiscordCopy) {
            EXPECT_TRUE(oddName) << chatFormKey(app) << ": no name with a space, a bracket or a colon was tried";
        }
    }
}

// An evening of duels in each form: clean, and each duel judged again from
// where it starts (the page's way) is the same duel.
TEST(ChatJudgeForms, AnEveningInEachFormIsCleanAndAnyDuelJudgesAgainFromItsStart) {
    const std::vector<DuelSim::Posts> duels = evening(60, 68);
    for (ChatForm app : kApps) {
        for (bool cp932 : {false, true}) {
            Room room = roomIn(app, duels, 11);
            // Saved in Shift_JIS too: Discord's "—" comes back from CP932 as "―".
            if (cp932) room.log = toCp932(room.log);
            const auto judge = judged(room.log);
            const std::string what = std::string(chatFormKey(app)) + (cp932 ? " CP932" : "");
            EXPECT_EQ(judge->info().form, app) << what;
            ASSERT_EQ(judge->duels().size(), duels.size()) << what << "\n" << report(room.log);
            EXPECT_EQ(judge->verdict(), "clean") << what << "\n" << report(room.log);
            for (const JudgedDuel& d : judge->duels()) {
                ChatJudgeOptions again;
                again.only = d.start;
                again.firstIndex = d.index;
                const auto one = judged(room.log, again);
                ASSERT_EQ(one->duels().size(), 1u) << what << " duel " << d.index;
                const JudgedDuel& e = one->duels()[0];
                EXPECT_EQ(e.summary, d.summary) << what << " duel " << d.index;
                EXPECT_EQ(e.played.size(), d.played.size()) << what << " duel " << d.index;
                EXPECT_EQ(e.ends[0].units, d.ends[0].units) << what << " duel " << d.index;
            }
        }
    }
}

// The line of the last post of a kind and the log with that post's number
// changed in its last digit.
struct Spoilt {
    int line = 0;
    std::string log;
};

Spoilt spoilLast(const std::string& log, Kind kind, int bump) {
    std::vector<std::string> lines = linesOf(log);
    const ChatLog read_ = read(log);
    Spoilt s;
    for (const ChatPost& p : read_.posts) {
        if (p.kind == kind) s.line = p.line;
    }
    if (s.line == 0) return s;
    std::string& l = lines[static_cast<std::size_t>(s.line - 1)];
    const std::size_t digit = l.find_last_of("0123456789");
    l[digit] = static_cast<char>('0' + (l[digit] - '0' + bump) % 10);
    s.log = joined(lines);
    return s;
}

TEST(ChatJudgeForms, ADoctoredDuelPartsAtItsLineInEachForm) {
    DuelSim sim(catalogue(), 4711);
    ASSERT_TRUE(sim.run());
    for (ChatForm app : kApps) {
        const Room room = roomIn(app, {sim.posts()}, 4711);
        struct Case {
            const char* why;
            Kind kind;
            int bump;
        };
        // The last set ID, or the last verification ID, one off.
        for (const Case& c : {Case{"set ID", Kind::SetId, 1}, Case{"verification ID", Kind::VerificationId, 1}}) {
            const Spoilt s = spoilLast(room.log, c.kind, c.bump);
            const std::string what = std::string(chatFormKey(app)) + ": " + c.why;
            ASSERT_GT(s.line, 0) << what;
            const auto judge = judged(s.log);
            ASSERT_EQ(judge->duels().size(), 1u) << what;
            const JudgedDuel& d = judge->duels()[0];
            EXPECT_EQ(d.verdict, "contradiction") << what << "\n" << report(s.log);
            EXPECT_EQ(judge->exitStatus(), 1) << what;
            EXPECT_EQ(d.partsAt ? d.partsAt->line : 0, s.line) << what << "\n" << report(s.log);
        }
    }
}

}  // namespace
}  // namespace kolmar::replay
