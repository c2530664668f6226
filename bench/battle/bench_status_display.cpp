// The 50-ms refresh of the duel window's labels and the spectator text, on a
// duel in full swing, over the in-memory view. The window's own share (Qt
// label updates and repaints) is measured by tools/duelidle.
#include "data/catalogue.h"
#include "data/player_data.h"
#include "data/random_source.h"
#include "duel/battle/duel.h"
#include "duel/present/options.h"
#include "duel/present/status_display.h"

#include <benchmark/benchmark.h>

namespace {

using namespace kolmar;

struct BenchDuel {
    tmy my;
    Catalogue cat;
    SilentSoundService sound;
    RecordingMessagePane pane;
    RecordingDuelView view;
    SeededRandom random{7};
    RecordingDuelHost host;
    Duel d{DuelServices{&my, &cat, &sound, &pane, &view, &random, &host}};

    BenchDuel() {
        cat.installBuiltins();
        const char* names[] = {"", "訓練生", "挌闘家", "ｶｶｯﾃｺﾝｶｲ", "ガーディアン", "ﾈｸﾛﾏﾝｻｰ", "ゴート兵"};
        for (int k = 1; k <= 6; ++k) {
            tchar& u = d.unit(k);
            u.name = names[k];
            u.hp = 10 + k;
            u.mp = k;
            u.element = k % 5;
            u.badStatus = k % 3;
            u.goodStatus = k % 4;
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
