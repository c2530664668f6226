#include "music.h"

#include "midi.h"
#include "synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace kolmar::assetgen {

namespace {

constexpr int kPpq = 480;
constexpr int kDrumChannel = 9;

using Scale = std::vector<int>;
const Scale kMajor = {0, 2, 4, 5, 7, 9, 11};
const Scale kMinor = {0, 2, 3, 5, 7, 8, 10};
const Scale kHarmonicMinor = {0, 2, 3, 5, 7, 8, 11};
const Scale kDorian = {0, 2, 3, 5, 7, 9, 10};
const Scale kMixolydian = {0, 2, 4, 5, 7, 9, 10};
const Scale kPhrygian = {0, 1, 3, 5, 7, 8, 10};
const Scale kInScale = {0, 1, 5, 7, 8};  // the Japanese "in" pentatonic

struct Part {
    int program = -1;  // none: the part is not played
    int volume = 90;
    int pan = 64;
    int reverb = 40;
};

struct DrumLine {
    int note;
    std::string_view pattern;  // X accent, x hit, o ghost, . rest; one bar
};

// One piece. Patterns are one bar long; their length sets their grid
// (8 characters in 4/4 are eighths, 16 are sixteenths).
struct Style {
    std::string_view file;
    int bpm;  // quarter notes per minute
    int num;
    int den;
    int key;  // MIDI note of the tonic
    const Scale* scale;
    // Roman numerals relative to the tonic, bars split by '|', two chords in
    // one bar split by a space.
    std::string_view progA;
    std::string_view progB;
    std::string_view form;      // order of the 8-bar sections, e.g. "AAB"
    std::string_view rhythms;   // melody rhythms: x onset, - hold, . rest
    std::string_view cadences;  // rhythms of the phrase endings
    int leadLow;
    int leadHigh;
    double legato;
    Part lead;
    Part counter;
    int counterMode;  // 0 none, 1 thirds under the lead, 2 held guide tones, 3 lead an octave down
    std::string_view counterSections;
    Part acc;
    std::string_view accPattern;  // C chord, c short chord, a arpeggio step, - hold, . rest
    int accCenter;
    bool accPower;  // root, fifth and octave instead of the full chord
    Part pad;
    int padCenter;
    Part bass;
    std::string_view bassPattern;  // R root, r octave, 5 fifth, 3 third, A approach, - hold, . rest
    int bassLow;
    std::vector<DrumLine> drums;
    bool swing;
    std::uint32_t seed;
    bool cymbals = true;  // a crash at the head of every section
    bool fills = true;    // snare and toms closing every section
};

struct Chord {
    int root = 0;            // semitones above the tonic
    std::vector<int> tones;  // semitones above the root
};

Chord parseChord(std::string_view s) {
    Chord c;
    std::size_t i = 0;
    int shift = 0;
    while (i < s.size() && (s[i] == 'b' || s[i] == '#')) shift += s[i++] == 'b' ? -1 : 1;
    std::string numeral;
    while (i < s.size() && std::string_view("IViv").find(s[i]) != std::string_view::npos) numeral += s[i++];
    const bool major = !numeral.empty() && std::isupper(static_cast<unsigned char>(numeral[0]));
    std::string lower;
    for (char ch : numeral) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    static const std::map<std::string, int> degrees = {{"i", 0},  {"ii", 2}, {"iii", 4}, {"iv", 5},
                                                       {"v", 7},  {"vi", 9}, {"vii", 11}};
    auto d = degrees.find(lower);
    c.root = ((d == degrees.end() ? 0 : d->second) + shift + 12) % 12;
    std::string_view suf = s.substr(i);
    c.tones = major ? std::vector<int>{0, 4, 7} : std::vector<int>{0, 3, 7};
    if (!suf.empty() && suf[0] == 'o') {
        c.tones = {0, 3, 6};
        suf.remove_prefix(1);
    }
    if (suf == "5") c.tones = {0, 7};
    if (suf == "sus4") c.tones = {0, 5, 7};
    if (suf == "sus2") c.tones = {0, 2, 7};
    if (suf == "maj7") c.tones.push_back(11);
    else if (suf == "7") c.tones.push_back(10);  // dominant, minor or half-diminished seventh
    if (suf == "add9") c.tones.push_back(14);
    return c;
}

std::vector<std::string_view> split(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (start <= s.size()) {
        std::size_t end = s.find(sep, start);
        if (end == std::string_view::npos) end = s.size();
        std::string_view part = s.substr(start, end - start);
        while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
        while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
        if (!part.empty()) out.push_back(part);
        start = end + 1;
    }
    return out;
}

struct Note {
    std::uint32_t start;
    std::uint32_t length;
    int key;
    int vel;
};

struct Segment {
    std::uint32_t start;
    std::uint32_t length;
    Chord chord;
};

struct BarInfo {
    char section;
    int index;  // bar within its section
    int sectionBars;
};

struct Motif {
    std::vector<std::pair<int, int>> rhythm;  // (slot, length in slots)
    int slots = 8;
    std::vector<int> steps;  // scale steps from the note before
    int startBias = 0;
};

std::vector<std::pair<int, int>> parseRhythm(std::string_view p) {
    std::vector<std::pair<int, int>> r;
    for (int i = 0; i < static_cast<int>(p.size()); ++i) {
        if (p[i] != 'x' && p[i] != 'X') continue;
        int len = 1;
        while (i + len < static_cast<int>(p.size()) && p[i + len] == '-') ++len;
        r.push_back({i, len});
    }
    return r;
}

class Composer {
public:
    explicit Composer(const Style& s) : s_(s), rng_(s.seed) {
        barTicks_ = static_cast<std::uint32_t>(s.num * kPpq * 4 / s.den);
        buildHarmony();
    }

    double seconds() const {
        return static_cast<double>(endTick()) / kPpq * 60.0 / s_.bpm;
    }

