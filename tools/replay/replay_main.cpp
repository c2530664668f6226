// kolmar-replay: replays one side of a duel from what was posted in the chat
// and says where it ended, so anyone can check a claimed result; with --chat
// it reads the chat log itself and judges both sides.
//
//   kolmar-replay [--json] [--seed N] [--root DIR] [FILE | -]
//   kolmar-replay --chat [--requester NAME] [--json] [--seed N] [--root DIR] [FILE | -]
//
// Exit status: 0 replayed, 2 malformed input or a refused battle number (with
// its line), 1 when the input or the catalogue cannot be read. With --chat:
// 0 the log proves a clean duel, 1 its numbers contradict each other, 2 the
// log cannot be read or proves nothing.
#include "data/json.h"
#include "data/program_info.h"
#include "replay/chat_judge.h"
#include "replay/replay.h"
#include "replay/replay_input.h"
#include "replay/program.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

using namespace kolmar;
using namespace kolmar::replay;

namespace {

constexpr std::size_t kMaxInput = 1 << 20;  // a duel's chat fits a few hundred bytes

bool jsonWanted = false;

// Every outcome under --json is one JSON object with a verdict and an exit
// status, a refusal too.
[[noreturn]] void refuse(bool chat, int status, const std::string& why) {
    std::fprintf(stderr, "kolmar-replay: %s\n", why.c_str());
    if (jsonWanted) {
        if (chat) {
            std::fputs(refusedReport(ChatReport::Json, why).c_str(), stdout);
        } else {
            JsonWriter w;
            w.beginObject().key("verdict").value("unreadable").key("exitStatus").value(status);
            w.key("error").beginObject().key("line").value(0).key("reason").value(why).endObject().endObject();
            std::printf("%s\n", w.str().c_str());
        }
    }
    std::exit(status);
}

void printUsage(std::FILE* to) {
    std::fputs("Usage: kolmar-replay [--json [--turns]] [--seed N] [--root DIR] [FILE | -]\n"
               "  or:  kolmar-replay --chat [--requester NAME] [--steps N|all] [--json] [--seed N] [--root DIR]\n"
               "                     [FILE | -]\n",
               to);
}

[[noreturn]] void help() {
    printUsage(stdout);
    std::printf("Replays one side of a duel from what was posted in the chat and says where it\n"
                "ended, so that anyone can check a claimed result; with --chat it reads the chat\n"
                "room's log itself and judges both sides of every duel in it.\n"
                "\n"
                "Input, one item a line ('#' starts a comment):\n"
                "  role 3|4            3: the replaying side requested the duel, 4: accepted it\n"
                "  own C1 C2 C3 I1 I2  its warrior number (or as shown: 戦士No. 12 / 40 / 7 / 56 / -1)\n"
                "  opponent ...        the opponent's warrior number\n"
                "  money N             optional: that player's money when the duel began (盗む shows it)\n"
                "  24100               the battle numbers in the order played (or ターン1／ＢＮ：24100,\n"
                "                      with its check: ターン1／ＢＮ：24100／照合：527)\n"
                "  ひとつ前に戻る      where the player went one battle back\n"
                "\n"
                "Options:\n"
                "  --chat              judge a chat room's log: FILE as the room shows it\n"
                "                      ([21:03] name: text, name> text, ...) or as a chat app\n"
                "                      saves or copies it (LINE's talk history, a Discord export\n"
                "                      or a copy from its window, the logs of weechat, HexChat,\n"
                "                      irssi, mIRC), UTF-8 or CP932, at most %zu MiB\n"
                "  --requester NAME    with --chat: the player who requested, where the log lacks\n"
                "                      the challenge phrase\n"
                "  --steps N|all       with --chat: the duels whose windows the report shows step\n"
                "                      by step (default %d, the first of the log)\n"
                "  --json              the report as JSON\n"
                "  --turns             with --json: the six units after every battle number too\n"
                "  --seed N            the replaying player's own random source (rewards, new card)\n"
                "  --root DIR          read the catalogue from DIR/dat (default: the game's own)\n"
                "  -h, --help          show this help and exit\n"
                "      --version       show the version and exit\n"
                "\n"
                "Exit status:\n"
                "  0 replayed, 1 the input or the catalogue cannot be read, 2 malformed input or a\n"
                "  refused battle number (with its line). With --chat: 0 the log proves a clean\n"
                "  duel, 1 its numbers contradict each other, 2 the log cannot be read or proves\n"
                "  nothing.\n",
                kMaxChatLogBytes >> 20, kDefaultStepDuels);
    std::exit(0);
}

[[noreturn]] void usage(const std::string& why) {
    if (jsonWanted) refuse(true, 2, why);
    std::fprintf(stderr, "kolmar-replay: %s\n", why.c_str());
    printUsage(stderr);
    std::fputs("Try 'kolmar-replay --help'.\n", stderr);
    std::exit(2);
}

bool readAll(std::istream& in, std::string* out, std::size_t limit) {
    char buf[1 << 16];
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        out->append(buf, static_cast<std::size_t>(in.gcount()));
        if (out->size() > limit) return false;
    }
    return !in.bad();
}

