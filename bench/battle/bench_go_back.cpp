// What the check and the way one battle back cost: the digest and check
// made at every battle phase and every received number, the backup taken
// before each received number, and going back.
#include "bench/battle/bench_duel.h"
#include "duel/battle/battle_check.h"
#include "duel/battle/battle_phase.h"
#include "duel/battle/duel.h"
#include "duel/battle/go_back.h"
#include "duel/battle/turn_cycle.h"

#include <benchmark/benchmark.h>

namespace {

using namespace kolmar;

// The opponent's turn 2 of a duel, waiting for its number.
struct BenchDuel : bench::BenchDuel {
    BenchDuel() : bench::BenchDuel(30) {
        pane.keepLog = false;
        my.icon_equip1 = 47;
        d.st.opponentIcons = {77, 92};
        d.st.turn = 1;
        d.st.mode = 7;
        StartOpponentTurn(d);
    }
};

void BM_DigestAndCheck(benchmark::State& state) {
    BenchDuel b;
    for (auto _ : state) {
        b.d.checkBase = checkBaseOfBattle(b.d);
        benchmark::DoNotOptimize(battleCheck(b.d.checkBase));
    }
}
BENCHMARK(BM_DigestAndCheck);

void BM_BackupBeforeAReceivedNumber(benchmark::State& state) {
    BenchDuel b;
    for (auto _ : state) benchmark::DoNotOptimize(backupOf(b.d));
}
BENCHMARK(BM_BackupBeforeAReceivedNumber);

// A received battle phase as the window runs it (the pane does not wait),
// with its backup, then the way back to before it.
void BM_ReceivedBattleAndGoingBack(benchmark::State& state) {
    BenchDuel b;
    for (auto _ : state) {
        b.view.setText(Control::battle_num_l, "14100");
        ba_bClick(b.d);
        goBackClick(b.d);
    }
    if (b.d.st.turn != 2) state.SkipWithError("the duel did not go back");
}
BENCHMARK(BM_ReceivedBattleAndGoingBack);

// The same battle phase without going back, for comparison.
void BM_ReceivedBattleAlone(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        BenchDuel b;
        b.view.setText(Control::battle_num_l, "14100");
        state.ResumeTiming();
        ba_bClick(b.d);
    }
}
BENCHMARK(BM_ReceivedBattleAlone);

}  // namespace
