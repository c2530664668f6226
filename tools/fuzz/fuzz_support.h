#pragma once
// What the fuzz targets share: a check that aborts (so libFuzzer keeps the
// input), the shipped catalogue, and a duel over the recording stand-ins.
#include "data/catalogue.h"
#include "data/player_data.h"
#include "data/random_source.h"
#include "data/text_file.h"
#include "duel/battle/duel.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace kolmar::fuzz {

#define FUZZ_CHECK(cond)                                                          \
    do {                                                                          \
        if (!(cond)) {                                                            \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, \
                         #cond);                                                  \
            std::abort();                                                         \
        }                                                                         \
    } while (0)

inline std::string bytesOf(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// The catalogue as the game installs it from the shipped seed files.
inline const Catalogue& shippedCatalogue() {
    static const Catalogue cat = [] {
        Catalogue c;
        const std::string dir = std::string(KOLMAR_FUZZ_DIR) + "/corpus/";
        auto cards = readWholeFile(dir + "card_dat/shipped_card.dat", nullptr);
        auto icons = readWholeFile(dir + "icon_dat/shipped_icon.dat", nullptr);
        if (!cards || !icons || !ParseCardDat(*cards, c, nullptr) || !ParseIconDat(*icons, c, nullptr)) {
            std::fprintf(stderr, "cannot read the shipped catalogue under %s\n", dir.c_str());
            std::abort();
        }
        c.installBuiltins();
        return c;
    }();
    return cat;
}

// The player's own random source, seeded from the input so that a crash
// replays exactly.
inline std::uint64_t seedOf(const std::uint8_t* data, std::size_t size) {
    std::uint64_t h = 1469598103934665603ULL;
    for (std::size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 1099511628211ULL;
    return h;
}

// A duel with nothing attached: every message, sound and control is kept in
// memory and no wait ever waits.
struct DuelRig {
    tmy my;
    const Catalogue& cat;
    RecordingSoundService sound;
    RecordingMessagePane pane;
    RecordingDuelView view;
    SeededRandom random;
    RecordingDuelHost host;
    Duel d;

    DuelRig(const Catalogue& c, std::uint64_t seed)
        : cat(c), random(seed),
          d(DuelServices{&my, &cat, &sound, &pane, &view, &random, &host}) {
        pane.keepLog = false;
    }
};

}  // namespace kolmar::fuzz
