// kolmar-replay as a player runs it: a duel recorded by the simulator comes
// out as the JSON of that side's end; malformed input and numbers the duel
// window would refuse stop it with exit status 2 and their line.
#include "duel/battle/game_set.h"
#include "sim/room_log.h"
#include "replay/replay_input.h"
#include "sim/simulator.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace kolmar::sim {
namespace {

using namespace kolmar::replay;

namespace fs = std::filesystem;

struct ToolRun {
    int status = -1;
    std::string out, err;
    QJsonObject json() const {
        QJsonParseError e;
        const QJsonDocument d = QJsonDocument::fromJson(QByteArray::fromStdString(out), &e);
        EXPECT_EQ(e.error, QJsonParseError::NoError) << e.errorString().toStdString() << "\n" << out;
        return d.object();
    }
};

class ReplayTool : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/kolmar-replay-XXXXXX";
        dir_ = mkdtemp(pattern);
        std::string error;
        ASSERT_TRUE(loadCatalogue(KOLMAR_RUNTIME_DIR, cat_, &error)) << error;
    }
    void TearDown() override { fs::remove_all(dir_); }

    static std::string slurp(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Runs the tool on `input` (a file, or standard input with "-").
    ToolRun replay(const std::string& input, const std::string& args = "--json", bool viaStdin = false) {
        const fs::path in = dir_ / "in.txt", out = dir_ / "out.txt", err = dir_ / "err.txt";
        std::ofstream(in, std::ios::binary) << input;
        const std::string exe = std::string(KOLMAR_RUNTIME_DIR) + "/kolmar-replay";
        const std::string cmd = "'" + exe + "' " + args + (viaStdin ? " - < '" : " '") + in.string() + "' > '" +
                                out.string() + "' 2> '" + err.string() + "'";
        const int raw = std::system(cmd.c_str());
        ToolRun r;
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = slurp(out);
        r.err = slurp(err);
        return r;
    }

    fs::path dir_;
    Catalogue cat_;
};