    std::string file() {
        composeLead();
        composeCounter();
        composeAcc();
        composePad();
        composeBass();
        composeDrums();

        std::vector<MidiTrack> tracks;
        MidiTrack conductor;
        conductor.name(0, std::string(s_.file));
        conductor.timeSignature(0, s_.num, s_.den);
        conductor.tempo(0, static_cast<std::uint32_t>(std::lround(60000000.0 / s_.bpm)));
        tracks.push_back(conductor);
        addPart(tracks, "lead", 0, s_.lead, lead_);
        addPart(tracks, "counter", 1, s_.counter, counter_);
        addPart(tracks, "accompaniment", 2, s_.acc, acc_);
        addPart(tracks, "pad", 3, s_.pad, pad_);
        addPart(tracks, "bass", 4, s_.bass, bass_);
        if (!drums_.empty()) addPart(tracks, "drums", kDrumChannel, Part{0, 100, 64, 30}, drums_);
        return midiFile(tracks, kPpq, endTick());
    }

private:
    std::uint32_t endTick() const { return barTicks_ * static_cast<std::uint32_t>(bars_.size()); }

    void buildHarmony() {
        std::uint32_t tick = 0;
        for (char sec : s_.form) {
            const auto bars = split(sec == 'A' ? s_.progA : s_.progB, '|');
            for (std::size_t b = 0; b < bars.size(); ++b) {
                bars_.push_back({sec, static_cast<int>(b), static_cast<int>(bars.size())});
                const auto chords = split(bars[b], ' ');
                const std::uint32_t len = barTicks_ / static_cast<std::uint32_t>(chords.size());
                for (std::size_t c = 0; c < chords.size(); ++c)
                    segments_.push_back({tick + len * static_cast<std::uint32_t>(c), len, parseChord(chords[c])});
                tick += barTicks_;
            }
        }
    }

    const Segment& segmentAt(std::uint32_t tick) const {
        for (const Segment& g : segments_)
            if (tick >= g.start && tick < g.start + g.length) return g;
        return segments_.back();
    }
    const Segment& nextSegment(const Segment& g) const {
        const std::uint32_t t = g.start + g.length;
        return t >= endTick() ? segments_.front() : segmentAt(t);
    }

    std::set<int> chordPcs(const Chord& c) const {
        std::set<int> pcs;
        for (int t : c.tones) pcs.insert((s_.key + c.root + t) % 12);
        return pcs;
    }

    // The scale over one chord: chord tones foreign to the key push out the
    // scale notes a semitone beside them (the raised leading tone, say).
    std::set<int> localPcs(const Chord& c) const {
        std::set<int> scale;
        for (int d : *s_.scale) scale.insert((s_.key + d) % 12);
        for (int pc : chordPcs(c)) {
            if (scale.count(pc)) continue;
            scale.erase((pc + 1) % 12);
            scale.erase((pc + 11) % 12);
            scale.insert(pc);
        }
        return scale;
    }

    static std::vector<int> pitches(const std::set<int>& pcs, int lo, int hi) {
        std::vector<int> out;
        for (int p = lo; p <= hi; ++p)
            if (pcs.count(p % 12)) out.push_back(p);
        return out;
    }

    static int nearest(const std::vector<int>& ps, int target) {
        int best = ps.front();
        for (int p : ps)
            if (std::abs(p - target) < std::abs(best - target)) best = p;
        return best;
    }

    // The chord tone reached from q going in dir (0: the nearest), never the
    // one just played, so snapping to the harmony does not stall the line.
    static int snapToward(const std::vector<int>& tones, int q, int dir, int prev) {
        if (dir == 0) return nearest(tones, q);
        int best = -1;
        for (int t : tones) {
            if (t == prev) continue;
            if (dir > 0 && t >= q && (best < 0 || t < best)) best = t;
            if (dir < 0 && t <= q && (best < 0 || t > best)) best = t;
        }
        return best < 0 ? nearest(tones, q) : best;
    }

    // p moved by n steps along the sorted pitch list ps.
    static int moveSteps(const std::vector<int>& ps, int p, int n) {
        auto it = std::lower_bound(ps.begin(), ps.end(), p);
        int idx = static_cast<int>(it - ps.begin());
        if (it == ps.end() || *it != p) {
            if (n > 0) --idx;  // p lies between two list pitches
        }
        idx = std::clamp(idx + n, 0, static_cast<int>(ps.size()) - 1);
        return ps[static_cast<std::size_t>(idx)];
    }

    bool isStrong(int slot, int slots) const {
        const int beats = s_.num == 6 ? 2 : s_.num;
        if (slot * beats % slots != 0) return false;
        const int beat = slot * beats / slots;
        if (s_.num == 4) return beat == 0 || beat == 2;
        return beat == 0 || s_.num == 2 || (s_.num == 6 && beat == 1);
    }
    bool onBeat(int slot, int slots) const {
        const int beats = s_.num == 6 ? 2 : s_.num;
        return slot * beats % slots == 0;
    }

    int humanize(int vel) { return std::clamp(vel + rng_.below(11) - 5, 1, 127); }

    Motif makeMotif(const std::vector<std::string_view>& pool) {
        Motif m;
        const std::string_view pat = pool[static_cast<std::size_t>(rng_.below(static_cast<int>(pool.size())))];
        m.rhythm = parseRhythm(pat);
        m.slots = static_cast<int>(pat.size());
        const int dir = rng_.chance(0.5) ? 1 : -1;
        m.startBias = rng_.below(5) - 2;
        static const int steps[] = {-3, -2, -1, 0, 1, 2, 3, 4};
        static const double weights[] = {0.04, 0.11, 0.31, 0.07, 0.31, 0.09, 0.04, 0.03};
        for (std::size_t i = 0; i < m.rhythm.size(); ++i) {
            if (i == 0) {
                m.steps.push_back(0);
                continue;
            }
            double total = 0;
            double w[8];
            for (int k = 0; k < 8; ++k) {
                w[k] = weights[k] * ((steps[k] > 0) == (dir > 0) && steps[k] != 0 ? 1.6 : 1.0);
                total += w[k];
            }
            double x = rng_.uniform() * total;
            int pick = 0;
            while (pick < 7 && x > w[pick]) x -= w[pick++];
            m.steps.push_back(steps[pick]);
        }
        return m;
    }

