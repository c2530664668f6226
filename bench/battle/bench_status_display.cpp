// The 50-ms refresh of the duel window's labels and the spectator text, on a
// duel in full swing, over the in-memory view. The window's own share (Qt
// label updates and repaints) is measured by tools/duelidle.
#include "bench/battle/bench_duel.h"
#include "duel/present/options.h"
#include "duel/present/status_display.h"

#include <benchmark/benchmark.h>

namespace {

using namespace kolmar;

// A duel in full swing: statuses, icons on both sides, a mode, a marker.
struct BenchDuel : bench::BenchDuel {
    BenchDuel() : bench::BenchDuel(10) {
        for (int k = 1; k <= 6; ++k) {
            d.unit(k).badStatus = k % 3;
            d.unit(k).goodStatus = k % 4;
        }
        my.icon_equip1 = 47;
        my.icon_equip2 = 69;
        d.st.opponentIcons = {77, 92};
        d.st.phase = phase::kChooseActor;
        d.st.turn = 4;
        d.st.mode = 7;
        d.track = 3;
        view.setVisible(Control::mark_l2, true);
    }
};

void BM_RefreshStatusDisplay(benchmark::State& state) {
    BenchDuel b;
    for (auto _ : state) {
        refreshStatusDisplay(b.d);
        benchmark::ClobberMemory();
    }
    // Percent of one core at 20 refreshes a second: 100 x 20 x seconds per refresh.
    state.counters["pct_core_at_20Hz"] = benchmark::Counter(
        static_cast<double>(state.iterations()) / 2000.0,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RefreshStatusDisplay);

void BM_SpectatorText(benchmark::State& state) {
    BenchDuel b;
    refreshStatusDisplay(b.d);
    for (auto _ : state) {
        SpectatorText(b.d);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SpectatorText);

}  // namespace
