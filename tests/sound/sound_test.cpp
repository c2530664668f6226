// The SDL service against the real mixer, with SDL's dummy audio driver: a
// mixer that keeps real time but has no speaker.
#include "sound/sdl_sound_service.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace kolmar {
namespace {

void put16(std::string& s, int v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A mono 16-bit tone of the given length.
void writeTone(const std::filesystem::path& p, int ms, double hz) {
    const int rate = 22050;
    const int n = rate * ms / 1000;
    std::string data;
    for (int i = 0; i < n; ++i) put16(data, static_cast<int>(8000 * std::sin(2 * M_PI * hz * i / rate)));
    std::string f = "RIFF";
    put32(f, 36 + static_cast<std::uint32_t>(data.size()));
    f += "WAVEfmt ";
    put32(f, 16);
    put16(f, 1);
    put16(f, 1);
    put32(f, rate);
    put32(f, rate * 2);
    put16(f, 2);
    put16(f, 16);
    f += "data";
    put32(f, static_cast<std::uint32_t>(data.size()));
    f += data;
    std::ofstream(p, std::ios::binary) << f;
}

// One quarter note at 120 bpm: about half a second.
void writeShortMidi(const std::filesystem::path& p) {
    const unsigned char bytes[] = {
        'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,
        'M', 'T', 'r', 'k', 0, 0, 0, 12,
        0x00, 0x90, 60, 100,   // note on
        0x60, 0x80, 60, 0,     // 96 ticks later: note off
        0x00, 0xFF, 0x2F, 0x00};
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

class SdlSound : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        char pattern[] = "/tmp/kolmar-sound-XXXXXX";
        dir = mkdtemp(pattern);
        writeTone(dir / "long.wav", 300, 440);
        writeTone(dir / "next.wav", 100, 660);
        writeTone(dir / "other.wav", 100, 880);
        std::ofstream(dir / "broken.wav") << "not a wave";
        writeShortMidi(dir / "short.mid");
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(dir); }

    void SetUp() override {
        sound = std::make_unique<SdlSoundService>(dir);
        // the device opens on the service's own thread
        for (int i = 0; i < 200 && !sound->audioOpen(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!sound->audioOpen()) GTEST_SKIP() << "no audio driver";
    }

    static std::filesystem::path dir;
    std::unique_ptr<SdlSoundService> sound;
};
std::filesystem::path SdlSound::dir;

const SdlSoundService::Started* find(const std::vector<SdlSoundService::Started>& h,
                                     const std::string& file) {
    for (const auto& s : h)
        if (s.file == file) return &s;
    return nullptr;
}

TEST_F(SdlSound, OneChannelQueuesOtherChannelsOverlap) {
    sound->PlayWaveCh3("long.wav");
    sound->PlayWaveCh3("next.wav");
    sound->PlayWaveCh0("other.wav");
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    auto h = sound->history();
    auto* first = find(h, "long.wav");
    auto* second = find(h, "next.wav");
    auto* other = find(h, "other.wav");
    ASSERT_TRUE(first && second && other);
    EXPECT_EQ(first->channel, 3);
    EXPECT_EQ(second->channel, 3);
    EXPECT_EQ(other->channel, 0);
    // the second wave waits for the first; the other channel does not
    EXPECT_GE(second->ticks - first->ticks, 250u);
    EXPECT_LT(other->ticks - first->ticks, 100u);
}

TEST_F(SdlSound, MissingAndBrokenFilesAreSilent) {
    sound->PlayWaveCh0("missing.wav");
    sound->PlayWaveCh0("broken.wav");
    sound->PlayWaveCh0("../outside.wav");
    sound->PlayWaveCh0("next.wav");
    sound->PlayMusic("missing.mid");
    ASSERT_TRUE(sound->waitUntilIdle(2000));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    auto h = sound->history();
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0].file, "next.wav");
    EXPECT_FALSE(sound->musicPlaying());
}

TEST_F(SdlSound, MusicRepeatsUntilStopped) {
    sound->PlayMusic("short.mid");
    ASSERT_TRUE(sound->waitUntilIdle(5000));
    ASSERT_TRUE(sound->musicPlaying()) << "MIDI needs the General MIDI soundfont";
    // several times the piece's length later it is still going
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_TRUE(sound->musicPlaying());
    sound->PlayMusic("");  // an empty name changes nothing
    ASSERT_TRUE(sound->waitUntilIdle(2000));
    EXPECT_TRUE(sound->musicPlaying());
    sound->PlayMusic("not");
    ASSERT_TRUE(sound->waitUntilIdle(2000));
    EXPECT_FALSE(sound->musicPlaying());
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    EXPECT_FALSE(sound->musicPlaying());
    sound->PlayMusic("not");  // stopping twice is harmless
    ASSERT_TRUE(sound->waitUntilIdle(2000));
}

}  // namespace
}  // namespace kolmar
