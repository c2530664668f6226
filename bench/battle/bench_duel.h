#pragma once
// A duel over the in-memory stand-ins for the battle benchmarks: six named
// units of no status, the own source seeded, the messages not kept.
#include "data/catalogue.h"
#include "data/player_data.h"
#include "data/random_source.h"
#include "duel/battle/duel.h"

namespace kolmar::bench {

struct BenchDuel {
    tmy my;
    Catalogue cat;
    SilentSoundService sound;
    RecordingMessagePane pane;
    RecordingDuelView view;
    SeededRandom random{7};
    RecordingDuelHost host;
    Duel d{DuelServices{&my, &cat, &sound, &pane, &view, &random, &host}};

    // Unit k gets hp base + k, mp k, element k mod 5.
    explicit BenchDuel(int hpBase) {
        cat.installBuiltins();
        const char* names[] = {"", "訓練生", "挌闘家", "ｶｶｯﾃｺﾝｶｲ", "ガーディアン", "ﾈｸﾛﾏﾝｻｰ", "ゴート兵"};
        for (int k = 1; k <= 6; ++k) {
            tchar& u = d.unit(k);
            u.name = names[k];
            u.hp = hpBase + k;
            u.mp = k;
            u.element = k % 5;
        }
    }
};

}  // namespace kolmar::bench
