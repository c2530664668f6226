#pragma once
// The player's own random source as a test scripts it: the numbers queued
// first (each brought into 0..n-1), then, once they run out, the lowest
// value, the highest or a seeded sequence, as the fixture chooses.
#include "data/random_source.h"

#include <cstdint>
#include <deque>

namespace kolmar::test {

class ScriptedRandom final : public RandomSource {
public:
    enum class Then { Lowest, Highest, Seeded };
    explicit ScriptedRandom(Then then = Then::Lowest, std::uint64_t seed = 1) : then_(then), rest_(seed) {}

    int below(int n) override {
        ++draws;
        if (n < 1) return 0;
        if (!queue.empty()) {
            const int v = queue.front();
            queue.pop_front();
            return ((v % n) + n) % n;
        }
        switch (then_) {
            case Then::Lowest: return 0;
            case Then::Highest: return n - 1;
            case Then::Seeded: break;
        }
        return rest_.below(n);
    }

    // Rewinds the seeded sequence (not the queue, which a test fills as it goes).
    RandomMark mark() const override { return {rest_.mark().state, static_cast<std::uint64_t>(draws)}; }
    void rewind(const RandomMark& m) override {
        rest_.rewind(m);
        draws = static_cast<int>(m.drawn);
    }

    std::deque<int> queue;
    int draws = 0;  // every call, queued or not

private:
    Then then_;
    SeededRandom rest_;
};

}  // namespace kolmar::test