    void emitLead(std::uint32_t barStart, int slot, int len, int slots, int key, int vel) {
        const std::uint32_t slotTicks = barTicks_ / static_cast<std::uint32_t>(slots);
        const std::uint32_t start = barStart + slotTicks * static_cast<std::uint32_t>(slot);
        const auto length = static_cast<std::uint32_t>(slotTicks * len * s_.legato);
        lead_.push_back({start, length, key, humanize(vel)});
    }

    int realiseMotif(const Motif& m, std::uint32_t barStart, int prev, int center) {
        const int lo = s_.leadLow, hi = s_.leadHigh;
        // Each bar starts near the last note, drawn a little toward the
        // middle of the section's register so the line does not wander off.
        int p = (2 * prev + center) / 3;
        for (std::size_t i = 0; i < m.rhythm.size(); ++i) {
            const auto [slot, len] = m.rhythm[i];
            const std::uint32_t tick = barStart + barTicks_ * static_cast<std::uint32_t>(slot) /
                                                      static_cast<std::uint32_t>(m.slots);
            const Chord& chord = segmentAt(tick).chord;
            const auto scale = pitches(localPcs(chord), lo - 12, hi + 12);
            const auto tones = pitches(chordPcs(chord), lo, hi);
            if (i == 0) {
                p = nearest(tones, moveSteps(scale, p, m.startBias));
            } else {
                int step = m.steps[i];
                // An elastic pull toward the middle of the register.
                if ((p > center + 5 && step > 0) || (p < center - 5 && step < 0)) step = -step;
                int q = moveSteps(scale, p, step);
                if (q > hi || q < lo) {
                    step = -step;
                    q = moveSteps(scale, p, step);
                }
                if (isStrong(slot, m.slots) || (onBeat(slot, m.slots) && rng_.chance(0.5)))
                    q = snapToward(tones, q, step > 0 ? 1 : step < 0 ? -1 : 0, p);
                p = q;
            }
            p = std::clamp(p, lo, hi);
            emitLead(barStart, slot, len, m.slots, p, isStrong(slot, m.slots) ? 100 : 88);
        }
        return p;
    }

    int realiseCadence(std::string_view pat, std::uint32_t barStart, int prev, bool final) {
        const auto rhythm = parseRhythm(pat);
        const int slots = static_cast<int>(pat.size());
        const int lo = s_.leadLow, hi = s_.leadHigh;
        const std::uint32_t lastTick = barStart + barTicks_ * static_cast<std::uint32_t>(rhythm.back().first) /
                                                      static_cast<std::uint32_t>(slots);
        const Chord& chord = segmentAt(lastTick).chord;
        std::set<int> goal;
        if (final) {
            goal.insert((s_.key + chord.root) % 12);
        } else {
            for (std::size_t t = 1; t < chord.tones.size(); ++t) goal.insert((s_.key + chord.root + chord.tones[t]) % 12);
        }
        const int target = nearest(pitches(goal, lo, hi), prev);
        const auto scale = pitches(localPcs(chord), lo - 12, hi + 12);
        const int dir = prev > target ? 1 : -1;
        const int n = static_cast<int>(rhythm.size());
        for (int i = 0; i < n; ++i) {
            const int key = std::clamp(moveSteps(scale, target, dir * (n - 1 - i)), lo, hi);
            emitLead(barStart, rhythm[static_cast<std::size_t>(i)].first, rhythm[static_cast<std::size_t>(i)].second,
                     slots, key, i == 0 ? 96 : 86);
        }
        return target;
    }

    void composeLead() {
        const auto pool = split(s_.rhythms, ' ');
        const auto cads = split(s_.cadences, ' ');
        std::map<char, std::vector<Motif>> motifs;
        int prev = (s_.leadLow + s_.leadHigh) / 2;
        for (std::size_t b = 0; b < bars_.size(); ++b) {
            const BarInfo& bar = bars_[b];
            auto& ms = motifs[bar.section];
            if (ms.empty())
                for (int k = 0; k < 3; ++k) ms.push_back(makeMotif(pool));
            const std::uint32_t barStart = barTicks_ * static_cast<std::uint32_t>(b);
            // Two four-bar phrases: a motif, its echo on the next chord, a
            // contrasting bar, and an ending that opens (bar 4) or closes (bar 8).
            const int pos = bar.index % 4;
            const bool phraseEnd = pos == 3 || bar.index == bar.sectionBars - 1;
            if (phraseEnd) {
                const bool final = bar.index == bar.sectionBars - 1;
                prev = realiseCadence(cads[final && cads.size() > 1 ? 1 : 0], barStart, prev, final);
            } else {
                const int which = pos < 2 ? 0 : (bar.index < 4 ? 1 : 2);
                const int center = (s_.leadLow + s_.leadHigh) / 2 + (bar.section == 'B' ? 3 : -1);
                prev = realiseMotif(ms[static_cast<std::size_t>(which)], barStart, prev, center);
            }
        }
    }

    bool counterActive(std::uint32_t tick) const {
        const char sec = bars_[tick / barTicks_].section;
        return s_.counterSections.find(sec) != std::string_view::npos;
    }

    void composeCounter() {
        if (s_.counter.program < 0 || s_.counterMode == 0) return;
        if (s_.counterMode == 2) {
            int prev = s_.leadLow - 5;
            for (const Segment& g : segments_) {
                if (!counterActive(g.start)) continue;
                std::set<int> guide;
                const auto& t = g.chord.tones;
                guide.insert((s_.key + g.chord.root + t[std::min<std::size_t>(1, t.size() - 1)]) % 12);
                if (t.size() > 3) guide.insert((s_.key + g.chord.root + t[3]) % 12);
                prev = nearest(pitches(guide, s_.leadLow - 12, s_.leadLow + 4), prev);
                counter_.push_back({g.start, g.length - 20, prev, humanize(72)});
            }
            return;
        }
        for (const Note& n : lead_) {
            if (!counterActive(n.start)) continue;
            int key = n.key - 12;
            if (s_.counterMode == 1) {
                const Chord& chord = segmentAt(n.start).chord;
                key = moveSteps(pitches(localPcs(chord), 0, 127), n.key, -2);
            }
            counter_.push_back({n.start, n.length, key, std::max(1, n.vel - 18)});
        }
    }

