// kolmar-sim: plays duels between two complete programs held in one process
// and checks after every step that both still see the same six units.
//
//   kolmar-sim [--seeds N] [--first S] [--jobs J] [--no-log] [--reports K] [--root DIR]
//              [--typos P [--no-check]]
//   kolmar-sim --seed S          one duel: both transcripts and the chat log
//   kolmar-sim --chat S [--role 3|4]   the replay input of one side of duel S
//   kolmar-sim --page S [--role 3|4]   one side of duel S as JSON, to play it in a page
//   kolmar-sim --room S [--duels N | --turns T] [--app FORM] [--cp932]
//                                the chat room's log of duels S, S+1, ...
#include "duel/battle/battle_modes.h"
#include "duel/battle/roles.h"
#include "duel/battle/skill_table.h"
#include "duel/battle/skills/registry.h"
#include "duel/battle/skills/tables.h"
#include "duel/setup/battle_mode.h"
#include "duel/setup/start_tables.h"
#include "data/cp932.h"
#include "data/json.h"
#include "data/program_info.h"
#include "replay/program.h"
#include "replay/replay.h"
#include "sim/room_log.h"
#include "sim/simulator.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace kolmar;
using namespace kolmar::replay;
using namespace kolmar::sim;

namespace {

struct Options {
    std::uint64_t first = 1;
    std::uint64_t seeds = 1000;
    int jobs = 1;
    bool keepLog = true;
    int reports = 3;
    std::filesystem::path root;
    bool single = false;
    bool chat = false;
    bool page = false;
    std::uint64_t seed = 0;
    int role = kRequesterRole;
    bool room = false;
    std::uint64_t duels = 1;
    std::uint64_t turns = 0;
    bool cp932 = false;
    double typos = 0;
    bool checks = true;
    ChatForm app = ChatForm::Lines;
};

void printUsage(std::FILE* to) {
    std::fputs("Usage: kolmar-sim [--seeds N] [--first S] [--jobs J] [--no-log] [--reports K] [--root DIR]\n"
               "                  [--typos P [--no-check]]\n"
               "  or:  kolmar-sim --seed S [--root DIR]\n"
               "  or:  kolmar-sim --chat S [--role 3|4] [--root DIR]\n"
               "  or:  kolmar-sim --page S [--role 3|4] [--root DIR]\n"
               "  or:  kolmar-sim --room S [--duels N | --turns T] [--app FORM] [--cp932] [--root DIR]\n",
               to);
}

[[noreturn]] void help() {
    printUsage(stdout);
    std::fputs("Plays duels between two complete programs held in one process, two random but\n"
               "honest players copying every number, and checks after every step that both\n"
               "programs still see the same six units; at the end both set IDs must match.\n"
               "Prints the duels, battle phases and divergences, what was covered, and a\n"
               "signature over every transcript that changes only when the rules do.\n"
               "\n"
               "Options:\n"
               "  --seeds N        play N duels (default 1000)\n"
               "  --first S        from seed S on (default 1)\n"
               "  --jobs J         in J threads (1..256, default 1)\n"
               "  --no-log         leave the messages out of the signature (faster)\n"
               "  --reports K      print at most K divergences in full (default 3)\n"
               "  --typos P        the players mistype each battle number they type with chance P\n"
               "                   (0..1: one digit changed, kept in its range), paste it with its\n"
               "                   check and go one battle back when a window says so; every duel\n"
               "                   must still end alike. Prints the mistakes and the go-backs\n"
               "  --no-check       with --typos: the checks are not compared, nobody goes back;\n"
               "                   prints how many duels the mistakes lost\n"
               "  --seed S         play duel S alone: both transcripts and the chat log\n"
               "  --chat S         the replay input of one side of duel S (for kolmar-replay)\n"
               "  --page S         one side of duel S as JSON: its save and random seed, what it\n"
               "                   pressed and was typed, its units after every battle phase\n"
               "  --role 3|4       with --chat or --page: the requester's side (3) or the acceptor's (4)\n"
               "  --room S         the chat room's log of duels S, S+1, ... (for kolmar-replay\n"
               "                   --chat): --duels N of them, or as many as make --turns T\n"
               "                   battle numbers; --cp932 writes it in CP932\n"
               "  --app FORM       with --room: the log as a chat app saves or copies it: line\n"
               "                   (LINE), discord-export, discord-copy, weechat, hexchat, irssi,\n"
               "                   mirc (default: lines, one of the common line forms)\n"
               "  --root DIR       read the catalogue from DIR/dat (default: the game's own)\n"
               "  -h, --help       show this help and exit\n"
               "      --version    show the version and exit\n"
               "\n"
               "Exit status:\n"
               "  0 every duel ended alike on both sides, 1 a divergence, 2 a wrong argument or\n"
               "  an unreadable catalogue.\n",
               stdout);
    std::exit(0);
}

[[noreturn]] void usage(const char* why) {
    std::fprintf(stderr, "kolmar-sim: %s\n", why);
    printUsage(stderr);
    std::fputs("Try 'kolmar-sim --help'.\n", stderr);
    std::exit(2);
}

std::uint64_t number(const char* s, const char* what) {
    char* end = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(s, &end, 10);
    if (errno || !end || *end || *s == '-' || *s == '\0') usage((std::string("bad ") + what).c_str());
    return v;
}

Options parse(int argc, char** argv) {
    Options o;
    o.root = programFolder();
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) usage(("missing value after " + a).c_str());
            return argv[++i];
        };
        if (a == "--seeds") {
            o.seeds = number(value(), "--seeds");
        } else if (a == "--first") {
            o.first = number(value(), "--first");
        } else if (a == "--jobs") {
            o.jobs = static_cast<int>(number(value(), "--jobs"));
            if (o.jobs < 1 || o.jobs > 256) usage("--jobs is 1..256");
        } else if (a == "--no-log") {
            o.keepLog = false;
        } else if (a == "--reports") {
            o.reports = static_cast<int>(number(value(), "--reports"));
        } else if (a == "--root") {
            o.root = value();
        } else if (a == "--seed") {
            o.single = true;
            o.seed = number(value(), "--seed");
        } else if (a == "--chat") {
            o.chat = true;
            o.seed = number(value(), "--chat");
        } else if (a == "--page") {
            o.page = true;
            o.seed = number(value(), "--page");
        } else if (a == "--room") {
            o.room = true;
            o.seed = number(value(), "--room");
        } else if (a == "--duels") {
            o.duels = number(value(), "--duels");
            if (o.duels < 1 || o.duels > 10000) usage("--duels is 1..10000");
        } else if (a == "--turns") {
            o.turns = number(value(), "--turns");
            if (o.turns > 80000) usage("--turns is at most 80000");
        } else if (a == "--typos") {
            const char* v = value();
            char* end = nullptr;
            errno = 0;
            o.typos = std::strtod(v, &end);
            if (errno || !end || *end || !(o.typos >= 0 && o.typos <= 1)) usage("--typos is a chance from 0 to 1");
        } else if (a == "--no-check") {
            o.checks = false;
        } else if (a == "--cp932") {
            o.cp932 = true;
        } else if (a == "--app") {
            const auto form = chatFormOfKey(value());
            if (!form) usage("--app is lines, line, discord-export, discord-copy, weechat, hexchat, irssi or mirc");
            o.app = *form;
        } else if (a == "--role") {
            o.role = static_cast<int>(number(value(), "--role"));
            if (o.role != kRequesterRole && o.role != kAcceptorRole) usage("--role is 3 or 4");
        } else if (a == "--help" || a == "-h") {
            help();
        } else if (a == "--version") {
            std::printf("kolmar-sim %s\n", kVersion);
            std::exit(0);
        } else {
            usage(("unknown argument " + a).c_str());
        }
    }
    if (!o.checks && o.typos <= 0) usage("--no-check goes with --typos");
    return o;
}