TEST_F(ReplayTool, ARecordedDuelComesOutAsThatSidesEnd) {
    DuelSim sim(cat_, 5);
    ASSERT_TRUE(sim.run()) << sim.report();
    for (int role : {3, 4}) {
        const Program& side = sim.program(role);
        const Program& other = sim.program(role == 3 ? 4 : 3);
        const ToolRun r = replay(sim.chatLog(role));
        ASSERT_EQ(r.status, 0) << r.err;
        const QJsonObject j = r.json();
        EXPECT_EQ(j["role"].toInt(), role);
        EXPECT_EQ(j["mode"].toInt(), side.duel.finishedMode);
        EXPECT_EQ(j["turn"].toInt(), side.duel.st.turn);
        EXPECT_EQ(j["phase"].toInt(), 99);
        EXPECT_EQ(j["result"].toString().toStdString(), side.my.last_won ? "won" : "lost");
        const QJsonArray units = j["units"].toArray();
        ASSERT_EQ(units.size(), 6);
        for (int k = 1; k <= 6; ++k) {
            const QJsonObject u = units[k - 1].toObject();
            const tchar& want = side.duel.unit(k);
            EXPECT_EQ(u["name"].toString().toStdString(), want.name) << k;
            EXPECT_EQ(u["card"].toInt(), want.card) << k;
            EXPECT_EQ(u["element"].toInt(), want.element) << k;
            EXPECT_EQ(u["hp"].toInt(), want.hp) << k;
            EXPECT_EQ(u["mp"].toInt(), want.mp) << k;
            EXPECT_EQ(u["badStatus"].toInt(), want.badStatus) << k;
            EXPECT_EQ(u["goodStatus"].toInt(), want.goodStatus) << k;
        }
        const QJsonArray opp = j["icons"].toObject()["opponent"].toArray();
        EXPECT_EQ(opp[0].toInt(), side.duel.st.opponentIcons[0]);
        EXPECT_EQ(opp[1].toInt(), side.duel.st.opponentIcons[1]);
        EXPECT_EQ(j["icons"].toObject()["own"].toArray().size(), 2);
        EXPECT_EQ(j["verificationId"].toInteger(), side.duel.ownId);
        EXPECT_EQ(j["expectedVerificationId"].toInteger(), other.duel.ownId);
        EXPECT_EQ(j["setId"].toInteger(), ownSetId(side.duel));
        EXPECT_EQ(j["expectedSetId"].toInteger(), ownSetId(other.duel));
        EXPECT_FALSE(j.contains("error"));

        const QJsonArray messages = j["messages"].toArray();
        ASSERT_FALSE(messages.isEmpty());
        EXPECT_EQ(messages[0].toObject()["kind"].toString(), QStringLiteral("show"));
        EXPECT_EQ(messages[0].toObject()["text"].toString(), QStringLiteral("ドローされます"));
        bool battle = false, added = false;
        for (const auto& m : messages) {
            battle = battle || m.toObject()["text"].toString().endsWith(QStringLiteral("BATTLE PHASE＞"));
            added = added || m.toObject()["kind"].toString() == QStringLiteral("add");
        }
        EXPECT_TRUE(battle && added);
        bool music = false, wave = false;
        for (const auto& s : j["sounds"].toArray()) {
            const QJsonArray call = s.toArray();
            ASSERT_EQ(call.size(), 2);
            music = music || (call[0].toString() == QStringLiteral("music") && call[1].toString().endsWith(".mid"));
            wave = wave || (call[0].toInt(-1) == 1 && call[1].toString() == QStringLiteral("battle.wav"));
        }
        EXPECT_TRUE(music && wave);
    }

    // The own draws follow --seed: the same seed gives the same output, also
    // from standard input; the readable form ends with the summary.
    const std::string chat = sim.chatLog(3);
    const ToolRun once = replay(chat, "--json --seed 7"), twice = replay(chat, "--json --seed 7", true);
    EXPECT_EQ(once.status, 0);
    EXPECT_EQ(once.out, twice.out);
    const ToolRun text = replay(chat, "");
    EXPECT_EQ(text.status, 0);
    EXPECT_NE(text.out.find("ドローされます"), std::string::npos);
    EXPECT_NE(text.out.find("set ID:   セットID：" + std::to_string(ownSetId(sim.program(3).duel))), std::string::npos)
        << text.out;
}

TEST_F(ReplayTool, MalformedInputExitsWithTwoAndItsLine) {
    const std::string head = "role 3\nown 12 40 7 56 -1\nopponent 戦士No. 3 / 3 / 150 / -1 / -1\n";
    struct Case {
        const char* why;
        std::string input;
        int line;
    };
    const Case cases[] = {
        {"empty", "", 0},
        {"only comments", "# role 3\n\n   # nothing\n", 3},
        {"role 5", "role 5\n", 1},
        {"role twice", "role 3\nrole 4\n", 2},
        {"four numbers", "role 3\nown 12 40 7 56\n", 2},
        {"six numbers", "role 3\nown 12 40 7 56 -1 3\n", 2},
        {"card above 199", "role 3\nown 12 40 700 56 -1\n", 2},
        {"icon below -1", "role 4\nopponent 1 2 3 -2 -1\n", 2},
        {"no opponent", "role 3\nown 12 40 7 56 -1\n24100\n", 3},
        {"not a number", head + "24100\n2410O\n", 5},
        {"unknown item", head + "hello 1\n", 4},
        {"own after numbers", head + "24100\nown 1 2 3 -1 -1\n", 5},
        {"negative money", head + "money -5\n", 4},
        {"money twice", head + "money 5\nmoney 6\n", 5},
        {"garbage bytes", std::string("role 3\n\xff\xfe\x01\x80 own\n", 12), 2},
        {"number missing in a paste", head + "ターン1／ＢＮ：\n", 4},
    };
    for (const Case& c : cases) {
        const ToolRun r = replay(c.input);
        EXPECT_EQ(r.status, 2) << c.why << "\n" << r.err;
        EXPECT_NE(r.err.find("line " + std::to_string(c.line) + ":"), std::string::npos) << c.why << "\n" << r.err;
        EXPECT_EQ(r.json()["error"].toObject()["line"].toInt(-1), c.line) << c.why;
    }
    // A file that is not there is not malformed input.
    const std::string exe = std::string(KOLMAR_RUNTIME_DIR) + "/kolmar-replay";
    const int raw = std::system(("'" + exe + "' /nonexistent/chat.txt 2>/dev/null").c_str());
    EXPECT_EQ(WEXITSTATUS(raw), 1);
}