    std::vector<int> voicing(const Chord& c, int center, bool power) const {
        std::vector<int> v;
        const int root = s_.key + c.root;
        if (power) {
            int r = center - 6 + ((root - (center - 6)) % 12 + 12) % 12;
            return {r, r + 7, r + 12};
        }
        for (int t : c.tones) {
            const int pc = (root + t) % 12;
            v.push_back(center - 6 + ((pc - (center - 6)) % 12 + 12) % 12);
        }
        std::sort(v.begin(), v.end());
        return v;
    }

    // Walks a one-bar pattern over every bar: calls f(tick, symbol, length).
    template <typename F>
    void walkPattern(std::string_view pat, F f) {
        const int steps = static_cast<int>(pat.size());
        if (steps == 0) return;
        const std::uint32_t stepTicks = barTicks_ / static_cast<std::uint32_t>(steps);
        for (std::size_t b = 0; b < bars_.size(); ++b) {
            const std::uint32_t barStart = barTicks_ * static_cast<std::uint32_t>(b);
            for (int i = 0; i < steps; ++i) {
                const char c = pat[static_cast<std::size_t>(i)];
                if (c == '-' || c == '.') continue;
                int len = 1;
                while (i + len < steps && pat[static_cast<std::size_t>(i + len)] == '-') ++len;
                f(barStart + stepTicks * static_cast<std::uint32_t>(i), c, stepTicks * static_cast<std::uint32_t>(len));
            }
        }
    }

    void composeAcc() {
        if (s_.acc.program < 0) return;
        int arp = 0, arpDir = 1;
        walkPattern(s_.accPattern, [&](std::uint32_t tick, char c, std::uint32_t len) {
            const Chord& chord = segmentAt(tick).chord;
            const auto v = voicing(chord, s_.accCenter, s_.accPower);
            if (c == 'C' || c == 'c') {
                const std::uint32_t l = c == 'C' ? len - len / 10 : len / 2;
                for (int k : v) acc_.push_back({tick, l, k, humanize(c == 'C' ? 80 : 66)});
            } else if (c == 'a') {
                std::vector<int> up = v;
                for (int k : v) up.push_back(k + 12);
                const int n = static_cast<int>(up.size());
                arp = std::clamp(arp, 0, n - 1);
                acc_.push_back({tick, len - len / 8, up[static_cast<std::size_t>(arp)], humanize(arp == 0 ? 78 : 66)});
                if (arp + arpDir >= n || arp + arpDir < 0) arpDir = -arpDir;
                arp += arpDir;
            }
        });
    }

    void composePad() {
        if (s_.pad.program < 0) return;
        for (const Segment& g : segments_)
            for (int k : voicing(g.chord, s_.padCenter, false)) pad_.push_back({g.start, g.length, k, humanize(62)});
    }

    void composeBass() {
        if (s_.bass.program < 0) return;
        walkPattern(s_.bassPattern, [&](std::uint32_t tick, char c, std::uint32_t len) {
            const Segment& g = segmentAt(tick);
            const int root = s_.bassLow + ((s_.key + g.chord.root - s_.bassLow) % 12 + 12) % 12;
            int key = root;
            switch (c) {
                case 'r': key = root + 12; break;
                case '5': key = root + 7; break;
                case '3': key = root + g.chord.tones[std::min<std::size_t>(1, g.chord.tones.size() - 1)]; break;
                case 'A': {
                    const Segment& n = nextSegment(g);
                    const int next = s_.bassLow + ((s_.key + n.chord.root - s_.bassLow) % 12 + 12) % 12;
                    const auto scale = pitches(localPcs(n.chord), s_.bassLow - 12, s_.bassLow + 24);
                    key = moveSteps(scale, next, next >= root ? -1 : 1);
                    break;
                }
                default: break;
            }
            const bool strong = tick % barTicks_ == 0;
            bass_.push_back({tick, len - len / 10, key, humanize(strong ? 100 : 88)});
        });
    }

    void composeDrums() {
        if (s_.drums.empty()) return;
        // The closing beats of every section: a fill of snare and toms.
        const std::uint32_t fillTicks = s_.num == 4 ? barTicks_ / 2 : s_.num == 3 ? barTicks_ / 3 : barTicks_ / 2;
        const std::uint32_t sixteenth = kPpq / 4;
        for (const DrumLine& d : s_.drums) {
            walkPattern(d.pattern, [&](std::uint32_t tick, char c, std::uint32_t) {
                const BarInfo& bar = bars_[tick / barTicks_];
                const bool inFill = s_.fills && bar.index == bar.sectionBars - 1 &&
                                    tick % barTicks_ >= barTicks_ - fillTicks;
                if (inFill && d.note != 36) return;
                const int vel = c == 'X' ? 118 : c == 'o' ? 58 : 94;
                drums_.push_back({tick, sixteenth / 2, d.note, humanize(vel)});
            });
        }
        static const int toms[] = {50, 48, 47, 45, 43, 41};
        for (std::size_t b = 0; b < bars_.size(); ++b) {
            const std::uint32_t barStart = barTicks_ * static_cast<std::uint32_t>(b);
            if (s_.cymbals && bars_[b].index == 0) drums_.push_back({barStart, kPpq, 49, humanize(104)});
            if (!s_.fills || bars_[b].index != bars_[b].sectionBars - 1) continue;
            const int hits = static_cast<int>(fillTicks / sixteenth);
            for (int i = 0; i < hits; ++i) {
                const int note = i < hits / 2 ? 38 : toms[std::min(5, (i - hits / 2) * 6 / std::max(1, hits - hits / 2))];
                const int vel = 64 + 50 * i / std::max(1, hits - 1);
                drums_.push_back({barStart + barTicks_ - fillTicks + sixteenth * static_cast<std::uint32_t>(i),
                                  sixteenth / 2, note, humanize(vel)});
            }
        }
    }

