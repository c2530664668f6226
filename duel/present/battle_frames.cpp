#include "duel/present/battle_frames.h"

namespace kolmar {
namespace {

struct SparkColours {
    std::uint32_t slow[2];  // speed 1
    std::uint32_t fast[2];  // speed 2
};

const SparkColours& coloursOf(Animation a) {
    static const SparkColours summon{{0x00FF80, 0x01DCAB}, {0x01A580, 0x007B78}};
    static const SparkColours sparkle{{0x00FFFF, 0x00ECFF}, {0x0080FF, 0x007B78}};
    return a == Animation::Summon ? summon : sparkle;
}

}  // namespace

BattleFrames::BattleFrames(Animation kind, bool opponent, bool picture, std::uint32_t seed)
    : kind_(kind), opponent_(opponent), picture_(picture), state_(seed ? seed : 0x9E3779B9u) {
    const int left = opponent_ ? 170 : 0;
    for (int i = 0; i < kSparks; ++i) {
        const int x = left + random(170);
        const int y = kHeight + random(100);
        sparks_.push_back({x, y, 1 + random(2)});
    }
}

int BattleFrames::random(int n) {
    // xorshift32: only the look of the sparks depends on it.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<int>(state_ % static_cast<std::uint32_t>(n));
}

FrameStep BattleFrames::next() {
    FrameStep s;
    const int k = step_++;
    const bool summon = kind_ == Animation::Summon;
    if (k >= kFrames) {
        // A 4-pixel strip of the area as it was, 8k rows from the top and as
        // far from the bottom.
        const int w = k - kFrames;
        for (int top : {8 * w, kHeight - 8 * w - 4}) {
            if (top + 4 <= 0 || top >= kHeight) continue;
            s.wipe.push_back({0, top, kWidth, 4, 0});
        }
        return s;
    }
    if (summon && picture_) {
        // Rises 19, 18, ... 1, 0 pixels a frame, then drifts by 0 or 1.
        top_ -= k < 20 ? 19 - k : random(2);
        const int grow = k / 2;
        const int left = opponent_ ? 183 : 17;
        s.picture = {left - grow, top_ - grow, 128 + 2 * grow, 128 + 2 * grow, 0};
    }
    const SparkColours& colours = coloursOf(kind_);
    for (Spark& p : sparks_) {
        p.y -= 16 * p.speed;
        const int w = summon ? 3 * p.speed + 1 : 2;
        const int h = summon ? 8 * p.speed : 16 * p.speed;
        const int pick = random(2);
        if (p.y + h <= 0) continue;  // gone above the area
        s.sparks.push_back({p.x - 1, p.y, w, h, p.speed == 1 ? colours.slow[pick] : colours.fast[pick]});
    }
    return s;
}

}  // namespace kolmar