// Columns a text takes in a terminal: half-width forms one, other
// non-ASCII characters two.
std::string padded(const std::string& s, int width) {
    int columns = 0;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        std::uint32_t cp = 0;
        if (n == 3 && i + 2 < s.size())
            cp = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6) |
                 (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
        columns += n == 1 || (cp >= 0xFF61 && cp <= 0xFF9F) ? 1 : 2;
        i += n;
    }
    return s + std::string(static_cast<std::size_t>(std::max(1, width - columns)), ' ');
}

std::string skillName(int skill) {
    if (skill == kPassSkill) return "pass";
    for (const SkillButton& b : skillButtons()) {
        if (b.skill == skill) return std::string(b.caption);
    }
    return "(no button)";
}

void printTranscript(const char* who, const std::vector<RecordingMessagePane::Entry>& log) {
    std::printf("== %s ==\n", who);
    for (const auto& e : log) {
        if (e.kind == RecordingMessagePane::Entry::Wait) continue;
        std::string t = e.text;
        for (char& c : t) {
            if (c == '\r') c = '|';
        }
        std::printf("%s %s\n", e.kind == RecordingMessagePane::Entry::Show ? "show" : "add ", t.c_str());
    }
}

// One side of a duel as JSON, to be played in another program against the
// other side's numbers: its random seed (as text: it is 64 bits), its save,
// what it and the other posted, its presses, its units after every battle
// phase and the set IDs.
std::string pageScript(const DuelSim& sim, int role) {
    const DuelSim::PlayedSide side = sim.side(role);
    const DuelSim::Posts posts = sim.posts();
    const auto self = static_cast<std::size_t>(partyOfRole(role));
    using kolmar::JsonWriter;
    JsonWriter w;
    w.beginObject();
    w.key("role").value(role);
    w.key("randomSeed").value(std::to_string(side.randomSeed));
    w.key("save").value(side.save);
    w.key("warrior").value(posts.warrior[self]).key("opponentWarrior").value(posts.warrior[1 - self]);
    w.key("id").value(posts.verificationId[self]).key("opponentId").value(posts.verificationId[1 - self]);
    w.key("setId").value(posts.setId[self]).key("opponentSetId").value(posts.setId[1 - self]);
    w.key("phases").beginArray();
    for (const DuelSim::PlayedSide::Phase& ph : side.phases) {
        w.beginObject().key("own").value(ph.own);
        if (ph.own) {
            w.key("presses").beginArray();
            for (const std::string& p : ph.presses) w.value(p);
            w.endArray().key("shown").value(ph.shown);
        }
        w.key("typed").value(ph.typed);
        w.key("units").beginArray();
        for (const kolmar::tchar& u : ph.units) {
            w.beginObject();
            kolmar::replay::writeUnitFields(w, u);
            w.endObject();
        }
        w.endArray().endObject();
    }
    w.endArray();
    if (!side.steps.empty()) {
        using Step = DuelSim::PlayedSide::Step;
        w.key("steps").beginArray();
        for (const Step& st : side.steps) {
            w.beginObject().key("kind").value(st.kind == Step::Own ? "own" : st.kind == Step::Typed ? "typed" : "back");
            if (st.kind == Step::Own) {
                w.key("presses").beginArray();
                for (const std::string& p : st.presses) w.value(p);
                w.endArray();
            }
            if (st.kind != Step::Back) w.key("text").value(st.text);
            if (st.kind == Step::Typed)
                w.key("result").value(st.result == Step::Played ? "played" : st.result == Step::CheckRefused ? "check-refused" : "refused");
            w.key("units").beginArray();
            for (const kolmar::tchar& u : st.units) {
                w.beginObject();
                kolmar::replay::writeUnitFields(w, u);
                w.endObject();
            }
            w.endArray().endObject();
        }
        w.endArray();
    }
    w.endObject();
    return w.str() + "\n";
}

