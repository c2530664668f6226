// The SDL service against the real mixer, with SDL's dummy audio driver: a
// mixer that keeps real time but has no speaker; and its music through the
// disk driver, whose output file can be measured.
#include "sound/sdl_sound_service.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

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

// A short phrase on the piano (program 0): `notes` notes of 0.25 s from
// `key` up in thirds, the last one held, so its ring lasts beyond the end.
void writePhrase(const std::filesystem::path& p, int key, int notes) {
    std::string t;
    t += {0x00, static_cast<char>(0xC0), 0x00};
    for (int i = 0; i < notes; ++i) {
        const char k = static_cast<char>(key + 4 * i);
        t += {0x00, static_cast<char>(0x90), k, 0x64};
        t += {0x30, static_cast<char>(0x80), k, 0x00};  // 48 ticks: an eighth at 120 bpm
    }
    t += {0x00, static_cast<char>(0xFF), 0x2F, 0x00};
    std::string f = "MThd";
    f += {0, 0, 0, 6, 0, 0, 0, 1, 0, 96};
    f += "MTrk";
    f += {0, 0, 0, static_cast<char>(t.size())};
    std::ofstream(p, std::ios::binary) << f << t;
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
    // Started in one pass over the channels, the other may come first.
    EXPECT_LT(std::abs(static_cast<long>(other->ticks) - static_cast<long>(first->ticks)), 100);
}

TEST_F(SdlSound, TheOpenDeviceLeavesInterruptAndTerminateToTheProgram) {
    for (int sig : {SIGINT, SIGTERM}) {
        struct sigaction now {};
        ASSERT_EQ(sigaction(sig, nullptr, &now), 0);
        EXPECT_EQ(now.sa_handler, SIG_DFL) << "signal " << sig;
    }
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

// The music as it comes out of the mixer, through SDL's disk driver (faster
// than real time): stereo 16-bit samples from the first sound on.
class MusicOutput : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/kolmar-music-XXXXXX";
        dir = mkdtemp(pattern);
        writePhrase(dir / "phrase.mid", 60, 4);
    }
    void TearDown() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::filesystem::remove_all(dir);
    }

    // Plays `piece` for at least `seconds` of device time.
    std::vector<std::int16_t> capture(const std::string& piece, SdlSoundOptions options, int seconds) {
        const std::filesystem::path out = dir / "out.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "4", 1);  // a 23-ms buffer every 4 ms
        {
            SdlSoundService sound(dir, options);
            for (int i = 0; i < 200 && !sound.audioOpen(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (!sound.audioOpen()) return {};
            sound.PlayMusic(piece);
            EXPECT_TRUE(sound.waitUntilIdle(5000));
            // The piece has started: wait for that much more output.
            const auto want = std::filesystem::file_size(out) + seconds * 44100u * 4;
            for (int i = 0; i < 2000 && std::filesystem::file_size(out) < want; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            stats = sound.musicStats();
        }
        std::ifstream f(out, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(f)), {});
        std::vector<std::int16_t> s(bytes.size() / 2);
        std::memcpy(s.data(), bytes.data(), s.size() * 2);
        std::size_t first = 0;
        while (first < s.size() && s[first] == 0) ++first;
        return {s.begin() + static_cast<std::ptrdiff_t>(first & ~std::size_t{1}), s.end()};
    }

    std::filesystem::path dir;
    SdlSoundService::MusicStats stats;
};

double rms(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

TEST_F(MusicOutput, LoopedPieceFromMemorySoundsAsLiveSynthesis) {
    constexpr int kSeconds = 4;  // four passes of the one-second phrase
    const auto live = capture("phrase.mid", {.liveMusic = true}, kSeconds);
    if (live.empty()) GTEST_SKIP() << "no disk audio driver";
    ASSERT_EQ(stats.live, 1) << "MIDI needs the General MIDI soundfont";
    const auto pcm = capture("phrase.mid", {}, kSeconds);
    ASSERT_EQ(stats.renders, 1);
    ASSERT_EQ(stats.live, 0);

    constexpr std::size_t kRate = 44100, kPass = kRate * 2;  // one second, stereo
    const std::size_t n = 3 * kPass + kPass / 2;
    ASSERT_GE(live.size(), n);
    ASSERT_GE(pcm.size(), n);
    // Not silent, and as loud as live over every pass.
    EXPECT_GT(rms(pcm, 0, n), 1000);
    for (std::size_t p = 0; p + kPass <= n; p += kPass)
        EXPECT_NEAR(20 * std::log10(rms(pcm, p, p + kPass) / rms(live, p, p + kPass)), 0.0, 0.5)
            << "pass " << p / kPass;
    // The first pass is the same synthesis, sample for sample.
    std::size_t differ = 0;
    for (std::size_t i = 0; i < kPass; ++i) differ += std::abs(pcm[i] - live[i]) > 2;
    EXPECT_LT(differ, kPass / 1000);
    // Later passes carry the last note's ring into their start, as live
    // does; without it the second would begin as quietly as the first.
    const std::size_t w = kRate / 50 * 2;  // 20 ms
    EXPECT_GT(rms(pcm, kPass, kPass + w), 1.2 * rms(pcm, 0, w));
    // The envelope follows the live one. Live passes differ a little among
    // themselves (a note may fall one synthesis block later): up to 3 dB in
    // a window, a few tenths on average.
    double worst = 0, sum = 0;
    int windows = 0;
    for (std::size_t i = kPass; i + w <= n; i += w, ++windows) {
        const double d = std::abs(20 * std::log10((rms(pcm, i, i + w) + 1) / (rms(live, i, i + w) + 1)));
        worst = std::max(worst, d);
        sum += d;
    }
    EXPECT_LT(worst, 3.0);
    EXPECT_LT(sum / windows, 0.5);
}

TEST_F(MusicOutput, ChangedFileIsRenderedAnew) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlSoundService sound(dir);
    for (int i = 0; i < 200 && !sound.audioOpen(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!sound.audioOpen()) GTEST_SKIP() << "no audio driver";
    auto play = [&](const char* name) {
        sound.PlayMusic(name);
        EXPECT_TRUE(sound.waitUntilRendered(10000));
        return sound.musicStats();
    };
    ASSERT_EQ(play("phrase.mid").renders, 1) << "MIDI needs the General MIDI soundfont";
    play("not");
    EXPECT_EQ(play("phrase.mid").cacheHits, 1);
    EXPECT_TRUE(sound.musicPlaying());
    writePhrase(dir / "phrase.mid", 64, 3);
    const auto changed = play("phrase.mid");
    EXPECT_EQ(changed.renders, 2);
    EXPECT_EQ(changed.cacheHits, 1);
    EXPECT_TRUE(sound.musicPlaying());
}

}  // namespace
}  // namespace kolmar
