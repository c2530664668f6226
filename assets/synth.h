#pragma once
// A small synthesiser for the sound effects: oscillators, noise, filters and
// envelopes over mono float buffers, and the 16-bit PCM wave file form.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kolmar::assetgen {

inline constexpr int kSampleRate = 44100;

// Deterministic generator (xorshift): a fixed seed gives the same file on
// every run, which keeps the build reproducible.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : s_(seed * 2654435761u + 0x9E3779B9u) {
        if (s_ == 0) s_ = 1;
    }
    std::uint32_t next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return s_;
    }
    double uniform() { return next() / 4294967296.0; }  // [0, 1)
    double range(double a, double b) { return a + (b - a) * uniform(); }
    int below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
    bool chance(double p) { return uniform() < p; }

private:
    std::uint32_t s_;
};

// A value over time, t in seconds from the start of the sound.
using Curve = std::function<double(double)>;

struct Buffer {
    std::vector<float> s;
    Buffer() = default;
    explicit Buffer(double seconds);
    double seconds() const { return static_cast<double>(s.size()) / kSampleRate; }
    // Adds o into this buffer from time `at` on, growing it where needed.
    void mix(const Buffer& o, double at, double gain = 1.0);
};

enum class Wave { Sine, Triangle, Saw, Square, Pulse };

double midiFreq(double note);

Buffer tone(double seconds, Wave w, const Curve& freq, const Curve& amp, double pulseWidth = 0.5);
Buffer noise(double seconds, const Curve& amp, std::uint32_t seed);
// Two-operator FM: modulator at ratio x carrier, modulation index over time.
Buffer fm(double seconds, const Curve& freq, double ratio, const Curve& index, const Curve& amp);
// Plucked string (Karplus-Strong); brightness 0..1 sets the damping.
Buffer pluck(double freq, double seconds, double brightness, std::uint32_t seed);
// Inharmonic metal: partials at freq x ratios, each decaying on its own.
Buffer metal(double seconds, double freq, const std::vector<double>& ratios, double tau,
             double attack = 0.001);

enum class Filter { LowPass, HighPass, BandPass };
void filter(Buffer& b, Filter kind, const Curve& cutoff, double q = 0.707);
void drive(Buffer& b, double amount);  // soft saturation
void gain(Buffer& b, const Curve& g);
void reverse(Buffer& b);
// A few feedback echoes, for space without a reverb.
void echo(Buffer& b, double delay, double feedback, int repeats);

Curve constant(double v);
Curve expGlide(double from, double to, double seconds);  // then holds `to`
Curve linGlide(double from, double to, double seconds);
Curve decay(double tau, double attack = 0.002);  // linear rise, then e^(-t/tau)
Curve adsr(double a, double d, double s, double r, double length);
Curve vibrato(Curve base, double rate, double depth);  // depth relative to base

// Ends a sound: removes DC, scales the peak to `peak` (of full scale) and
// fades both ends to silence so that neither end clicks.
void finish(Buffer& b, double peak, double fadeIn = 0.002, double fadeOut = 0.012);

// 16-bit PCM mono wave file.
std::string wavBytes(const Buffer& b);

}  // namespace kolmar::assetgen