// The input's bytes, or a refusal: not there, a folder, too large.
std::string readInput(const std::string& file, bool chat, std::size_t limit) {
    const int unreadable = chat ? 2 : 1;
    const auto tooLarge = [&](std::size_t n) {
        return chat ? tooLargeReason(n) : "the input is larger than " + std::to_string(limit >> 20) + " MiB";
    };
    std::string text;
    if (file.empty() || file == "-") {
        if (!readAll(std::cin, &text, limit)) refuse(chat, 2, text.size() > limit ? tooLarge(text.size()) : "標準入力を読めません");
        return text;
    }
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::exists(status)) refuse(chat, unreadable, file + " がありません");
    if (std::filesystem::is_directory(status)) refuse(chat, unreadable, file + " はフォルダです：ログのファイルを指定して下さい");
    if (std::filesystem::is_regular_file(status)) {
        const auto size = std::filesystem::file_size(file, ec);
        if (!ec && size > limit) refuse(chat, 2, tooLarge(static_cast<std::size_t>(size)));
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) refuse(chat, unreadable, file + " を開けません");
    if (!readAll(in, &text, limit)) refuse(chat, 2, text.size() > limit ? tooLarge(text.size()) : file + " を読めません");
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    bool chat = false;
    bool turns = false;
    std::string requester;
    std::uint64_t seed = kDefaultReplaySeed;
    int steps = kDefaultStepDuels;
    std::filesystem::path root = programFolder();
    std::string file;
    for (int i = 1; i < argc; ++i) jsonWanted = jsonWanted || std::string(argv[i]) == "--json";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--json") {
            continue;
        } else if (a == "--chat") {
            chat = true;
        } else if (a == "--turns") {
            turns = true;
        } else if (a == "--seed" || a == "--root" || a == "--requester" || a == "--steps") {
            if (i + 1 >= argc) usage(a + " の後に値がありません");
            const std::string v = argv[++i];
            if (a == "--root") {
                root = v;
            } else if (a == "--requester") {
                requester = v;
            } else if (a == "--steps" && v == "all") {
                steps = -1;
            } else {
                char* end = nullptr;
                errno = 0;
                const unsigned long long n = std::strtoull(v.c_str(), &end, 10);
                if (errno || !end || *end || v.empty() || v[0] == '-') usage(a + " の値が正しくありません");
                if (a == "--seed") {
                    seed = n;
                } else {
                    steps = static_cast<int>(std::min<unsigned long long>(n, 1u << 30));
                }
            }
        } else if (a == "--help" || a == "-h") {
            help();
        } else if (a == "--version") {
            std::printf("kolmar-replay %s\n", kVersion);
            return 0;
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            usage("オプション " + a + " はありません");
        } else if (file.empty()) {
            file = a;
        } else {
            usage("読めるファイルは一つだけです");
        }
    }
    if (!requester.empty() && !chat) usage("--requester は --chat と使います");
    if (turns && (chat || !jsonWanted)) usage("--turns は --json と使います（--chat なしで）");

    const std::string text = readInput(file, chat, chat ? kMaxChatLogBytes : kMaxInput);
    Catalogue cat;
    std::string error;

    if (chat) {
        if (!loadCatalogue(root, cat, &error)) refuse(true, 2, "ゲームのカードの表を読めません（" + error + "）");
        ChatJudgeOptions options;
        options.requester = requester;
        options.seed = seed;
        options.stepDuels = steps;
        return judgeChatLog(cat, text, options, jsonWanted ? ChatReport::Json : ChatReport::Text,
                            [](std::string_view s) { std::fwrite(s.data(), 1, s.size(), stdout); });
    }

    ReplayInput input;
    int line = 0;
    if (!parseReplayInput(text, &input, &error, &line)) {
        std::fprintf(stderr, "kolmar-replay: %s\n", error.c_str());
        if (jsonWanted) {
            JsonWriter w;
            w.beginObject().key("verdict").value("unreadable").key("exitStatus").value(2);
            w.key("error").beginObject().key("line").value(line).key("reason").value(error).endObject().endObject();
            std::printf("%s\n", w.str().c_str());
        }
        return 2;
    }
    if (!loadCatalogue(root, cat, &error)) refuse(false, 1, error);
    Replay replay(cat, seed);
    bool ok = true;
    JsonWriter perTurn;  // --turns: the units after each battle number
    perTurn.beginArray();
    if (!turns) {
        ok = replay.run(input);
    } else if ((ok = replay.begin(input.role, input.own, input.opponent, input.opponentLine, input.money))) {
        for (const ReplayBattleLine& b : input.battles) {
            if (!(ok = replay.play(b))) break;
            const Duel& d = replay.program().duel;
            perTurn.beginObject().key("line").value(b.line).key("turn").value(d.st.turn).key("units").beginArray();
            for (int k = 1; k <= 6; ++k) {
                perTurn.beginObject();
                writeUnitFields(perTurn, d.unit(k));
                perTurn.endObject();
            }
            perTurn.endArray().endObject();
        }
    }
    perTurn.endArray();
    std::string out = jsonWanted ? replay.json() : replay.text();
    if (turns && !out.empty() && out[0] == '{') out.insert(1, "\"turns\":" + perTurn.str() + ",");
    std::fputs(out.c_str(), stdout);
    if (!ok) {
        std::fprintf(stderr, "kolmar-replay: line %d: %s\n", replay.refusedLine(), replay.refusal().c_str());
        return 2;
    }
    return 0;
}
