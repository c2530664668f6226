// What the check and the way one battle back cost: the digest and check
// made at every battle phase and every received number, the backup taken
// before each received number, and going back.
#include "data/catalogue.h"
#include "data/player_data.h"
#include "data/random_source.h"
#include "duel/battle/battle_check.h"
#include "duel/battle/battle_phase.h"
#include "duel/battle/duel.h"
#include "duel/battle/go_back.h"
#include "duel/battle/turn_cycle.h"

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
        pane.keepLog = false;
        const char* names[] = {"", "訓練生", "挌闘家", "ｶｶｯﾃｺﾝｶｲ", "ガーディアン", "ﾈｸﾛﾏﾝｻｰ", "ゴート兵"};
        for (int k = 1; k <= 6; ++k) {
            tchar& u = d.unit(k);
            u.name = names[k];
            u.hp = 30 + k;
            u.mp = k;
            u.element = k % 5;
        }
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