int single(const Options& o, const Catalogue& cat) {
    SimSettings settings;
    settings.keepTranscript = true;
    settings.typos = o.typos;
    settings.checks = o.checks;
    DuelSim sim(cat, o.seed, settings);
    const bool ok = sim.run();
    if (o.page) {
        std::fputs(pageScript(sim, o.role).c_str(), stdout);
        if (!ok) std::fputs(sim.report().c_str(), stderr);
        return ok ? 0 : 1;
    }
    if (o.chat) {
        std::printf("# kolmar-sim seed %llu, the %s's side\n", static_cast<unsigned long long>(o.seed),
                    roleKey(o.role));
        std::fputs(sim.chatLog(o.role).c_str(), stdout);
        if (!ok) std::fputs(("# " + sim.report()).c_str(), stderr);
        return ok ? 0 : 1;
    }
    for (int role : {kRequesterRole, kAcceptorRole})
        printTranscript((std::string(roleKey(role)) + " (role " + std::to_string(role) + ")").c_str(), sim.transcript(role));
    std::printf("== chat log of the requester's side ==\n%s", sim.chatLog(kRequesterRole).c_str());
    std::printf("battle phases %d, hash %016llx\n", sim.battlePhases(),
                static_cast<unsigned long long>(sim.hash()));
    if (!ok) std::fputs(sim.report().c_str(), stdout);
    return ok ? 0 : 1;
}

