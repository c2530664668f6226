#pragma once
// One complete program of a duel without a window, as the tools run it: the
// player's data, the recording stand-ins for the sound, the message pane, the
// duel window and the main window, its own random source, and the duel.
#include "data/catalogue.h"
#include "data/player_data.h"
#include "data/random_source.h"
#include "duel/battle/duel.h"
#include "duel/battle/duel_host.h"
#include "duel/battle/duel_view.h"
#include "duel/battle/message_pane.h"
#include "sound/sound_service.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kolmar::replay {

// The recording window; `onVisible` sees every control shown or hidden.
class ToolView final : public RecordingDuelView {
public:
    void setVisible(Control c, bool visible) override {
        RecordingDuelView::setVisible(c, visible);
        if (onVisible) onVisible(c, visible);
    }
    std::function<void(Control, bool)> onVisible;
};

// The player's own random source; answers queued with force() come first
// (the replay uses them to stand in for draws it cannot know).
class ToolRandom final : public RandomSource {
public:
    explicit ToolRandom(std::uint64_t seed) : seeded_(seed) {}
    int below(int n) override {
        if (next_ < forced_.size()) {
            const int v = forced_[next_++];
            return n < 1 ? 0 : ((v % n) + n) % n;
        }
        return seeded_.below(n);
    }
    void force(int v) { forced_.push_back(v); }
    void clearForced() {
        forced_.clear();
        next_ = 0;
    }
    RandomMark mark() const override { return {seeded_.mark().state, next_}; }
    void rewind(const RandomMark& m) override {
        seeded_.rewind(m);
        next_ = std::min<std::size_t>(m.drawn, forced_.size());
    }

private:
    SeededRandom seeded_;
    std::vector<int> forced_;
    std::size_t next_ = 0;  // the first answer of forced_ not yet drawn
};

struct Program {
    Program(const Catalogue& cat, std::uint64_t seed);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    tmy my;
    const Catalogue& cat;
    RecordingSoundService sound;
    RecordingMessagePane pane;
    ToolView view;
    ToolRandom random;
    RecordingDuelHost host;
    Duel duel;
};

// Where the running tool finds dat/ and cg/: beside it, or in an installed
// game's share folder.
std::filesystem::path programFolder();

// Reads dat/card.dat and dat/icon.dat under root and installs the built-in
// entries, as the game does at start-up. False with a message on failure.
bool loadCatalogue(const std::filesystem::path& root, Catalogue& cat, std::string* error);

// splitmix64's finaliser: a seed and a stream number give an independent seed.
std::uint64_t mixSeed(std::uint64_t seed, std::uint64_t stream);

}  // namespace kolmar::replay
