#include "sounds.h"

#include "synth.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <utility>
#include <vector>

namespace kolmar::assetgen {

namespace {

using B = Buffer;
constexpr double kPi = std::numbers::pi;

// Piecewise-linear curve through (time, value) points; holds both ends.
Curve path(std::vector<std::pair<double, double>> pts) {
    return [pts = std::move(pts)](double t) {
        if (t <= pts.front().first) return pts.front().second;
        for (std::size_t i = 1; i < pts.size(); ++i) {
            if (t <= pts[i].first) {
                const auto& [t0, v0] = pts[i - 1];
                const auto& [t1, v1] = pts[i];
                return v0 + (v1 - v0) * (t - t0) / (t1 - t0);
            }
        }
        return pts.back().second;
    };
}

Curve times(Curve a, Curve b) {
    return [a = std::move(a), b = std::move(b)](double t) { return a(t) * b(t); };
}

// Amplitude wobble between 1 - depth and 1.
Curve tremolo(Curve base, double rate, double depth) {
    return [base = std::move(base), rate, depth](double t) {
        return base(t) * (1.0 - depth * (0.5 + 0.5 * std::sin(2.0 * kPi * rate * t)));
    };
}

B sine(double sec, double f, const Curve& amp) { return tone(sec, Wave::Sine, constant(f), amp); }

B bell(double f, double sec, double tau, double index = 2.5, double ratio = 3.5) {
    return fm(sec, constant(f), ratio, [=](double t) { return index * std::exp(-t / (tau * 0.5)); },
              decay(tau, 0.002));
}

B marimba(double f, double sec) {
    B b = sine(sec, f, decay(0.14, 0.002));
    b.mix(sine(sec, f * 3.93, decay(0.035, 0.001)), 0, 0.35);
    b.mix(sine(sec, f * 10.7, decay(0.008, 0.0005)), 0, 0.08);
    return b;
}

B chip(double f, double sec, Wave w = Wave::Square) {
    B b = tone(sec, w, constant(f), adsr(0.003, 0.06, 0.6, 0.03, sec), 0.25);
    filter(b, Filter::LowPass, constant(6000));
    return b;
}

// Saw pair through a lowpass that opens at the attack: a soft brass voice.
B brass(double f, double sec) {
    auto pitch = [f](double t) {
        const double v = t > 0.18 ? 0.006 * std::min(1.0, (t - 0.18) / 0.2) : 0.0;
        return f * (1.0 + v * std::sin(2.0 * kPi * 5.5 * t));
    };
    const Curve env = adsr(0.025, 0.12, 0.75, 0.07, sec);
    B b = tone(sec, Wave::Saw, pitch, env);
    b.mix(tone(sec, Wave::Saw, [pitch](double t) { return pitch(t) * 1.004; }, env), 0, 0.7);
    filter(b, Filter::LowPass, [f](double t) {
        return f * (1.5 + 5.0 * std::min(1.0, t / 0.04) * (0.55 + 0.45 * std::exp(-t / 0.15)));
    });
    return b;
}

struct Formant {
    Curve freq;
    double gain;
};

// A voiced sound: a saw (plus breath) shaped by band-pass formants.
B formantVoice(double sec, const Curve& pitch, const std::vector<Formant>& formants, const Curve& amp,
               double breath, std::uint32_t seed, double q = 5.0) {
    B src = tone(sec, Wave::Saw, pitch, amp);
    if (breath > 0) src.mix(noise(sec, times(amp, constant(breath)), seed), 0);
    B out(sec);
    for (const Formant& f : formants) {
        B band = src;
        filter(band, Filter::BandPass, f.freq, q);
        out.mix(band, 0, f.gain);
    }
    return out;
}

struct Note {
    double midi;
    double at;
    double len;
    double vel = 1.0;
};

template <typename Instr>
B play(const std::vector<Note>& notes, Instr instr) {
    B out;
    for (const Note& n : notes) out.mix(instr(midiFreq(n.midi), n.len), n.at, n.vel);
    return out;
}

// Short glassy sparkles scattered over [from, to).
B sparkles(int count, double from, double to, double lo, double hi, std::uint32_t seed) {
    Rng r(seed);
    B out;
    for (int i = 0; i < count; ++i) {
        const double at = r.range(from, to);
        const double f = r.range(lo, hi);
        out.mix(sine(0.12, f, decay(0.03, 0.001)), at, r.range(0.3, 1.0));
    }
    return out;
}

B noiseBand(double sec, const Curve& amp, Filter kind, const Curve& cutoff, double q,
            std::uint32_t seed) {
    B b = noise(sec, amp, seed);
    filter(b, kind, cutoff, q);
    return b;
}

// ---- interface sounds -----------------------------------------------------

B sClick() {  // 1.wav: confirm, message advance
    B b = sine(0.07, 1568, decay(0.018, 0.001));
    b.mix(tone(0.07, Wave::Triangle, constant(3136), decay(0.008, 0.001)), 0, 0.2);
    finish(b, 0.42, 0.001, 0.005);
    return b;
}

B sQuestion() {  // 2.wav: a question is asked
    auto voice = [](double f, double len) {
        B b = tone(len, Wave::Triangle, constant(f), decay(len * 0.45, 0.002));
        b.mix(sine(len, f * 2, decay(len * 0.2, 0.002)), 0, 0.2);
        return b;
    };
    B b = play({{81, 0.0, 0.09}, {88, 0.09, 0.22}}, voice);
    finish(b, 0.5);
    return b;
}

B sBack() {  // 3.wav: back, close
    B b = play({{88, 0.0, 0.07}, {81, 0.06, 0.12}}, [](double f, double len) {
        B v = tone(len, Wave::Square, constant(f), decay(len * 0.35, 0.002));
        filter(v, Filter::LowPass, constant(2800));
        return v;
    });
    finish(b, 0.4);
    return b;
}

B sEnter() {  // 4.wav: open a screen
    B b = play({{84, 0.0, 0.06}, {88, 0.045, 0.06}, {91, 0.09, 0.06}, {96, 0.135, 0.14}},
               [](double f, double len) {
                   B v = tone(len, Wave::Pulse, constant(f), decay(len * 0.4, 0.002), 0.25);
                   filter(v, Filter::LowPass, constant(4500));
                   return v;
               });
    finish(b, 0.4);
    return b;
}

B sKey() {  // key.wav: a key of the number pad
    B b = noiseBand(0.008, decay(0.0015, 0.0003), Filter::HighPass, constant(3000), 0.7, 11);
    b.mix(sine(0.04, 2400, decay(0.007, 0.0005)), 0, 0.45);
    b.mix(sine(0.04, 900, decay(0.012, 0.0005)), 0, 0.3);
    finish(b, 0.45, 0.0005, 0.004);
    return b;
}

B sKey2() {  // key2.wav: a list row is clicked
    B b = tone(0.05, Wave::Sine, expGlide(1400, 1000, 0.02), decay(0.014, 0.001));
    b.mix(tone(0.05, Wave::Triangle, constant(2000), decay(0.006, 0.001)), 0, 0.15);
    finish(b, 0.38, 0.0008, 0.006);
    return b;
}

B sOk() {  // ok.wav
    auto voice = [](double f, double len) {
        B v = sine(len, f, decay(len * 0.4, 0.002));
        v.mix(sine(len, f * 2, decay(len * 0.2, 0.002)), 0, 0.25);
        return v;
    };
    B b = play({{83, 0.0, 0.08}, {88, 0.075, 0.22}}, voice);
    finish(b, 0.5);
    return b;
}

B sNo() {  // no.wav: refused
    B b = play({{55, 0.0, 0.11}, {50, 0.13, 0.2}}, [](double f, double len) {
        B v = tone(len, Wave::Square, constant(f), adsr(0.004, 0.03, 0.7, 0.03, len));
        v.mix(tone(len, Wave::Square, constant(f * 1.012), adsr(0.004, 0.03, 0.7, 0.03, len)), 0, 0.6);
        filter(v, Filter::LowPass, constant(1400));
        return v;
    });
    finish(b, 0.47);
    return b;
}

B sCard() {  // card.wav: a card is dealt
    B b = noiseBand(0.09, adsr(0.03, 0.02, 0.5, 0.04, 0.09), Filter::BandPass,
                    expGlide(2500, 6500, 0.08), 0.8, 21);
    B snap = noiseBand(0.012, decay(0.002, 0.0003), Filter::HighPass, constant(2000), 0.7, 22);
    snap.mix(sine(0.03, 1800, decay(0.008, 0.0005)), 0, 0.3);
    b.mix(snap, 0.075, 0.9);
    finish(b, 0.6);
    return b;
}

B sKatan() {  // katan.wav: a purchase clacks into place
    auto clack = [](double scaleF, std::uint32_t seed) {
        B c = noiseBand(0.03, decay(0.006, 0.0004), Filter::BandPass, constant(1800 * scaleF), 4.0, seed);
        c.mix(sine(0.08, 1100 * scaleF, decay(0.018, 0.0005)), 0, 0.6);
        c.mix(sine(0.1, 760 * scaleF, decay(0.03, 0.0005)), 0, 0.5);
        return c;
    };
    B b = clack(1.0, 31);
    b.mix(clack(0.8, 32), 0.09);
    b.mix(metal(0.45, 2637, {1.0, 2.0, 3.0, 4.16}, 0.12), 0.13, 0.25);
    finish(b, 0.7);
    return b;
}

B sSoubi() {  // soubi.wav: an icon is equipped
    B b = metal(0.4, 1500, {1.0, 2.7, 4.1, 5.6}, 0.08);
    b.mix(metal(0.5, 2200, {1.0, 2.4, 3.9, 5.2}, 0.12), 0.07);
    b.mix(noiseBand(0.01, decay(0.002, 0.0003), Filter::HighPass, constant(2500), 0.7, 41), 0);
    b.mix(noiseBand(0.01, decay(0.002, 0.0003), Filter::HighPass, constant(2500), 0.7, 42), 0.07);
    finish(b, 0.65);
    return b;
}

// ---- duel setup and turns -------------------------------------------------

B sJ() {  // j.wav: the IDs match, "CLEAR!!"
    B b = play({{79, 0.0, 0.08}, {84, 0.07, 0.08}, {88, 0.14, 0.08}, {91, 0.21, 0.12},
                {88, 0.35, 0.08}, {91, 0.42, 0.4}},
               [](double f, double len) { return chip(f, len, Wave::Pulse); });
    b.mix(play({{48, 0.0, 0.3}, {55, 0.35, 0.47}}, [](double f, double len) { return chip(f, len, Wave::Triangle); }),
          0, 0.6);
    finish(b, 0.55);
    return b;
}

B sTurn() {  // turn.wav: a battle mode is drawn, a gong
    const std::vector<double> ratios = {1.0, 1.52, 2.08, 2.71, 3.42, 4.2, 5.04};
    B b = metal(2.2, 180, ratios, 0.9, 0.004);
    b.mix(metal(2.2, 180 * 1.006, ratios, 0.8, 0.004), 0, 0.6);
    filter(b, Filter::LowPass, expGlide(900, 5000, 0.35));
    b.mix(noiseBand(0.2, decay(0.04, 0.002), Filter::LowPass, constant(2000), 0.7, 51), 0, 0.5);
    finish(b, 0.7, 0.002, 0.3);
    return b;
}

B sTurn2() {  // turn2.wav: a turn begins, the game is set
    B b = bell(midiFreq(88), 0.9, 0.35, 2.0);
    b.mix(bell(midiFreq(84), 0.9, 0.4, 2.0), 0.18);
    b.mix(sine(1.1, midiFreq(72), decay(0.4, 0.01)), 0.18, 0.25);
    finish(b, 0.55, 0.002, 0.1);
    return b;
}

B sBattle() {  // battle.wav: the battle phase opens
    auto chord = [](double len) {
        B c;
        for (double n : {48.0, 55.0, 60.0, 63.0, 67.0}) c.mix(brass(midiFreq(n), len), 0, 0.5);
        return c;
    };
    B b = chord(0.09);
    B main = chord(0.75);
    b.mix(main, 0.12);
    B timp = tone(0.8, Wave::Sine, expGlide(110, 96, 0.3), decay(0.3, 0.002));
    timp.mix(noiseBand(0.05, decay(0.015, 0.001), Filter::LowPass, constant(900), 0.7, 61), 0, 0.7);
    b.mix(timp, 0.12, 1.2);
    b.mix(noiseBand(0.6, decay(0.25, 0.002), Filter::HighPass, constant(5000), 0.7, 62), 0.12, 0.35);
    finish(b, 0.85, 0.002, 0.08);
    return b;
}

B sD() {  // d.wav: a heavy "don" (duel start, a blow to all)
    B b = tone(0.6, Wave::Sine, expGlide(140, 52, 0.12), decay(0.22, 0.001));
    b.mix(sine(0.6, 78, decay(0.3, 0.003)), 0, 0.4);
    b.mix(noiseBand(0.05, decay(0.012, 0.0005), Filter::LowPass, constant(1500), 0.7, 71), 0, 0.7);
    drive(b, 1.6);
    finish(b, 0.88);
    return b;
}

B sDo() {  // do.wav: two beings swap places
    B b = tone(0.7, Wave::Sine, vibrato(path({{0, 500}, {0.35, 300}, {0.7, 700}}), 14, 0.22),
               adsr(0.02, 0.1, 0.8, 0.2, 0.7));
    b.mix(tone(0.7, Wave::Sine, vibrato(path({{0, 750}, {0.35, 1050}, {0.7, 450}}), 11, 0.22),
               adsr(0.02, 0.1, 0.8, 0.2, 0.7)),
          0, 0.6);
    b.mix(noiseBand(0.15, decay(0.05, 0.002), Filter::LowPass, constant(2000), 0.7, 81), 0, 0.5);
    finish(b, 0.5);
    return b;
}

B sEnd() {  // end.wav: the duel is over, a rare card is won
    B b;
    const double arp[] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i) b.mix(bell(midiFreq(arp[i]), 0.6, 0.25, 2.2), 0.1 * i, 0.7);
    for (double n : {84.0, 88.0, 91.0, 95.0}) b.mix(bell(midiFreq(n), 1.5, 0.6, 1.6), 0.45, 0.5);
    B pad;
    for (double n : {60.0, 64.0, 67.0}) pad.mix(tone(1.6, Wave::Triangle, constant(midiFreq(n)), adsr(0.2, 0.3, 0.6, 0.6, 1.6)), 0, 0.3);
    b.mix(pad, 0.3);
    finish(b, 0.65, 0.002, 0.15);
    return b;
}

B sWin() {  // win.wav: victory fanfare
    std::vector<Note> mel = {{67, 0.0, 0.11},  {67, 0.12, 0.11}, {67, 0.24, 0.11}, {72, 0.36, 0.5},
                             {76, 0.9, 0.14},  {74, 1.05, 0.14}, {76, 1.2, 0.14},  {79, 1.35, 0.9}};
    B b = play(mel, brass);
    B harm;
    for (double n : {60.0, 64.0, 67.0}) harm.mix(brass(midiFreq(n), 0.5), 0.36, 0.4);
    for (double n : {60.0, 64.0, 67.0, 72.0}) harm.mix(brass(midiFreq(n), 0.9), 1.35, 0.35);
    b.mix(harm, 0);
    B timp = tone(1.1, Wave::Sine, expGlide(98, 90, 0.2), decay(0.3, 0.003));
    b.mix(timp, 0.36, 0.5);
    b.mix(timp, 1.35, 0.6);
    finish(b, 0.78, 0.002, 0.12);
    return b;
}

B sOver() {  // over.wav: defeat
    auto horn = [](double f, double len) {
        B v = brass(f, len);
        filter(v, Filter::LowPass, constant(1600));
        return v;
    };
    B b = play({{63, 0.0, 0.32}, {62, 0.34, 0.32}, {61, 0.68, 0.32}}, horn);
    B last = tone(1.3, Wave::Saw, vibrato(constant(midiFreq(60)), 4.5, 0.012), adsr(0.03, 0.2, 0.7, 0.6, 1.3));
    filter(last, Filter::LowPass, expGlide(1400, 500, 1.3));
    b.mix(last, 1.02, 0.8);
    b.mix(tone(2.3, Wave::Triangle, constant(midiFreq(36)), adsr(0.05, 0.4, 0.6, 0.8, 2.3)), 0, 0.35);
    finish(b, 0.65, 0.002, 0.15);
    return b;
}

// ---- physical attacks -----------------------------------------------------

B sPunch() {  // punch.wav
    B b = tone(0.3, Wave::Sine, expGlide(160, 45, 0.08), decay(0.09, 0.001));
    b.mix(noiseBand(0.06, decay(0.018, 0.0005), Filter::LowPass, expGlide(3000, 300, 0.05), 0.7, 91), 0, 0.8);
    b.mix(sine(0.3, 80, decay(0.12, 0.002)), 0, 0.4);
    drive(b, 2.5);
    finish(b, 0.9, 0.0005, 0.02);
    return b;
}

B sAt1() {  // at1.wav: a solid hit, a card placed
    B b = tone(0.18, Wave::Sine, expGlide(520, 150, 0.04), decay(0.05, 0.0008));
    b.mix(noiseBand(0.02, decay(0.005, 0.0003), Filter::LowPass, constant(4000), 0.7, 101), 0, 0.5);
    b.mix(tone(0.18, Wave::Triangle, constant(260), decay(0.03, 0.001)), 0, 0.3);
    finish(b, 0.7, 0.0005, 0.02);
    return b;
}

B sAt2() {  // at2.wav: a light tap, a card taken back
    B b = tone(0.1, Wave::Sine, expGlide(1200, 500, 0.03), decay(0.022, 0.0008));
    b.mix(noiseBand(0.01, decay(0.003, 0.0003), Filter::HighPass, constant(3000), 0.7, 111), 0, 0.4);
    finish(b, 0.55, 0.0005, 0.015);
    return b;
}

B sAtSt() {  // at_st.wav: an attack begins, a whoosh
    B b = noiseBand(0.34, path({{0, 0}, {0.22, 1}, {0.34, 0}}), Filter::BandPass,
                    expGlide(500, 3500, 0.3), 1.5, 121);
    b.mix(noiseBand(0.34, path({{0, 0}, {0.24, 0.6}, {0.34, 0}}), Filter::BandPass,
                    expGlide(300, 1500, 0.3), 2.0, 122),
          0);
    finish(b, 0.6);
    return b;
}

B sKen() {  // ken.wav: a sword strike
    B b = noiseBand(0.15, adsr(0.04, 0.03, 0.4, 0.08, 0.15), Filter::BandPass, expGlide(1500, 7000, 0.1), 1.2, 131);
    B ring = metal(0.6, 1900, {1.0, 1.48, 2.13, 2.92, 3.77}, 0.22);
    filter(ring, Filter::HighPass, constant(1200));
    b.mix(ring, 0.03, 0.45);
    finish(b, 0.8, 0.002, 0.04);
    return b;
}

B sKen2() {  // ken2.wav: a spirit's heavy blade
    B b = noiseBand(0.26, adsr(0.1, 0.05, 0.4, 0.1, 0.26), Filter::BandPass, expGlide(800, 4000, 0.2), 1.2, 141);
    const std::vector<double> r = {1.0, 1.01, 1.34, 1.92, 2.61, 3.3};
    B ring = metal(0.9, 1100, r, 0.45);
    filter(ring, Filter::HighPass, constant(700));
    b.mix(ring, 0.1, 0.5);
    b.mix(tone(0.2, Wave::Sine, expGlide(200, 70, 0.06), decay(0.06, 0.001)), 0.1, 0.8);
    finish(b, 0.8, 0.002, 0.06);
    return b;
}

B sLazer() {  // lazer.wav
    B b = tone(0.3, Wave::Square, vibrato(expGlide(2800, 250, 0.28), 40, 0.05), decay(0.12, 0.002));
    b.mix(tone(0.3, Wave::Saw, expGlide(4200, 375, 0.28), decay(0.1, 0.002)), 0, 0.4);
    filter(b, Filter::LowPass, constant(7000));
    finish(b, 0.55, 0.001, 0.03);
    return b;
}

B sBaku() {  // baku.wav: explosion
    B b = noiseBand(1.6, decay(0.35, 0.003), Filter::LowPass, expGlide(5000, 150, 1.2), 0.9, 151);
    b.mix(tone(1.2, Wave::Sine, expGlide(90, 30, 0.6), decay(0.4, 0.002)), 0, 1.2);
    b.mix(noiseBand(1.4, decay(0.5, 0.01), Filter::LowPass, constant(120), 0.7, 152), 0, 2.0);
    drive(b, 2.0);
    finish(b, 0.92, 0.001, 0.2);
    return b;
}

B sBara() {  // bara.wav: a frozen body shatters into pieces
    B b = noiseBand(0.12, decay(0.05, 0.001), Filter::HighPass, constant(2000), 0.7, 161);
    Rng r(162);
    const int pieces = 26;
    for (int i = 0; i < pieces; ++i) {
        const double x = static_cast<double>(i) / pieces;
        const double at = 0.02 + std::pow(x, 1.5) * 0.8 + r.range(0, 0.03);
        const double f = r.range(1800, 5200);
        const double level = (1.05 - x) * r.range(0.4, 0.9);
        const double tau = r.range(0.02, 0.04);
        b.mix(metal(0.15, f, {1.0, 2.32, 4.25, 6.63}, tau), at, level);
    }
    finish(b, 0.75);
    return b;
}

B sBaki() {  // baki.wav: an icon cracks apart
    B b = noiseBand(0.015, decay(0.003, 0.0004), Filter::HighPass, constant(1500), 0.7, 171);
    b.mix(tone(0.08, Wave::Sine, expGlide(300, 90, 0.03), decay(0.03, 0.0005)), 0, 0.9);
    Rng r(172);
    for (int i = 0; i < 8; ++i) {
        const double at = 0.02 + 0.23 * std::pow(r.uniform(), 1.4);
        const double level = r.range(0.3, 0.8) * (1.0 - at * 2.5);
        const double f = r.range(2000, 4000);
        b.mix(noiseBand(0.004, decay(0.001, 0.0002), Filter::BandPass, constant(f), 2.0, 173 + i), at, level);
    }
    for (int i = 0; i < 4; ++i)
        b.mix(metal(0.2, r.range(2500, 4500), {1.0, 2.76, 5.4}, 0.04), 0.01 + 0.05 * i, 0.25);
    finish(b, 0.8, 0.0005, 0.03);
    return b;
}

B sGya() {  // gya.wav: a scream
    const Curve pitch = vibrato(path({{0, 500}, {0.08, 760}, {0.5, 520}, {0.65, 340}}), 27, 0.045);
    const Curve amp = adsr(0.02, 0.1, 0.85, 0.2, 0.65);
    B b = formantVoice(0.65, pitch, {{constant(850), 1.0}, {constant(1250), 0.8}, {constant(2600), 0.4}}, amp,
                       0.35, 181, 4.0);
    drive(b, 3.0);
    finish(b, 0.6);
    return b;
}

B sRyu() {  // ryu.wav: a dragon's roar
    const Curve pitch = vibrato(path({{0, 70}, {0.2, 112}, {0.8, 95}, {1.2, 60}}), 31, 0.08);
    const Curve amp = adsr(0.15, 0.2, 0.85, 0.4, 1.2);
    B b = formantVoice(1.2, pitch, {{constant(450), 1.0}, {constant(800), 0.8}, {constant(2400), 0.3}}, amp, 0.6,
                       191, 3.0);
    b.mix(noiseBand(1.2, amp, Filter::LowPass, constant(300), 0.7, 192), 0, 0.5);
    drive(b, 4.0);
    // Twice, for a steep slope: the roar is dark, not hissing.
    filter(b, Filter::LowPass, constant(2800));
    filter(b, Filter::LowPass, constant(2800));
    finish(b, 0.8, 0.002, 0.08);
    return b;
}

B sTaberu() {  // taberu.wav: munching
    B b;
    for (int i = 0; i < 3; ++i) {
        B chomp = noiseBand(0.1, adsr(0.005, 0.03, 0.3, 0.04, 0.1), Filter::LowPass, constant(1200), 0.9, 201 + i);
        chomp.mix(tone(0.08, Wave::Sine, expGlide(180, 120, 0.05), decay(0.03, 0.001)), 0, 0.8);
        b.mix(chomp, 0.2 * i, 1.0 - 0.1 * i);
    }
    b.mix(tone(0.12, Wave::Sine, expGlide(220, 520, 0.08), decay(0.05, 0.004)), 0.64, 0.7);
    finish(b, 0.7);
    return b;
}

B sTalk() {  // talk.wav: mischievous babble
    struct Vowel {
        double f1, f2;
    };
    const Vowel vowels[] = {{800, 1200}, {300, 2300}, {350, 1300}, {500, 1900}, {450, 800}};
    Rng r(211);
    B b;
    double at = 0.0;
    for (int i = 0; i < 7; ++i) {
        const double len = r.range(0.08, 0.12);
        const Vowel v = vowels[r.below(5)];
        const double p = 230 + 60 * r.uniform() + (i == 6 ? 90 : 0);
        const Curve pitch = i == 6 ? expGlide(p, p * 1.4, len) : constant(p);
        b.mix(formantVoice(len, pitch, {{constant(v.f1), 1.0}, {constant(v.f2), 0.6}}, adsr(0.01, 0.02, 0.8, 0.03, len),
                           0.1, 212 + i, 4.0),
              at);
        at += len + 0.02;
    }
    finish(b, 0.6);
    return b;
}

B sCat() {  // cat.wav: a meow (temptation, confusion)
    const double len = 0.6;
    const Curve pitch = vibrato(path({{0, 620}, {0.12, 900}, {0.4, 760}, {0.6, 540}}), 6, 0.02);
    B b = formantVoice(len, pitch,
                       {{path({{0, 350}, {0.15, 850}, {0.45, 700}, {0.6, 400}}), 1.0},
                        {path({{0, 2200}, {0.15, 1350}, {0.45, 1200}, {0.6, 900}}), 0.7},
                        {constant(2900), 0.25}},
                       adsr(0.04, 0.1, 0.8, 0.18, len), 0.08, 221, 5.0);
    finish(b, 0.5);
    return b;
}

// ---- status, magic, healing ----------------------------------------------

B sAwa() {  // awa.wav: poison bubbles
    Rng r(231);
    B b;
    for (int i = 0; i < 15; ++i) {
        const double at = r.range(0, 0.65);
        const double f0 = r.range(350, 900);
        b.mix(tone(0.07, Wave::Sine, expGlide(f0, f0 * 2.2, 0.05), decay(0.02, 0.002)), at, r.range(0.4, 1.0));
    }
    b.mix(noiseBand(0.75, adsr(0.05, 0.2, 0.5, 0.3, 0.75), Filter::LowPass, constant(400), 0.7, 232), 0, 0.3);
    finish(b, 0.65);
    return b;
}

B sBli() {  // bli.wav: freezing
    B b = noiseBand(0.03, decay(0.008, 0.0005), Filter::BandPass, constant(3000), 1.5, 241);
    Rng r(242);
    const double notes[] = {96, 91, 100, 93, 98, 103, 95, 101, 105, 99};
    for (int i = 0; i < 10; ++i) {
        const double level = r.range(0.3, 0.7);
        const double at = r.range(0.0, 0.5);
        b.mix(bell(midiFreq(notes[i]), 0.5, 0.15, 1.5, 3.01), at, level);
    }
    b.mix(noiseBand(0.9, adsr(0.05, 0.3, 0.6, 0.4, 0.9), Filter::HighPass, constant(6000), 0.7, 243), 0, 0.25);
    finish(b, 0.6, 0.001, 0.1);
    return b;
}

B sBlood() {  // blood.wav: life is drained
    B b;
    for (int i = 0; i < 3; ++i) {
        const double s = std::pow(0.85, i);
        B zu = noiseBand(0.18, adsr(0.02, 0.05, 0.7, 0.08, 0.18), Filter::BandPass, expGlide(1200 * s, 400 * s, 0.18),
                         3.0, 251 + i);
        B body = tone(0.18, Wave::Saw, expGlide(220 * s, 140 * s, 0.18), adsr(0.02, 0.05, 0.7, 0.08, 0.18));
        filter(body, Filter::LowPass, constant(800));
        zu.mix(body, 0, 0.3);
        b.mix(zu, 0.2 * i);
    }
    finish(b, 0.7);
    return b;
}

B sBaria() {  // baria.wav: a barrier of light
    const double len = 1.0;
    const Curve env = tremolo(adsr(0.25, 0.2, 0.7, 0.4, len), 8, 0.35);
    B b = tone(len, Wave::Saw, constant(330), env);
    b.mix(tone(len, Wave::Saw, constant(331.5), env), 0, 0.8);
    b.mix(tone(len, Wave::Saw, constant(495), env), 0, 0.5);
    filter(b, Filter::LowPass, linGlide(400, 3000, 0.6));
    b.mix(tone(len, Wave::Sine, expGlide(600, 1800, 0.8), adsr(0.2, 0.2, 0.6, 0.3, len)), 0, 0.3);
    b.mix(sparkles(8, 0.3, 0.8, 3000, 6000, 261), 0, 0.25);
    finish(b, 0.6, 0.002, 0.1);
    return b;
}

B sDance() {  // dance.wav
    const double n[] = {79, 84, 88, 91, 88, 84, 86, 91};
    std::vector<Note> mel;
    for (int i = 0; i < 8; ++i) mel.push_back({n[i], 0.09 * i, i == 7 ? 0.5 : 0.2});
    B b = play(mel, marimba);
    b.mix(play({{48, 0.0, 0.3}, {55, 0.36, 0.3}, {48, 0.63, 0.4}}, marimba), 0, 0.5);
    finish(b, 0.6);
    return b;
}

B sDeath() {  // death.wav
    const double len = 1.4;
    const Curve env = adsr(0.01, 0.3, 0.6, 0.6, len);
    B b = tone(len, Wave::Saw, expGlide(196, 49, 1.3), env);
    b.mix(tone(len, Wave::Saw, expGlide(198, 49.5, 1.3), env), 0, 0.8);
    filter(b, Filter::LowPass, expGlide(1500, 200, 1.3));
    b.mix(metal(len, 110, {1.0, 2.4, 2.99, 4.1, 5.4}, 0.6), 0, 0.5);
    finish(b, 0.8, 0.002, 0.15);
    return b;
}

B sDown() {  // down.wav: a status falls
    B b;
    const double sweeps[][2] = {{900, 500}, {700, 380}, {520, 260}};
    for (int i = 0; i < 3; ++i) {
        B s = tone(0.15, Wave::Square, expGlide(sweeps[i][0], sweeps[i][1], 0.14), adsr(0.005, 0.04, 0.7, 0.04, 0.15));
        filter(s, Filter::LowPass, constant(1800));
        b.mix(s, 0.14 * i);
    }
    finish(b, 0.42);
    return b;
}

B sUp() {  // up.wav: a status rises
    B b;
    const double sweeps[][2] = {{300, 600}, {450, 900}, {650, 1400}};
    for (int i = 0; i < 3; ++i) {
        B s = tone(0.14, Wave::Sine, expGlide(sweeps[i][0], sweeps[i][1], 0.13), adsr(0.005, 0.04, 0.7, 0.04, 0.14));
        s.mix(tone(0.14, Wave::Triangle, expGlide(sweeps[i][0] * 2, sweeps[i][1] * 2, 0.13),
                   adsr(0.005, 0.04, 0.7, 0.04, 0.14)),
              0, 0.3);
        b.mix(s, 0.11 * i);
    }
    b.mix(sparkles(5, 0.35, 0.5, 2500, 5000, 271), 0, 0.3);
    finish(b, 0.55);
    return b;
}

B sE() {  // e.wav: values trade places, a tasty treat
    const Curve env = tremolo(decay(0.16, 0.005), 20, 0.4);
    B b = tone(0.38, Wave::Sine, expGlide(700, 1800, 0.3), env);
    b.mix(tone(0.38, Wave::Sine, expGlide(1800, 700, 0.3), env), 0, 0.8);
    finish(b, 0.5);
    return b;
}

B sFusion() {  // fusion.wav: three become one
    const double len = 1.0;
    const Curve env = adsr(0.4, 0.2, 0.8, 0.2, len);
    B b;
    for (double f0 : {300.0, 450.0, 620.0}) b.mix(tone(len, Wave::Saw, linGlide(f0, 440, 0.9), env), 0, 0.4);
    filter(b, Filter::LowPass, expGlide(500, 4000, 0.9));
    B flash;
    for (double n : {81.0, 88.0, 93.0}) flash.mix(bell(midiFreq(n), 0.6, 0.25, 1.8), 0, 0.5);
    flash.mix(noiseBand(0.3, decay(0.1, 0.002), Filter::HighPass, constant(4000), 0.7, 281), 0, 0.4);
    b.mix(flash, 0.92);
    finish(b, 0.7, 0.002, 0.08);
    return b;
}

B sIcon() {  // icon.wav: an icon is released
    B b = tone(0.14, Wave::Sine, expGlide(500, 2600, 0.12), decay(0.12, 0.002));
    b.mix(tone(0.14, Wave::Triangle, expGlide(250, 1300, 0.12), decay(0.1, 0.002)), 0, 0.4);
    b.mix(bell(midiFreq(100), 0.3, 0.08, 1.0), 0.1, 0.3);
    b.mix(bell(midiFreq(103), 0.3, 0.08, 1.0), 0.16, 0.25);
    finish(b, 0.55);
    return b;
}

B sIyasi() {  // iyasi.wav: a healing harp
    const double notes[] = {67, 69, 72, 74, 76, 79, 81, 84, 86, 88};
    B b;
    for (int i = 0; i < 10; ++i) b.mix(pluck(midiFreq(notes[i]), 1.2 - 0.05 * i, 0.35, 291 + i), 0.06 * i, 0.6);
    filter(b, Filter::LowPass, constant(5000));  // soft fingers, not picks
    B pad = tone(1.3, Wave::Sine, constant(midiFreq(72)), adsr(0.3, 0.3, 0.5, 0.5, 1.3));
    pad.mix(tone(1.3, Wave::Sine, constant(midiFreq(76)), adsr(0.3, 0.3, 0.5, 0.5, 1.3)), 0, 0.8);
    b.mix(pad, 0, 0.25);
    finish(b, 0.55, 0.002, 0.15);
    return b;
}

B sKaifuku() {  // kaifuku.wav: recovery
    const double notes[] = {84, 88, 91, 96, 100};
    B b;
    for (int i = 0; i < 5; ++i) b.mix(bell(midiFreq(notes[i]), 0.8, 0.3, 1.2, 1.0), 0.05 * i, 0.5);
    B shimmer;
    for (double n : {84.0, 88.0, 91.0})
        shimmer.mix(tone(0.9, Wave::Sine, constant(midiFreq(n)), tremolo(adsr(0.1, 0.2, 0.6, 0.4, 0.9), 12, 0.6)), 0,
                    0.3);
    b.mix(shimmer, 0.2);
    b.mix(tone(0.5, Wave::Sine, expGlide(800, 2400, 0.45), adsr(0.05, 0.1, 0.5, 0.2, 0.5)), 0, 0.2);
    finish(b, 0.6, 0.002, 0.1);
    return b;
}

B sLive() {  // live.wav: revival
    const double notes[] = {60, 64, 67, 72, 76};
    B b;
    for (int i = 0; i < 5; ++i) {
        const double at = 0.12 * i;
        const double len = 1.5 - at;
        b.mix(formantVoice(len, vibrato(constant(midiFreq(notes[i])), 5.5, 0.012),
                           {{constant(700), 1.0}, {constant(1150), 0.6}, {constant(2700), 0.2}},
                           adsr(0.15, 0.1, 0.8, 0.4, len), 0.05, 301 + i, 3.0),
              at, 0.5);
    }
    b.mix(sparkles(10, 0.6, 1.2, 3000, 6500, 311), 0, 0.2);
    finish(b, 0.6, 0.002, 0.15);
    return b;
}

B sM() {  // m.wav: the M art divides
    const double len = 0.8;
    B carrier = tone(len, Wave::Sine, expGlide(800, 300, 0.8), tremolo(adsr(0.02, 0.1, 0.8, 0.2, len), 9, 0.7));
    B ring = carrier;
    B mod = sine(len, 173, constant(1.0));
    for (std::size_t i = 0; i < ring.s.size(); ++i) ring.s[i] *= mod.s[i];
    carrier.mix(ring, 0, 0.8);
    filter(carrier, Filter::LowPass, [](double t) { return 1500 + 1000 * std::sin(2 * kPi * 3 * t); });
    finish(carrier, 0.55);
    return carrier;
}

B sMagic() {  // magic.wav: MP is blasted away
    B b = fm(0.4, expGlide(2400, 400, 0.35), 1.41, [](double t) { return 1.0 + 7.0 * std::exp(-t / 0.12); },
             decay(0.15, 0.002));
    b.mix(sparkles(8, 0.05, 0.5, 3000, 7000, 321), 0, 0.35);
    finish(b, 0.6);
    return b;
}

B sMaken() {  // maken.wav: the magic sword calls a spirit
    B b = noiseBand(0.2, adsr(0.08, 0.04, 0.4, 0.08, 0.2), Filter::BandPass, expGlide(2000, 8000, 0.15), 1.2, 331);
    B ring = metal(1.0, 2300, {1.0, 1.005, 1.5, 2.3, 3.1}, 0.35);
    filter(ring, Filter::HighPass, constant(1500));
    b.mix(ring, 0.06, 0.45);
    b.mix(noiseBand(1.0, tremolo(adsr(0.2, 0.2, 0.5, 0.5, 1.0), 14, 0.7), Filter::HighPass, constant(6000), 0.7, 332),
          0.05, 0.2);
    const double up[] = {91, 95, 98, 103, 107};
    for (int i = 0; i < 5; ++i) b.mix(bell(midiFreq(up[i]), 0.3, 0.08, 1.0), 0.15 + 0.09 * i, 0.25);
    finish(b, 0.65, 0.002, 0.1);
    return b;
}

B sNoroi() {  // noroi.wav: a curse
    const double len = 1.3;
    const Curve env = adsr(0.1, 0.3, 0.7, 0.5, len);
    B b;
    for (double f : {110.0, 116.5, 155.6}) b.mix(tone(len, Wave::Saw, expGlide(f, f * 0.8, len), env), 0, 0.4);
    filter(b, Filter::LowPass, [](double t) { return 600 + 300 * std::sin(2 * kPi * 3 * t); });
    b.mix(tone(len, Wave::Sine, vibrato(expGlide(1760, 1200, len), 5, 0.03), adsr(0.3, 0.2, 0.6, 0.5, len)), 0, 0.15);
    finish(b, 0.7, 0.002, 0.12);
    return b;
}

B sSleep() {  // sleep.wav: a lullaby falls
    const double notes[] = {88, 84, 81, 77};
    B b;
    for (int i = 0; i < 4; ++i)
        b.mix(tone(0.5, Wave::Sine, vibrato(constant(midiFreq(notes[i])), 6, 0.01), adsr(0.03, 0.1, 0.6, 0.3, 0.5)),
              0.18 * i, 0.6);
    b.mix(noiseBand(1.0, tremolo(adsr(0.2, 0.2, 0.5, 0.4, 1.0), 3, 0.8), Filter::LowPass, constant(800), 0.7, 341), 0,
          0.15);
    finish(b, 0.45, 0.002, 0.12);
    return b;
}

B sSyoukan() {  // syoukan.wav: a summon rises
    const double len = 1.4;
    auto swirl = [](double t) { return 1.0 - 0.5 * (0.5 + 0.5 * std::sin(2 * kPi * (6 * t + 2.5 * t * t))); };
    const Curve env = times(adsr(0.5, 0.2, 0.9, 0.3, len), swirl);
    B b;
    for (double f : {55.0, 55.4, 82.5}) b.mix(tone(len, Wave::Saw, expGlide(f, f * 4, 1.2), env), 0, 0.4);
    filter(b, Filter::LowPass, expGlide(200, 3000, 1.2));
    b.mix(noiseBand(len, adsr(0.4, 0.3, 0.7, 0.4, len), Filter::BandPass, expGlide(400, 4000, 1.2), 2.0, 351), 0, 0.4);
    b.mix(sparkles(8, 0.9, 1.3, 3000, 6000, 352), 0, 0.3);
    finish(b, 0.75, 0.002, 0.12);
    return b;
}

B sYakusoku() {  // yakusoku.wav: a promise of revival
    B b;
    const double chord[] = {81, 85, 88, 95};
    for (int i = 0; i < 4; ++i) b.mix(bell(midiFreq(chord[i]), 1.4, 0.6, 1.6, 1.0), 0.04 * i, 0.5);
    for (double n : {69.0, 76.0})
        b.mix(tone(1.4, Wave::Sine, constant(midiFreq(n)), tremolo(adsr(0.2, 0.3, 0.6, 0.5, 1.4), 5, 0.4)), 0, 0.2);
    finish(b, 0.55, 0.002, 0.15);
    return b;
}

const std::map<std::string_view, B (*)()>& recipes() {
    static const std::map<std::string_view, B (*)()> table = {
        {"1.wav", sClick},         {"2.wav", sQuestion},  {"3.wav", sBack},         {"4.wav", sEnter},
        {"at1.wav", sAt1},         {"at2.wav", sAt2},     {"at_st.wav", sAtSt},     {"awa.wav", sAwa},
        {"baki.wav", sBaki},       {"baku.wav", sBaku},   {"bara.wav", sBara},      {"baria.wav", sBaria},
        {"battle.wav", sBattle},   {"bli.wav", sBli},     {"blood.wav", sBlood},    {"card.wav", sCard},
        {"cat.wav", sCat},         {"d.wav", sD},         {"dance.wav", sDance},    {"death.wav", sDeath},
        {"do.wav", sDo},           {"down.wav", sDown},   {"e.wav", sE},            {"end.wav", sEnd},
        {"fusion.wav", sFusion},   {"gya.wav", sGya},     {"icon.wav", sIcon},      {"iyasi.wav", sIyasi},
        {"j.wav", sJ},             {"kaifuku.wav", sKaifuku}, {"katan.wav", sKatan}, {"ken.wav", sKen},
        {"ken2.wav", sKen2},       {"key.wav", sKey},     {"key2.wav", sKey2},      {"lazer.wav", sLazer},
        {"live.wav", sLive},       {"m.wav", sM},         {"magic.wav", sMagic},    {"maken.wav", sMaken},
        {"no.wav", sNo},           {"noroi.wav", sNoroi}, {"ok.wav", sOk},          {"over.wav", sOver},
        {"punch.wav", sPunch},     {"ryu.wav", sRyu},     {"sleep.wav", sSleep},    {"soubi.wav", sSoubi},
        {"syoukan.wav", sSyoukan}, {"taberu.wav", sTaberu}, {"talk.wav", sTalk},    {"turn.wav", sTurn},
        {"turn2.wav", sTurn2},     {"up.wav", sUp},       {"win.wav", sWin},        {"yakusoku.wav", sYakusoku},
    };
    return table;
}

}  // namespace

std::string makeWave(std::string_view name) {
    const auto& t = recipes();
    auto it = t.find(name);
    if (it == t.end()) return {};
    return wavBytes(it->second());
}

}  // namespace kolmar::assetgen