// Duels from seed S on in one room's log: N of them, or with --turns as many
// as make exactly T battle numbers (a duel that would pass T is left out).
int room(const Options& o, const Catalogue& cat) {
    std::vector<DuelSim::Posts> duels;
    std::uint64_t turns = 0;
    for (std::uint64_t seed = o.seed; o.turns ? turns < o.turns : duels.size() < o.duels; ++seed) {
        if (seed - o.seed > 100000) usage("no duels make that many battle numbers");
        SimSettings settings;
        settings.typos = o.typos;
        DuelSim sim(cat, seed, settings);
        if (!sim.run()) {
            std::fputs(sim.report().c_str(), stderr);
            return 1;
        }
        const std::uint64_t n = sim.posts().battle.size();
        if (o.turns && turns + n > o.turns) continue;
        duels.push_back(sim.posts());
        turns += n;
    }
    const std::string log = roomLog(duels, mixSeed(o.seed, 3), o.app);
    const std::string bytes = o.cp932 ? toCp932(log) : log;
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fprintf(stderr, "kolmar-sim: %zu duel%s, %llu battle numbers\n", duels.size(), duels.size() == 1 ? "" : "s",
                 static_cast<unsigned long long>(turns));
    return 0;
}

struct Totals {
    std::uint64_t duels = 0, phases = 0, divergences = 0, signature = 0;
    std::uint64_t typos = 0, goBacks = 0, lost = 0;
    Coverage coverage;
    std::vector<std::pair<std::uint64_t, std::string>> reports;
};

