#pragma once
// The player's own random source: party draw, offered skills, rewards, the
// shop. Handed in as an object so tests can fix its seed; nothing that
// decides a duel may draw from it.
#include <cstdint>

namespace kolmar {

// Where a source's sequence stands.
struct RandomMark {
    std::uint64_t state = 0;
    std::uint64_t drawn = 0;
};

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Uniform integer in 0..n-1 (0 when n < 1).
    virtual int below(int n) = 0;
    // A duel gone one battle back rewinds its player's source to the mark
    // taken then, so it draws again what it drew the first time (a source
    // that cannot rewind keeps drawing on).
    virtual RandomMark mark() const { return {}; }
    virtual void rewind(const RandomMark&) {}
};

// splitmix64: small, fast, and the same sequence on every platform.
class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(std::uint64_t seed) : state_(seed) {}
    int below(int n) override {
        if (n < 1) return 0;
        // Rejection keeps the draw exactly uniform.
        const std::uint64_t bound = static_cast<std::uint64_t>(n);
        const std::uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
        std::uint64_t x;
        do {
            x = next();
        } while (x >= limit);
        return static_cast<int>(x % bound);
    }
    RandomMark mark() const override { return {state_, 0}; }
    void rewind(const RandomMark& m) override { state_ = m.state; }
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

private:
    std::uint64_t state_;
};

}  // namespace kolmar
