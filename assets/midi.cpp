#include "midi.h"

#include <algorithm>

namespace kolmar::assetgen {

namespace {

void putBE(std::string& out, std::uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void putVarLen(std::string& out, std::uint32_t v) {
    char buf[5];
    int n = 0;
    buf[n++] = static_cast<char>(v & 0x7F);
    while (v >>= 7) buf[n++] = static_cast<char>((v & 0x7F) | 0x80);
    while (n > 0) out.push_back(buf[--n]);
}

char byte(int v) { return static_cast<char>(v & 0xFF); }

}  // namespace

void MidiTrack::add(std::uint32_t tick, int order, std::string data) {
    events_.push_back({tick, order, static_cast<std::uint32_t>(events_.size()), std::move(data)});
}

void MidiTrack::tempo(std::uint32_t tick, std::uint32_t us) {
    std::string d = {byte(0xFF), byte(0x51), byte(3)};
    putBE(d, us, 3);
    add(tick, 0, d);
}

void MidiTrack::timeSignature(std::uint32_t tick, int num, int den) {
    int pow2 = 0;
    while ((1 << pow2) < den) ++pow2;
    add(tick, 0, {byte(0xFF), byte(0x58), byte(4), byte(num), byte(pow2), byte(24), byte(8)});
}

void MidiTrack::name(std::uint32_t tick, const std::string& text) {
    std::string d = {byte(0xFF), byte(0x03)};
    putVarLen(d, static_cast<std::uint32_t>(text.size()));
    d += text;
    add(tick, 0, d);
}

void MidiTrack::program(std::uint32_t tick, int channel, int program) {
    add(tick, 1, {byte(0xC0 | channel), byte(program)});
}

void MidiTrack::control(std::uint32_t tick, int channel, int controller, int value) {
    add(tick, 1, {byte(0xB0 | channel), byte(controller), byte(std::clamp(value, 0, 127))});
}

void MidiTrack::note(std::uint32_t start, std::uint32_t length, int channel, int key, int velocity) {
    if (length == 0 || key < 0 || key > 127) return;
    add(start, 3, {byte(0x90 | channel), byte(key), byte(std::clamp(velocity, 1, 127))});
    add(start + length, 2, {byte(0x80 | channel), byte(key), byte(0)});
}

std::string MidiTrack::chunk(std::uint32_t endTick) const {
    std::vector<Event> ev;
    for (const Event& e : events_) {
        Event c = e;
        if (c.tick > endTick) {
            if (c.order != 2) continue;  // nothing starts after the end
            c.tick = endTick;            // but every note is released by it
        }
        ev.push_back(std::move(c));
    }
    std::sort(ev.begin(), ev.end(), [](const Event& a, const Event& b) {
        if (a.tick != b.tick) return a.tick < b.tick;
        if (a.order != b.order) return a.order < b.order;
        return a.seq < b.seq;
    });
    std::string body;
    std::uint32_t now = 0;
    for (const Event& e : ev) {
        putVarLen(body, e.tick - now);
        now = e.tick;
        body += e.data;
    }
    putVarLen(body, endTick - now);
    body += {byte(0xFF), byte(0x2F), byte(0)};
    std::string out = "MTrk";
    putBE(out, static_cast<std::uint32_t>(body.size()), 4);
    return out + body;
}

std::string midiFile(const std::vector<MidiTrack>& tracks, int ticksPerQuarter, std::uint32_t endTick) {
    std::string out = "MThd";
    putBE(out, 6, 4);
    putBE(out, 1, 2);  // format 1: simultaneous tracks
    putBE(out, static_cast<std::uint32_t>(tracks.size()), 2);
    putBE(out, static_cast<std::uint32_t>(ticksPerQuarter), 2);
    for (const MidiTrack& t : tracks) out += t.chunk(endTick);
    return out;
}

}  // namespace kolmar::assetgen