    std::uint32_t swingTick(std::uint32_t t) const {
        if (!s_.swing) return t;
        const std::uint32_t beat = t / kPpq * kPpq, f = t % kPpq;
        const std::uint32_t half = kPpq / 2, swung = kPpq * 2 / 3;
        return beat + (f <= half ? f * swung / half : swung + (f - half) * (kPpq - swung) / half);
    }

    void addPart(std::vector<MidiTrack>& tracks, const char* name, int ch, const Part& part, std::vector<Note> notes) {
        if (part.program < 0 || notes.empty()) return;
        for (Note& n : notes) {
            const std::uint32_t a = swingTick(n.start), e = swingTick(n.start + n.length);
            n.start = a;
            n.length = std::max<std::uint32_t>(1, e - a);
        }
        // A repeated key must be released before it sounds again.
        std::sort(notes.begin(), notes.end(), [](const Note& x, const Note& y) {
            return x.key != y.key ? x.key < y.key : x.start < y.start;
        });
        for (std::size_t i = 0; i + 1 < notes.size(); ++i)
            if (notes[i].key == notes[i + 1].key && notes[i].start + notes[i].length > notes[i + 1].start)
                notes[i].length = std::max<std::uint32_t>(1, notes[i + 1].start - notes[i].start);
        MidiTrack t;
        t.name(0, name);
        if (ch != kDrumChannel) t.program(0, ch, part.program);
        t.control(0, ch, 7, part.volume);
        t.control(0, ch, 10, part.pan);
        t.control(0, ch, 91, part.reverb);
        for (const Note& n : notes) t.note(n.start, n.length, ch, n.key, n.vel);
        tracks.push_back(std::move(t));
    }

