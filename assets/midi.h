#pragma once
// Standard MIDI File (format 1) writing.
#include <cstdint>
#include <string>
#include <vector>

namespace kolmar::assetgen {

class MidiTrack {
public:
    void tempo(std::uint32_t tick, std::uint32_t microsPerQuarter);
    void timeSignature(std::uint32_t tick, int num, int den);
    void name(std::uint32_t tick, const std::string& text);
    void program(std::uint32_t tick, int channel, int program);
    void control(std::uint32_t tick, int channel, int controller, int value);
    void note(std::uint32_t start, std::uint32_t length, int channel, int key, int velocity);

    // The track chunk; every event is cut at endTick, where the track ends.
    std::string chunk(std::uint32_t endTick) const;

private:
    struct Event {
        std::uint32_t tick;
        int order;  // at one tick: meta, then set-up, then note-offs, then note-ons
        std::uint32_t seq;
        std::string data;
    };
    void add(std::uint32_t tick, int order, std::string data);
    std::vector<Event> events_;
};

std::string midiFile(const std::vector<MidiTrack>& tracks, int ticksPerQuarter, std::uint32_t endTick);

}  // namespace kolmar::assetgen