TEST_F(ReplayTool, ARefusedNumberExitsWithTwoAndTheStateReached) {
    DuelSim sim(cat_, 5);
    ASSERT_TRUE(sim.run()) << sim.report();
    std::istringstream chat(sim.chatLog(3));
    std::vector<std::string> lines;
    for (std::string l; std::getline(chat, l);) lines.push_back(l);
    ReplayInput parsed;
    std::string error;
    ASSERT_TRUE(parseReplayInput(sim.chatLog(3), &parsed, &error)) << error;
    ASSERT_GE(parsed.battles.size(), 3u);
    const int header = parsed.battles[0].line - 1;  // the lines before the first number

    // The third number becomes one with target digit 0 (the receiver's unit
    // -3); the game set is followed by one more number.
    const int third = header + 3;
    std::string spoilt;
    for (std::size_t i = 0; i < lines.size(); ++i)
        spoilt += (static_cast<int>(i) + 1 == third ? std::string("10100") : lines[i]) + "\n";
    std::string after;
    for (const std::string& l : lines) after += l + "\n";
    after += "24100\n";
    struct Case {
        const char* why;
        std::string input;
        int line;
        bool over;
    };
    const Case cases[] = {{"target digit 0", spoilt, third, false},
                          {"after the game set", after, static_cast<int>(lines.size()) + 1, true}};
    for (const Case& c : cases) {
        const ToolRun r = replay(c.input);
        EXPECT_EQ(r.status, 2) << c.why << "\n" << r.err;
        EXPECT_NE(r.err.find("line " + std::to_string(c.line) + ":"), std::string::npos) << c.why << "\n" << r.err;
        const QJsonObject j = r.json();
        EXPECT_EQ(j["error"].toObject()["line"].toInt(), c.line) << c.why;
        EXPECT_EQ(j["battleNumbers"].toInt(), c.line - header - 1) << c.why;
        EXPECT_EQ(j["units"].toArray().size(), 6) << c.why;
        EXPECT_EQ(j["result"].toString() != QStringLiteral("ongoing"), c.over) << c.why;
        EXPECT_EQ(j["setId"].isNull(), !c.over) << c.why;
    }
}

// kolmar-replay --chat on a room's log: the verdict and both programs' ends
// as JSON, exit status 0 / 1 / 2 for clean / contradicting / unreadable.
TEST_F(ReplayTool, ChatLogsAreJudgedWithTheirExitStatus) {
    DuelSim sim(cat_, 5);
    ASSERT_TRUE(sim.run()) << sim.report();
    const std::string room = roomLog({sim.posts()}, 5);
    const ToolRun clean = replay(room, "--chat --json");
    ASSERT_EQ(clean.status, 0) << clean.err << clean.out.substr(0, 2000);
    const QJsonObject j = clean.json();
    EXPECT_EQ(j["verdict"].toString(), QStringLiteral("clean"));
    const QJsonArray players = j["duels"].toArray()[0].toObject()["players"].toArray();
    ASSERT_EQ(players.size(), 2);
    for (int k = 0; k < 2; ++k) {
        const Program& want = sim.program(k == 0 ? 3 : 4);
        const QJsonObject p = players[k].toObject();
        EXPECT_EQ(p["setId"].toObject()["value"].toInteger(), ownSetId(want.duel));
        const QJsonArray units = p["units"].toArray();
        ASSERT_EQ(units.size(), 6);
        for (int u = 1; u <= 6; ++u) {
            EXPECT_EQ(units[u - 1].toObject()["hp"].toInt(), want.duel.unit(u).hp) << k << " " << u;
            EXPECT_EQ(units[u - 1].toObject()["card"].toInt(), want.duel.unit(u).card) << k << " " << u;
        }
    }
    const ToolRun text = replay(room, "--chat", true);
    EXPECT_EQ(text.status, 0);
    EXPECT_NE(text.out.find("総合判定: clean"), std::string::npos) << text.out;

    // The last set ID one off: the numbers contradict it on its line.
    std::string doctored = room;
    const std::size_t at = doctored.rfind("セットID：");
    ASSERT_NE(at, std::string::npos);
    const std::size_t end = doctored.find('\n', at);
    doctored.replace(end - 1, 1, doctored[end - 1] == '9' ? "0" : std::string(1, static_cast<char>(doctored[end - 1] + 1)));
    const int line = static_cast<int>(std::count(doctored.begin(), doctored.begin() + static_cast<long>(at), '\n')) + 1;
    const ToolRun bad = replay(doctored, "--chat --json");
    EXPECT_EQ(bad.status, 1) << bad.err;
    const QJsonObject b = bad.json();
    EXPECT_EQ(b["verdict"].toString(), QStringLiteral("contradiction"));
    EXPECT_EQ(b["duels"].toArray()[0].toObject()["partsAt"].toObject()["line"].toInt(), line);

    const ToolRun utf16 = replay(std::string("\xFF\xFE[\0", 4), "--chat --json");
    EXPECT_EQ(utf16.status, 2);
    EXPECT_NE(utf16.json()["headline"].toString().toStdString().find("UTF-16"), std::string::npos) << utf16.out;
    const ToolRun empty = replay("こんばんは\n", "--chat --json");
    EXPECT_EQ(empty.status, 2);
    EXPECT_EQ(empty.json()["verdict"].toString(), QStringLiteral("incomplete"));
}