    const Style& s_;
    Rng rng_;
    std::uint32_t barTicks_;
    std::vector<BarInfo> bars_;
    std::vector<Segment> segments_;
    std::vector<Note> lead_, counter_, acc_, pad_, bass_, drums_;
};

const std::vector<Style>& styles() {
    static const std::vector<Style> table = {
        {// Title: a stately theme for horn over harp and strings.
         .file = "lorpe.mid", .bpm = 96, .num = 4, .den = 4, .key = 62, .scale = &kMajor,
         .progA = "I | V | vi | IV | I | IV | ii V | I", .progB = "vi | IV | I | V | vi | IV | ii | V",
         .form = "AB", .rhythms = "x--xx-x- x-x-x-x- x---x-x- x-----xx", .cadences = "x---x--- x-------",
         .leadLow = 62, .leadHigh = 81, .legato = 0.95,
         .lead = {60, 108, 64, 60}, .counter = {40, 80, 40, 60}, .counterMode = 1, .counterSections = "B",
         .acc = {46, 82, 84, 50}, .accPattern = "aaaaaaaa", .accCenter = 62, .accPower = false,
         .pad = {48, 70, 64, 70}, .padCenter = 57,
         .bass = {43, 96, 64, 40}, .bassPattern = "R---5---", .bassLow = 38,
         .drums = {{36, "x.......x......."}}, .swing = false, .seed = 101, .cymbals = false},
        {// 0: hard rock.
         .file = "0.mid", .bpm = 152, .num = 4, .den = 4, .key = 64, .scale = &kMinor,
         .progA = "i | bVI | bVII | i | i | bVI | iv | V", .progB = "bVI | bVII | i | i | bVI | bVII | V | V",
         .form = "AAB", .rhythms = "x-xxx-x- xx-xx-x- x-x-xxx- x--xx-x-", .cadences = "x-x-x--- x---x---",
         .leadLow = 64, .leadHigh = 86, .legato = 0.9,
         .lead = {29, 100, 70, 30}, .counter = {}, .counterMode = 0, .counterSections = "",
         .acc = {30, 84, 50, 30}, .accPattern = "C-C-C-c.", .accCenter = 52, .accPower = true,
         .pad = {}, .padCenter = 60,
         .bass = {34, 100, 64, 20}, .bassPattern = "RRRRRR5A", .bassLow = 28,
         .drums = {{36, "X.x.....x.x....."}, {38, "....X.......X..."}, {42, "x.x.x.x.x.x.x.x."}},
         .swing = false, .seed = 202},
        {// 1: a minor-key waltz.
         .file = "1.mid", .bpm = 168, .num = 3, .den = 4, .key = 69, .scale = &kHarmonicMinor,
         .progA = "i | iv | V7 | i | bVI | iv | V | V", .progB = "bIII | bVII | i | bVI | iv | i | iv V | V7",
         .form = "AABB", .rhythms = "x-x-x- x---xx x-xxx- xx-x-x x----x", .cadences = "x----- x---x-",
         .leadLow = 64, .leadHigh = 86, .legato = 0.92,
         .lead = {40, 104, 60, 50}, .counter = {71, 76, 80, 50}, .counterMode = 1, .counterSections = "B",
         .acc = {21, 72, 70, 40}, .accPattern = "..c-c-", .accCenter = 62, .accPower = false,
         .pad = {}, .padCenter = 60,
         .bass = {45, 96, 60, 40}, .bassPattern = "R-----", .bassLow = 40,
         .drums = {}, .swing = false, .seed = 303},
        {// 2: chiptune.
         .file = "2.mid", .bpm = 144, .num = 4, .den = 4, .key = 60, .scale = &kMajor,
         .progA = "I | vi | IV | V | I | vi | ii | V", .progB = "IV | V | iii | vi | IV | V | IV | V",
         .form = "AAB", .rhythms = "xxx-x-x- x-xxx-x- x.xx.xx. xx-x-xx-", .cadences = "x-x-x--- xxx-x---",
         .leadLow = 72, .leadHigh = 93, .legato = 0.8,
         .lead = {80, 92, 64, 20}, .counter = {}, .counterMode = 0, .counterSections = "",
         .acc = {80, 52, 90, 20}, .accPattern = "aaaaaaaaaaaaaaaa", .accCenter = 64, .accPower = false,
         .pad = {}, .padCenter = 60,
         .bass = {38, 96, 64, 10}, .bassPattern = "RrRrRrRr", .bassLow = 36,
         .drums = {{36, "x...x...x...x..."}, {38, "....x.......x..."}, {42, "..x...x...x...x."}},
         .swing = false, .seed = 404},
        {// 3: a dark ritual, Phrygian, drums of skin.
         .file = "3.mid", .bpm = 88, .num = 4, .den = 4, .key = 62, .scale = &kPhrygian,
         .progA = "i | bII | i | bvii | i | bII | iv | i", .progB = "iv | bIII | bII | i | iv | bVI | bVII | bII",
         .form = "AB", .rhythms = "x---x-x- x-----x- x--x--x- x-x-x---", .cadences = "x------- x---x---",
         .leadLow = 62, .leadHigh = 79, .legato = 0.95,
         .lead = {68, 100, 64, 60}, .counter = {}, .counterMode = 0, .counterSections = "",
         .acc = {}, .accPattern = "", .accCenter = 60, .accPower = false,
         .pad = {52, 80, 64, 80}, .padCenter = 57,
         .bass = {42, 92, 64, 50}, .bassPattern = "R-------", .bassLow = 38,
         .drums = {{36, "x.......x......."}, {41, "x..x..x.x......."}, {45, "....x.......x.x."}},
         .swing = false, .seed = 505, .cymbals = false},
        {// 4: swing.
         .file = "4.mid", .bpm = 138, .num = 4, .den = 4, .key = 65, .scale = &kMajor,
         .progA = "Imaj7 | vi7 | ii7 | V7 | iii7 | vi7 | ii7 | V7",
         .progB = "IVmaj7 | iv7 | iii7 | VI7 | ii7 | V7 | Imaj7 vi7 | ii7 V7",
         .form = "AABA", .rhythms = "x-xxx-x- x--x-xx- .xx-x-x- x-x--xx-", .cadences = "x-x----- x--x----",
         .leadLow = 65, .leadHigh = 84, .legato = 0.85,
         .lead = {65, 100, 70, 40}, .counter = {}, .counterMode = 0, .counterSections = "",
         .acc = {0, 70, 50, 40}, .accPattern = "C--c----", .accCenter = 60, .accPower = false,
         .pad = {}, .padCenter = 60,
         .bass = {32, 100, 64, 30}, .bassPattern = "R-3-5-A-", .bassLow = 33,
         .drums = {{51, "x.xxx.xx"}, {44, "..x...x."}, {36, "o......."}},
         .swing = true, .seed = 606},
        {// 5: a knights' march.
         .file = "5.mid", .bpm = 116, .num = 4, .den = 4, .key = 58, .scale = &kMajor,
         .progA = "I | IV | I | V | I | IV | V | I", .progB = "vi | iii | IV | I | ii | V | I | V",
         .form = "AAB", .rhythms = "x--xx-x- x-x-x-x- x--xx--- xxx-x-x-", .cadences = "x-x-x--- x---x---",
         .leadLow = 65, .leadHigh = 84, .legato = 0.85,
         .lead = {56, 100, 64, 40}, .counter = {57, 80, 50, 40}, .counterMode = 2, .counterSections = "AB",
         .acc = {61, 70, 80, 40}, .accPattern = "C.c.C.c.", .accCenter = 60, .accPower = false,
         .pad = {}, .padCenter = 60,
         .bass = {58, 96, 64, 40}, .bassPattern = "R---5---", .bassLow = 34,
         .drums = {{38, "x.xxx.x.x.xxx.xx"}, {36, "x.......x......."}}, .swing = false, .seed = 707},
        {// 6: shakuhachi and koto over taiko, in the "in" scale.
         .file = "6.mid", .bpm = 100, .num = 4, .den = 4, .key = 57, .scale = &kInScale,
         .progA = "i5 | i5 | bVI5 | v5 | i5 | iv5 | bVI5 bVII5 | i5", .progB = "iv5 | iv5 | i5 | i5 | bVI5 | v5 | bII5 | v5",
         .form = "AB", .rhythms = "x-----x- x---x-x- x--x--x- x-x-x---", .cadences = "x------- x---x---",
         .leadLow = 64, .leadHigh = 84, .legato = 0.95,
         .lead = {77, 104, 64, 70}, .counter = {}, .counterMode = 0, .counterSections = "",
         .acc = {107, 78, 84, 50}, .accPattern = "a.a.a.aa", .accCenter = 64, .accPower = true,
         .pad = {}, .padCenter = 60,
         .bass = {43, 80, 64, 50}, .bassPattern = "R-------", .bassLow = 33,
         .drums = {{36, "X.....x.X......."}, {41, "....x.......x.x."}, {76, "x.......x.x....."}, {37, "..x...x...x...x."}},
         .swing = false, .seed = 808, .cymbals = false},
        {// 7: suspense, string ostinato.
         .file = "7.mid", .bpm = 126, .num = 4, .den = 4, .key = 61, .scale = &kHarmonicMinor,
         .progA = "i | i | bVI | bVI | iv | iv | V | V", .progB = "i | bII | i | bII | bVI | iv | V | V7",
         .form = "AAB", .rhythms = "x---x--- x--x--x- x-x-x-x- x-----x-", .cadences = "x------- x---x---",
         .leadLow = 61, .leadHigh = 80, .legato = 0.97,
         .lead = {48, 72, 64, 60}, .counter = {60, 64, 44, 60}, .counterMode = 2, .counterSections = "B",
         .acc = {45, 60, 80, 40}, .accPattern = "aaaaaaaa", .accCenter = 56, .accPower = false,
         .pad = {}, .padCenter = 60,
         .bass = {43, 76, 64, 40}, .bassPattern = "R.R.R.R.", .bassLow = 37,
         .drums = {{36, "x.....x.x......."}, {42, "..x...x...x...x."}, {45, "..............x."}},
         .swing = false, .seed = 909},
        {// 8: a bright journey.
         .file = "8.mid", .bpm = 128, .num = 4, .den = 4, .key = 67, .scale = &kMajor,
         .progA = "I | iii | IV | V | I | iii | IV V | I", .progB = "IV | I | ii | V | IV | I | ii | V",
         .form = "AAB", .rhythms = "x-xxx-x- x--xx-x- xx-xx-x- x-x-x-xx", .cadences = "x-x-x--- x---x---",
         .leadLow = 74, .leadHigh = 93, .legato = 0.88,
         .lead = {73, 104, 64, 50}, .counter = {71, 76, 84, 50}, .counterMode = 1, .counterSections = "B",
         .acc = {25, 74, 44, 40}, .accPattern = "C-c-.cc-", .accCenter = 60, .accPower = false,
         .pad = {48, 56, 64, 60}, .padCenter = 60,
         .bass = {33, 96, 64, 30}, .bassPattern = "R--R5-A-", .bassLow = 31,
         .drums = {{36, "x......xx.x....."}, {38, "....x.......x..."}, {42, "x.x.x.x.x.x.x.x."}},
         .swing = false, .seed = 1010},
        {// 9: techno.
         .file = "9.mid", .bpm = 136, .num = 4, .den = 4, .key = 57, .scale = &kMinor,
         .progA = "i | i | bVI | bVII | i | i | bVI | bVII", .progB = "iv | iv | bVI | bVII | iv | iv | V | V",
         .form = "AAB", .rhythms = "x..x..x...x.x... x.x.x..x..x.x... x...x.x.x.x.x...",
         .cadences = "x...x...x....... x.x.x...........",
         .leadLow = 69, .leadHigh = 88, .legato = 0.9,
         .lead = {81, 90, 64, 40}, .counter = {}, .counterMode = 0, .counterSections = "",
         .acc = {80, 48, 40, 50}, .accPattern = "aaaaaaaaaaaaaaaa", .accCenter = 64, .accPower = false,
         .pad = {89, 64, 88, 70}, .padCenter = 57,
         .bass = {39, 100, 64, 10}, .bassPattern = ".R.R.R.R", .bassLow = 33,
         .drums = {{36, "X...x...x...x..."}, {39, "....x.......x..."}, {42, "..x...x...x...x."}, {46, "..........x....."}},
         .swing = false, .seed = 1111},
        {// 10: a sad ballad for piano and strings.
         .file = "10.mid", .bpm = 72, .num = 4, .den = 4, .key = 59, .scale = &kMinor,
         .progA = "i | bVI | bIII | bVII | i | bVI | iv | V", .progB = "bVI | bVII | i | i | iv | bVII | bIII | V",
         .form = "AB", .rhythms = "x--x-x-- x---x-x- x-x-x--- x-----x-", .cadences = "x------- x---x---",
         .leadLow = 66, .leadHigh = 86, .legato = 0.97,
         .lead = {0, 124, 64, 60}, .counter = {42, 88, 40, 60}, .counterMode = 2, .counterSections = "B",
         .acc = {0, 80, 70, 60}, .accPattern = "a-a-a-a-", .accCenter = 57, .accPower = false,
         .pad = {49, 78, 64, 80}, .padCenter = 60,
         .bass = {35, 104, 64, 50}, .bassPattern = "R---5---", .bassLow = 35,
         .drums = {}, .swing = false, .seed = 1212},
        {// 11: latin, Dorian, with clave and congas.
         .file = "11.mid", .bpm = 118, .num = 4, .den = 4, .key = 62, .scale = &kDorian,
         .progA = "i7 | IV7 | i7 | IV7 | v7 | bVII | IV7 | i7", .progB = "bIII | bVII | IV | i | bIII | bVII | IV7 | V7",
         .form = "AAB", .rhythms = "x-x.x-xx .xx.x-x- x-.xx-x- x--x--x-", .cadences = "x-x-x--- x--x----",
         .leadLow = 66, .leadHigh = 86, .legato = 0.8,
         .lead = {59, 100, 64, 50}, .counter = {}, .counterMode = 0, .counterSections = "",
         .acc = {24, 76, 44, 40}, .accPattern = "c.cc.c.c", .accCenter = 62, .accPower = false,
         .pad = {}, .padCenter = 60,
         .bass = {33, 98, 64, 30}, .bassPattern = "R--5R--5", .bassLow = 33,
         .drums = {{75, "x..x..x...x.x..."}, {62, "..x...xx..x...xx"}, {64, "x.......x......."}, {70, "oxoxoxoxoxoxoxox"}},
         .swing = false, .seed = 1313, .cymbals = false, .fills = false},
        {// 12: a music box mystery in three.
         .file = "12.mid", .bpm = 112, .num = 3, .den = 4, .key = 66, .scale = &kHarmonicMinor,
         .progA = "i | iv | V | i | bVI | iio | V | V", .progB = "bIII | bVII | i | bVI | iv | i | V | V7",
         .form = "AABB", .rhythms = "x-x-x- x---x- x-xxx- x----x x-x-xx", .cadences = "x----- x---x-",
         .leadLow = 73, .leadHigh = 93, .legato = 0.95,
         .lead = {10, 104, 64, 70}, .counter = {}, .counterMode = 0, .counterSections = "",
         .acc = {8, 70, 80, 60}, .accPattern = "a-a-a-", .accCenter = 66, .accPower = false,
         .pad = {49, 58, 64, 80}, .padCenter = 57,
         .bass = {46, 84, 50, 50}, .bassPattern = "R---5-", .bassLow = 42,
         .drums = {}, .swing = false, .seed = 1414},
        {// 13: the boss: harmonic minor, organ, double bass drum.
         .file = "13.mid", .bpm = 170, .num = 4, .den = 4, .key = 60, .scale = &kHarmonicMinor,
         .progA = "i | bVI | iv | V | i | bVI | bII | V", .progB = "iv | V | i | bVI | iv | bII | V | V7",
         .form = "AABA", .rhythms = "x-xxx-xx xx-x-xx- x-x-x-x- xxxx-x-x", .cadences = "x-x-x--- x---x---",
         .leadLow = 67, .leadHigh = 88, .legato = 0.9,
         .lead = {30, 96, 70, 30}, .counter = {}, .counterMode = 0, .counterSections = "",
         .acc = {48, 76, 50, 40}, .accPattern = "c.c.c.c.", .accCenter = 60, .accPower = false,
         .pad = {19, 64, 80, 60}, .padCenter = 55,
         .bass = {33, 100, 64, 20}, .bassPattern = "RRRRRRRR", .bassLow = 36,
         .drums = {{36, "x.x.x.x.x.x.x.x."}, {38, "....X.......X..."}, {51, "x.x.x.x.x.x.x.x."}},
         .swing = false, .seed = 1515},
        {// 14: funk.
         .file = "14.mid", .bpm = 104, .num = 4, .den = 4, .key = 64, .scale = &kDorian,
         .progA = "i7 | i7 | IV7 | IV7 | i7 | i7 | bVII | IV7", .progB = "bIII | IV | i7 | i7 | bVI | bVII | IV7 | V7",
         .form = "AAB", .rhythms = "x.x...x.x.xx.... ..x.x.x...x.x.x. x...x.xx..x..... x.xx..x.x...x...",
         .cadences = "x.x.x.......x... x...x...........",
         .leadLow = 64, .leadHigh = 83, .legato = 0.7,
         .lead = {62, 96, 64, 40}, .counter = {}, .counterMode = 0, .counterSections = "",
         .acc = {7, 78, 84, 30}, .accPattern = "c..c..c.c..c.c..", .accCenter = 60, .accPower = false,
         .pad = {}, .padCenter = 60,
         .bass = {36, 104, 64, 20}, .bassPattern = "R..R..r.R.5..R.A", .bassLow = 28,
         .drums = {{36, "x..x......x.x..."}, {38, "....x..o.o..x..o"}, {42, "xoxoxoxoxoxoxoxo"}},
         .swing = false, .seed = 1616},
        {// 15: a jig in six-eight.
         .file = "15.mid", .bpm = 180, .num = 6, .den = 8, .key = 62, .scale = &kMixolydian,
         .progA = "I | bVII | I | V | I | bVII | IV | V", .progB = "IV | I | bVII | I | IV | I | bVII | V",
         .form = "AABB", .rhythms = "xxxxxx x-xx-x xxx-xx x-xxxx xxxx-x", .cadences = "x--x-- x-----",
         .leadLow = 69, .leadHigh = 88, .legato = 0.85,
         .lead = {110, 104, 64, 50}, .counter = {73, 72, 84, 50}, .counterMode = 3, .counterSections = "B",
         .acc = {25, 72, 44, 40}, .accPattern = "C-cC-c", .accCenter = 60, .accPower = false,
         .pad = {}, .padCenter = 60,
         .bass = {32, 92, 64, 30}, .bassPattern = "R--5--", .bassLow = 38,
         .drums = {{36, "x.....x....."}, {45, "...x.x...x.x"}, {54, "..x..x..x..x"}},
         .swing = false, .seed = 1717},
        {// 16: slow and heavy.
         .file = "16.mid", .bpm = 80, .num = 4, .den = 4, .key = 59, .scale = &kMinor,
         .progA = "i | i | bVI | bVII | i | i | iv | V", .progB = "bVI | bVI | iv | iv | i | bII | V | V",
         .form = "AB", .rhythms = "x---x--- x--x--x- x-x-x-x- x-----x-", .cadences = "x------- x---x---",
         .leadLow = 59, .leadHigh = 79, .legato = 0.95,
         .lead = {29, 96, 64, 40}, .counter = {}, .counterMode = 0, .counterSections = "",
         .acc = {30, 80, 44, 30}, .accPattern = "C---C-c.", .accCenter = 50, .accPower = true,
         .pad = {19, 62, 84, 60}, .padCenter = 59,
         .bass = {34, 100, 64, 20}, .bassPattern = "R---R---", .bassLow = 28,
         .drums = {{36, "x.......x.x....."}, {38, "........X......."}, {42, "x...x...x...x..."}},
         .swing = false, .seed = 1818},
        {// 17: a fast, glad finale.
         .file = "17.mid", .bpm = 160, .num = 4, .den = 4, .key = 57, .scale = &kMajor,
         .progA = "I | bVII | IV | I | I | bVII | IV | V", .progB = "vi | IV | I | V | vi | IV | ii | V",
         .form = "AABA", .rhythms = "x-xxx-x- x-x-x-xx xx-x-xx- x--x-xx-", .cadences = "x-x-x--- x---x---",
         .leadLow = 69, .leadHigh = 88, .legato = 0.85,
         .lead = {56, 100, 64, 40}, .counter = {48, 76, 50, 50}, .counterMode = 3, .counterSections = "B",
         .acc = {0, 72, 80, 40}, .accPattern = "C.cC.cC.", .accCenter = 62, .accPower = false,
         .pad = {}, .padCenter = 60,
         .bass = {33, 98, 64, 30}, .bassPattern = "R-5-R-5A", .bassLow = 33,
         .drums = {{36, "x...x...x...x..."}, {38, "....x.......x..."}, {42, "..x...x...x...x."}},
         .swing = false, .seed = 1919},
    };
    return table;
}

const Style* findStyle(std::string_view name) {
    for (const Style& s : styles())
        if (s.file == name) return &s;
    return nullptr;
}

}  // namespace

std::string makeMusic(std::string_view name) {
    const Style* s = findStyle(name);
    if (!s) return {};
    return Composer(*s).file();
}

double musicSeconds(std::string_view name) {
    const Style* s = findStyle(name);
    return s ? Composer(*s).seconds() : 0.0;
}

}  // namespace kolmar::assetgen