void printTable(const Totals& t, double seconds, const Options& o) {
    std::printf("duels            %llu\n", static_cast<unsigned long long>(t.duels));
    std::printf("battle phases    %llu\n", static_cast<unsigned long long>(t.phases));
    std::printf("divergences      %llu\n", static_cast<unsigned long long>(t.divergences));
    if (o.typos > 0) {
        std::printf("typing mistakes  %llu (chance %g, checks %s)\n", static_cast<unsigned long long>(t.typos), o.typos,
                    o.checks ? "compared" : "not compared");
        if (o.checks) std::printf("went back        %llu\n", static_cast<unsigned long long>(t.goBacks));
        std::printf("duels lost       %llu\n", static_cast<unsigned long long>(t.lost));
    }
    std::printf("\nbattle modes\n");
    for (int m = battle_mode::kNone; m <= battle_mode::kCount; ++m) {
        const char* label = m == battle_mode::kNone ? "(none)" : battleModeLabel(m);
        std::printf("  %2d %s%10llu\n", m, padded(label, 24).c_str(), static_cast<unsigned long long>(t.coverage.modes[static_cast<std::size_t>(m)]));
    }
    std::printf("\nskills played (* no rule for this number yet)\n");
    for (const auto& [skill, n] : t.coverage.skills) {
        const bool rule = skill == kPassSkill || findSkill(skill) != nullptr;
        std::printf("  %2d%s %s%10llu\n", skill, rule ? " " : "*", padded(skillName(skill), 24).c_str(),
                    static_cast<unsigned long long>(n));
    }
    std::printf("\ntransformations\n");
    std::printf("  %s%10llu\n", padded("fusion (icon 82)", 27).c_str(), static_cast<unsigned long long>(t.coverage.transformations[0]));
    for (std::size_t i = 0; i < transformations().size(); ++i)
        std::printf("  %zu %s%10llu\n", i + 1, padded(transformations()[i].name, 25).c_str(),
                    static_cast<unsigned long long>(t.coverage.transformations[i + 1]));
    std::printf("\ntraps that struck\n");
    if (t.coverage.traps.empty()) std::printf("  (none)\n");
    for (const auto& [icon, n] : t.coverage.traps) {
        if (icon == 0) {
            std::printf("  %s%10llu\n", padded("not told apart", 27).c_str(), static_cast<unsigned long long>(n));
        } else {
            std::printf("  %s%10llu\n", padded("icon " + std::to_string(icon), 27).c_str(), static_cast<unsigned long long>(n));
        }
    }
    std::printf("\nsummoned beings\n");
    for (std::size_t i = 0; i < kSummonTable.size(); ++i)
        std::printf("  %2zu %s%10llu\n", i + 1, padded(std::string(kSummonTable[i].name), 24).c_str(),
                    static_cast<unsigned long long>(t.coverage.beings[i]));
    std::printf("\nspirits of 魔剣\n");
    for (std::size_t i = 0; i < kSpiritTable.size(); ++i)
        std::printf("  %2zu %s%10llu\n", i + 1, padded(std::string(kSpiritTable[i].name), 24).c_str(),
                    static_cast<unsigned long long>(t.coverage.spirits[i]));
    std::printf("\nplayer data (money and icon stock of each program, against its bookkeeping)\n");
    const std::pair<const char*, std::uint64_t> data[] = {
        {"money stolen (盗む)", t.coverage.moneyStolen},
        {"steals guarded (icon 81)", t.coverage.moneyGuarded},
        {"icons taken back (波動)", t.coverage.iconsReturned},
        {"final saves checked", t.coverage.savesChecked},
    };
    for (const auto& [label, n] : data)
        std::printf("  %s%10llu\n", padded(label, 27).c_str(), static_cast<unsigned long long>(n));
    std::printf("\nends of duel\n");
    for (const auto& [end, n] : t.coverage.ends)
        std::printf("  %s%10llu\n", padded(end, 27).c_str(), static_cast<unsigned long long>(n));
    std::printf("\nduels per second %.0f (%d job%s, messages %s)\n", seconds > 0 ? t.duels / seconds : 0.0, o.jobs,
                o.jobs == 1 ? "" : "s", o.keepLog ? "recorded" : "not recorded");
    std::printf("signature        %016llx\n", static_cast<unsigned long long>(t.signature));
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = parse(argc, argv);
    Catalogue cat;
    std::string error;
    if (!loadCatalogue(o.root, cat, &error)) {
        std::fprintf(stderr, "kolmar-sim: %s\n", error.c_str());
        return 2;
    }
    if (o.room) return room(o, cat);
    if (o.single || o.chat || o.page) return single(o, cat);

    Totals totals;
    std::mutex lock;
    std::atomic<std::uint64_t> next{0};
    const auto start = std::chrono::steady_clock::now();
    auto worker = [&] {
        Totals mine;
        for (;;) {
            const std::uint64_t i = next.fetch_add(1);
            if (i >= o.seeds) break;
            const std::uint64_t seed = o.first + i;
            SimSettings settings;
            settings.keepLog = o.keepLog;
            settings.typos = o.typos;
            settings.checks = o.checks;
            DuelSim sim(cat, seed, settings);
            const bool ok = sim.run();
            ++mine.duels;
            mine.typos += static_cast<std::uint64_t>(sim.typosMade());
            mine.goBacks += static_cast<std::uint64_t>(sim.goBacks());
            mine.lost += sim.lost() ? 1 : 0;
            mine.phases += static_cast<std::uint64_t>(sim.battlePhases());
            // A sum of mixed per-duel hashes: the same whatever the order.
            mine.signature += mixSeed(sim.hash(), seed);
            mine.coverage.merge(sim.coverage());
            if (!ok) {
                ++mine.divergences;
                if (static_cast<int>(mine.reports.size()) < o.reports) mine.reports.emplace_back(seed, sim.report());
            }
        }
        std::lock_guard<std::mutex> g(lock);
        totals.duels += mine.duels;
        totals.phases += mine.phases;
        totals.divergences += mine.divergences;
        totals.signature += mine.signature;
        totals.typos += mine.typos;
        totals.goBacks += mine.goBacks;
        totals.lost += mine.lost;
        totals.coverage.merge(mine.coverage);
        for (auto& r : mine.reports) totals.reports.push_back(std::move(r));
    };
    std::vector<std::thread> threads;
    for (int j = 1; j < o.jobs; ++j) threads.emplace_back(worker);
    worker();
    for (auto& t : threads) t.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::sort(totals.reports.begin(), totals.reports.end());
    for (std::size_t i = 0; i < totals.reports.size() && static_cast<int>(i) < o.reports; ++i)
        std::fputs((totals.reports[i].second + "\n").c_str(), stdout);
    std::printf("kolmar-sim: seeds %llu..%llu\n", static_cast<unsigned long long>(o.first),
                static_cast<unsigned long long>(o.first + o.seeds - 1));
    printTable(totals, seconds, o);
    return totals.divergences == 0 ? 0 : 1;
}