// Each app's form through the command line: a clean duel is clean (exit 0),
// the same duel with its last set ID one off parts on that line (exit 1),
// and an evening of several duels is clean.
TEST_F(ReplayTool, EachAppsFormOfTheRoomIsJudgedWithItsExitStatus) {
    std::vector<DuelSim::Posts> evening;
    for (std::uint64_t seed = 20; seed < 26; ++seed) {
        DuelSim sim(cat_, seed);
        ASSERT_TRUE(sim.run()) << sim.report();
        evening.push_back(sim.posts());
    }
    for (ChatForm app : {ChatForm::Line, ChatForm::DiscordExport, ChatForm::DiscordCopy, ChatForm::Weechat, ChatForm::HexChat,
                         ChatForm::Irssi, ChatForm::Mirc}) {
        const QString key = QString::fromUtf8(chatFormKey(app));
        const std::string one = roomLog({evening[0]}, 20, app);
        std::string doctored = one;
        const std::size_t at = doctored.rfind("セットID：");
        ASSERT_NE(at, std::string::npos) << key.toStdString();
        const std::size_t digit = doctored.find_last_of("0123456789", doctored.find_first_of("\r\n", at));
        doctored[digit] = static_cast<char>('0' + (doctored[digit] - '0' + 1) % 10);
        const int line = static_cast<int>(std::count(doctored.begin(), doctored.begin() + static_cast<long>(at), '\n')) + 1;
        struct Case {
            const char* what;
            std::string log;
            int status;
            int duels;
            int partsAt;  // 0: none
        };
        for (const Case& c : {Case{"clean", one, 0, 1, 0}, Case{"doctored", doctored, 1, 1, line},
                              Case{"evening", roomLog(evening, 21, app), 0, static_cast<int>(evening.size()), 0}}) {
            const ToolRun r = replay(c.log, "--chat --json");
            const std::string what = key.toStdString() + " " + c.what;
            EXPECT_EQ(r.status, c.status) << what << "\n" << r.out.substr(0, 600);
            const QJsonObject j = r.json();
            EXPECT_EQ(j["exitStatus"].toInt(), c.status) << what;
            EXPECT_EQ(j["log"].toObject()["form"].toString(), key) << what;
            const QJsonArray duels = j["duels"].toArray();
            ASSERT_EQ(duels.size(), c.duels) << what;
            if (c.partsAt) {
                EXPECT_EQ(duels[0].toObject()["partsAt"].toObject()["line"].toInt(), c.partsAt) << what;
            }
        }
    }
}

}  // namespace
}  // namespace kolmar::sim
