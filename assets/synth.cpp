#include "synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kolmar::assetgen {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDt = 1.0 / kSampleRate;

std::size_t samplesFor(double seconds) {
    return seconds <= 0 ? 0 : static_cast<std::size_t>(std::lround(seconds * kSampleRate));
}

// Band-limited step correction; keeps saw and square edges from aliasing.
double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Every generated layer ends with a short fade, so that a layer cut off at
// its length does not click in the middle of the finished sound.
void fadeTail(Buffer& b, double seconds = 0.006) {
    const std::size_t n = b.s.size();
    const std::size_t f = std::min(n, samplesFor(seconds));
    for (std::size_t i = 0; i < f; ++i) b.s[n - 1 - i] *= static_cast<float>(static_cast<double>(i) / f);
}

void putLE(std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

Buffer::Buffer(double seconds) : s(samplesFor(seconds), 0.0f) {}

void Buffer::mix(const Buffer& o, double at, double g) {
    const std::size_t start = samplesFor(at);
    if (s.size() < start + o.s.size()) s.resize(start + o.s.size(), 0.0f);
    for (std::size_t i = 0; i < o.s.size(); ++i) s[start + i] += static_cast<float>(o.s[i] * g);
}

double midiFreq(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

Buffer tone(double seconds, Wave w, const Curve& freq, const Curve& amp, double pulseWidth) {
    Buffer b(seconds);
    double phase = 0.0;
    double triState = 0.0;
    for (std::size_t i = 0; i < b.s.size(); ++i) {
        const double t = static_cast<double>(i) * kDt;
        const double f = std::clamp(freq(t), 1.0, kSampleRate * 0.45);
        const double dt = f * kDt;
        double v = 0.0;
        switch (w) {
            case Wave::Sine:
                v = std::sin(2.0 * kPi * phase);
                break;
            case Wave::Saw:
                v = 2.0 * phase - 1.0 - polyBlep(phase, dt);
                break;
            case Wave::Square:
            case Wave::Pulse: {
                const double pw = w == Wave::Square ? 0.5 : pulseWidth;
                v = phase < pw ? 1.0 : -1.0;
                v += polyBlep(phase, dt);
                v -= polyBlep(std::fmod(phase + 1.0 - pw, 1.0), dt);
                break;
            }
            case Wave::Triangle: {
                // Integrated band-limited square.
                double sq = phase < 0.5 ? 1.0 : -1.0;
                sq += polyBlep(phase, dt);
                sq -= polyBlep(std::fmod(phase + 0.5, 1.0), dt);
                triState = dt * sq + (1.0 - dt) * triState;
                v = triState * 4.0;
                break;
            }
        }
        b.s[i] = static_cast<float>(v * amp(t));
        phase += dt;
        if (phase >= 1.0) phase -= 1.0;
    }
    fadeTail(b);
    return b;
}

Buffer noise(double seconds, const Curve& amp, std::uint32_t seed) {
    Buffer b(seconds);
    Rng r(seed);
    for (std::size_t i = 0; i < b.s.size(); ++i) {
        const double t = static_cast<double>(i) * kDt;
        b.s[i] = static_cast<float>((r.uniform() * 2.0 - 1.0) * amp(t));
    }
    fadeTail(b);
    return b;
}

Buffer fm(double seconds, const Curve& freq, double ratio, const Curve& index, const Curve& amp) {
    Buffer b(seconds);
    double pc = 0.0, pm = 0.0;
    for (std::size_t i = 0; i < b.s.size(); ++i) {
        const double t = static_cast<double>(i) * kDt;
        const double f = freq(t);
        const double m = std::sin(2.0 * kPi * pm);
        b.s[i] = static_cast<float>(std::sin(2.0 * kPi * pc + index(t) * m) * amp(t));
        pc += f * kDt;
        pm += f * ratio * kDt;
        pc -= std::floor(pc);
        pm -= std::floor(pm);
    }
    fadeTail(b);
    return b;
}

Buffer pluck(double freq, double seconds, double brightness, std::uint32_t seed) {
    Buffer b(seconds);
    const std::size_t n = std::max<std::size_t>(2, samplesFor(1.0 / freq));
    std::vector<double> line(n);
    Rng r(seed);
    for (double& v : line) v = r.uniform() * 2.0 - 1.0;
    // Pre-soften the burst so low brightness is a mellow harp, not a click.
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 1; i < n; ++i) line[i] = 0.5 * (line[i] + line[i - 1]);
    const double damp = 0.990 + 0.0095 * std::clamp(brightness, 0.0, 1.0);
    std::size_t pos = 0;
    for (std::size_t i = 0; i < b.s.size(); ++i) {
        const std::size_t next = (pos + 1) % n;
        const double out = line[pos];
        line[pos] = damp * 0.5 * (line[pos] + line[next]);
        pos = next;
        b.s[i] = static_cast<float>(out);
    }
    fadeTail(b);
    return b;
}

Buffer metal(double seconds, double freq, const std::vector<double>& ratios, double tau,
             double attack) {
    Buffer b(seconds);
    for (std::size_t k = 0; k < ratios.size(); ++k) {
        const double f = freq * ratios[k];
        if (f >= kSampleRate * 0.45) continue;
        // Higher partials die sooner, as in a struck bar or blade.
        const double tk = tau / (1.0 + 0.6 * static_cast<double>(k));
        const double a = 1.0 / (1.0 + 0.5 * static_cast<double>(k));
        b.mix(tone(seconds, Wave::Sine, constant(f), decay(tk, attack)), 0.0, a);
    }
    return b;
}

void filter(Buffer& b, Filter kind, const Curve& cutoff, double q) {
    const double k = 1.0 / std::max(q, 0.05);
    double ic1 = 0.0, ic2 = 0.0;
    for (std::size_t i = 0; i < b.s.size(); ++i) {
        const double t = static_cast<double>(i) * kDt;
        const double fc = std::clamp(cutoff(t), 10.0, kSampleRate * 0.45);
        const double g = std::tan(kPi * fc / kSampleRate);
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double a2 = g * a1;
        const double a3 = g * a2;
        const double x = b.s[i];
        const double v3 = x - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        double y = v2;
        if (kind == Filter::HighPass) y = x - k * v1 - v2;
        if (kind == Filter::BandPass) y = k * v1;
        b.s[i] = static_cast<float>(y);
    }
}

void drive(Buffer& b, double amount) {
    const double norm = std::tanh(amount);
    for (float& v : b.s) v = static_cast<float>(std::tanh(v * amount) / norm);
}

void gain(Buffer& b, const Curve& g) {
    for (std::size_t i = 0; i < b.s.size(); ++i)
        b.s[i] = static_cast<float>(b.s[i] * g(static_cast<double>(i) * kDt));
}

void reverse(Buffer& b) { std::reverse(b.s.begin(), b.s.end()); }

void echo(Buffer& b, double delay, double feedback, int repeats) {
    const std::size_t d = samplesFor(delay);
    if (d == 0) return;
    const std::size_t orig = b.s.size();
    b.s.resize(orig + d * static_cast<std::size_t>(repeats), 0.0f);
    for (std::size_t i = d; i < b.s.size(); ++i) b.s[i] += static_cast<float>(b.s[i - d] * feedback);
}

Curve constant(double v) {
    return [v](double) { return v; };
}

Curve expGlide(double from, double to, double seconds) {
    return [=](double t) {
        if (t >= seconds) return to;
        return from * std::pow(to / from, t / seconds);
    };
}

Curve linGlide(double from, double to, double seconds) {
    return [=](double t) {
        if (t >= seconds) return to;
        return from + (to - from) * t / seconds;
    };
}

Curve decay(double tau, double attack) {
    return [=](double t) {
        if (t < attack) return t / attack;
        return std::exp(-(t - attack) / tau);
    };
}

Curve adsr(double a, double d, double s, double r, double length) {
    return [=](double t) {
        double v;
        if (t < a) v = t / a;
        else if (t < a + d) v = 1.0 - (1.0 - s) * (t - a) / d;
        else v = s;
        const double relStart = length - r;
        if (t > relStart) v *= std::max(0.0, 1.0 - (t - relStart) / r);
        return v;
    };
}

Curve vibrato(Curve base, double rate, double depth) {
    return [base = std::move(base), rate, depth](double t) {
        return base(t) * (1.0 + depth * std::sin(2.0 * kPi * rate * t));
    };
}

void finish(Buffer& b, double peak, double fadeIn, double fadeOut) {
    if (b.s.empty()) return;
    // DC blocker: a sub-audible high pass.
    double xPrev = 0.0, yPrev = 0.0;
    const double rc = 1.0 / (2.0 * kPi * 20.0);
    const double alpha = rc / (rc + kDt);
    for (float& v : b.s) {
        const double y = alpha * (yPrev + v - xPrev);
        xPrev = v;
        yPrev = y;
        v = static_cast<float>(y);
    }
    double mx = 0.0;
    for (float v : b.s) mx = std::max(mx, static_cast<double>(std::fabs(v)));
    // Trim the tail that is 70 dB under the peak: the file ends with the sound.
    std::size_t end = b.s.size();
    while (end > 0 && std::fabs(b.s[end - 1]) < mx * 3e-4) --end;
    b.s.resize(std::max<std::size_t>(end, samplesFor(fadeIn + fadeOut)));
    const double g = mx > 0.0 ? peak / mx : 0.0;
    const std::size_t n = b.s.size();
    const std::size_t fi = std::max<std::size_t>(1, samplesFor(fadeIn));
    const std::size_t fo = std::max<std::size_t>(1, samplesFor(fadeOut));
    for (std::size_t i = 0; i < n; ++i) {
        double e = 1.0;
        if (i < fi) e = std::min(e, static_cast<double>(i) / static_cast<double>(fi));
        if (n - 1 - i < fo) e = std::min(e, static_cast<double>(n - 1 - i) / static_cast<double>(fo));
        b.s[i] = static_cast<float>(b.s[i] * g * e);
    }
}

std::string wavBytes(const Buffer& b) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(b.s.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    putLE(out, 36 + dataBytes, 4);
    out += "WAVE";
    out += "fmt ";
    putLE(out, 16, 4);
    putLE(out, 1, 2);  // PCM
    putLE(out, 1, 2);  // mono
    putLE(out, kSampleRate, 4);
    putLE(out, kSampleRate * 2, 4);
    putLE(out, 2, 2);
    putLE(out, 16, 2);
    out += "data";
    putLE(out, dataBytes, 4);
    for (float v : b.s) {
        const double c = std::clamp(static_cast<double>(v), -1.0, 1.0);
        const auto s = static_cast<std::int16_t>(std::lround(c * 32767.0));
        putLE(out, static_cast<std::uint16_t>(s), 2);
    }
    return out;
}

}  // namespace kolmar::assetgen
