// The chat log judge over rooms of 1, 100 and 10,000 simulated duels: time
// per duel and the most memory the judging held at once (every allocation
// of this program is counted), with the JSON report written as it would be
// to a file. Memory that stays flat as the duels grow is the point: each
// form's rooms (the common line forms, and each chat app's) report the
// memory a duel adds beyond the first hundred (added_B_per_duel).
//
//   build/bench/replay/bench_replay [--benchmark_filter=ChatJudge/line/]
#include "replay/chat_judge.h"
#include "replay/program.h"
#include "sim/room_log.h"
#include "sim/simulator.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

namespace {

std::atomic<std::size_t> live{0}, peak{0};

void counted(void* p) {
    const std::size_t now = live += malloc_usable_size(p);
    for (std::size_t was = peak; now > was && !peak.compare_exchange_weak(was, now);) {
    }
}
void* allocate(std::size_t n) {
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    counted(p);
    return p;
}
void release(void* p) {
    if (!p) return;
    live -= malloc_usable_size(p);
    std::free(p);
}

}  // namespace

void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }

namespace {

using namespace kolmar;

const Catalogue& catalogue() {
    static const Catalogue cat = [] {
        Catalogue c;
        std::string error;
        if (!replay::loadCatalogue(KOLMAR_RUNTIME_DIR, c, &error)) std::abort();
        return c;
    }();
    return cat;
}

// The posts of the duels of seeds 1..n, played once.
const std::vector<sim::DuelSim::Posts>& played(std::size_t n) {
    static std::vector<sim::DuelSim::Posts> posts;
    for (std::size_t seed = posts.size() + 1; seed <= n; ++seed) {
        sim::DuelSim s(catalogue(), seed);
        s.run();
        posts.push_back(s.posts());
    }
    return posts;
}

// One room's log of `duels` duels from seed 1 on in a form, made once.
const std::string& room(replay::ChatForm form, int duels) {
    static std::map<std::pair<replay::ChatForm, int>, std::string> made;
    std::string& log = made[{form, duels}];
    if (log.empty()) {
        const auto& all = played(static_cast<std::size_t>(duels));
        log = sim::roomLog({all.begin(), all.begin() + duels}, 3, form);
    }
    return log;
}

// The most held by the smallest room of each form, for what a duel adds.
std::map<replay::ChatForm, std::pair<int, std::size_t>> smallest;

void ChatJudge(benchmark::State& state, replay::ChatForm form) {
    const int duels = static_cast<int>(state.range(0));
    const std::string& log = room(form, duels);
    std::size_t written = 0, most = 0;
    for (auto _ : state) {
        peak = live.load();
        const std::size_t before = live;
        written = 0;
        replay::judgeChatLog(catalogue(), log, {}, replay::ChatReport::Json,
                             [&](std::string_view s) { written += s.size(); });
        most = std::max(most, peak - before);
    }
    state.counters["log_MB"] = static_cast<double>(log.size()) / 1e6;
    state.counters["report_MB"] = static_cast<double>(written) / 1e6;
    state.counters["peak_MB"] = static_cast<double>(most) / 1e6;
    // Rooms of 100 duels and more (the first 100 keep their steps).
    if (duels >= 100) {
        auto [at, fresh] = smallest.try_emplace(form, duels, most);
        if (!fresh && duels > at->second.first)
            state.counters["added_B_per_duel"] =
                (static_cast<double>(most) - static_cast<double>(at->second.second)) / (duels - at->second.first);
    }
    // Seconds per duel (the first kDefaultStepDuels keep their steps).
    state.counters["per_duel"] = benchmark::Counter(
        static_cast<double>(duels), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(ChatJudge, lines, replay::ChatForm::Lines)->Arg(1)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(2);
// Each chat app's form of the same rooms.
BENCHMARK_CAPTURE(ChatJudge, line, replay::ChatForm::Line)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(ChatJudge, discord_export, replay::ChatForm::DiscordExport)
    ->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(ChatJudge, discord_copy, replay::ChatForm::DiscordCopy)
    ->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(ChatJudge, weechat, replay::ChatForm::Weechat)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(ChatJudge, hexchat, replay::ChatForm::HexChat)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(ChatJudge, irssi, replay::ChatForm::Irssi)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(ChatJudge, mirc, replay::ChatForm::Mirc)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
