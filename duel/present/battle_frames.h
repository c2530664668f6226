#pragma once
// The summon and the sparkle, step by step: what each step draws over the
// battle area (the two unit boxes) and how long it stands. The desktop and
// the page draw these steps; they change nothing of the duel, and their
// random numbers are their own.
#include "duel/battle/duel_view.h"

#include <cstdint>
#include <vector>

namespace kolmar {

struct FrameShape {
    int x, y, w, h;
    std::uint32_t rgb;  // 0xRRGGBB; the picture's is unused
};

struct FrameStep {
    // Frames 0..kFrames-1: the area as it was under last step's shapes, then
    // the picture (w == 0: none) and the sparks (ellipses) drawn.
    FrameShape picture{};
    std::vector<FrameShape> sparks;
    // The summon's wipe afterwards: these strips of the area as it was.
    std::vector<FrameShape> wipe;
};

class BattleFrames {
public:
    static constexpr int kWidth = 337, kHeight = 285;
    static constexpr int kFrames = 41;
    static constexpr int kSparks = 70;
    static constexpr int kWipeSteps = 49;  // the summon's only
    // Milliseconds between frames.
    static constexpr int frameMs(Animation a) { return a == Animation::Summon ? 10 : 5; }
    // The wipe has no pause of its own; this keeps it visible but brisk.
    static constexpr int kWipeMs = 2;

    // opponent: the opponent's side acts, its half of the area.
    BattleFrames(Animation kind, bool opponent, bool picture, std::uint32_t seed);
    int stepCount() const { return kind_ == Animation::Summon ? kFrames + kWipeSteps : kFrames; }
    // The pause after step k.
    int stepMs(int k) const { return k + 1 >= kFrames && kind_ == Animation::Summon ? kWipeMs : frameMs(kind_); }
    // The steps in order, each once.
    FrameStep next();

private:
    int random(int n);
    struct Spark {
        int x, y, speed;
    };
    Animation kind_;
    bool opponent_;
    bool picture_;
    std::uint32_t state_;
    std::vector<Spark> sparks_;
    int step_ = 0;
    int top_ = kHeight;  // of the picture before it grows
};

}  // namespace kolmar
