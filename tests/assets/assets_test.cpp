// The shipped sounds, pieces and pictures: every file the game names exists
// where the game looks for it, loads in the libraries the game uses, and is
// clean (no click at either end of a wave, no note left hanging at the end
// of a looping piece).
#include "assets/asset_list.h"
#include "assets/music.h"
#include "assets/sounds.h"

#include "data/cp932.h"
#include "duel/battle/skills/tables.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace kolmar::assets;

namespace {

const fs::path kRoot = KOLMAR_RUNTIME_DIR;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::uint32_t le(const std::string& b, std::size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}
std::uint32_t be(const std::string& b, std::size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

// The real audio stack of the game, with a silent device.
class Mixer {
public:
    Mixer() {
        // A silent device unless the runner chose one: no sound card needed.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (SDL_Init(SDL_INIT_AUDIO) != 0) return;
        Mix_SetSoundFonts("/usr/share/sounds/sf2/TimGM6mb.sf2");
        Mix_Init(MIX_INIT_MID);
        open_ = Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
    }
    ~Mixer() {
        if (open_) Mix_CloseAudio();
        Mix_Quit();
        SDL_Quit();
    }
    bool open() const { return open_; }

private:
    bool open_ = false;
};

struct WaveInfo {
    std::string error;  // empty when the file is a wave the game can use
    double seconds = 0;
    double firstSample = 0, lastSample = 0;  // of full scale, per channel worst
};

WaveInfo inspectWave(const std::string& b) {
    WaveInfo w;
    if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
        w.error = "not a RIFF WAVE file";
        return w;
    }
    std::size_t pos = 12;
    int channels = 0, bits = 0;
    std::uint32_t rate = 0;
    while (pos + 8 <= b.size()) {
        const std::string id = b.substr(pos, 4);
        const std::uint32_t len = le(b, pos + 4, 4);
        if (id == "fmt ") {
            if (le(b, pos + 8, 2) != 1) w.error = "not PCM";
            channels = static_cast<int>(le(b, pos + 10, 2));
            rate = le(b, pos + 12, 4);
            bits = static_cast<int>(le(b, pos + 22, 2));
        } else if (id == "data") {
            if (bits != 16 || (channels != 1 && channels != 2) || (rate != 22050 && rate != 44100)) {
                w.error = "not 16-bit mono/stereo at 22050 or 44100 Hz";
                return w;
            }
            if (pos + 8 + len > b.size() || len == 0) {
                w.error = "data chunk truncated or empty";
                return w;
            }
            const std::size_t frames = len / (2u * static_cast<unsigned>(channels));
            w.seconds = static_cast<double>(frames) / rate;
            for (int c = 0; c < channels; ++c) {
                auto sample = [&](std::size_t f) {
                    const auto v = static_cast<std::int16_t>(le(b, pos + 8 + (f * channels + c) * 2, 2));
                    return std::abs(v) / 32768.0;
                };
                w.firstSample = std::max(w.firstSample, sample(0));
                w.lastSample = std::max(w.lastSample, sample(frames - 1));
            }
            return w;
        }
        pos += 8 + len + (len & 1);
    }
    if (w.error.empty()) w.error = "no data chunk";
    return w;
}

struct MidiInfo {
    std::string error;
    double seconds = 0;
};

// Walks every track of a Standard MIDI File: each must end with its end
// marker, all tracks at the same tick, with every note released by then, so
// that the piece can start over without a note hanging across the seam.
MidiInfo inspectMidi(const std::string& b) {
    MidiInfo m;
    if (b.size() < 14 || b.compare(0, 4, "MThd") != 0 || be(b, 4, 4) != 6) {
        m.error = "no MThd header";
        return m;
    }
    const std::uint32_t tracks = be(b, 10, 2), division = be(b, 12, 2);
    if (division == 0 || (division & 0x8000)) {
        m.error = "no ticks-per-quarter division";
        return m;
    }
    std::map<std::uint32_t, std::uint32_t> tempos = {{0, 500000}};
    std::set<std::uint32_t> endTicks;
    std::size_t pos = 14;
    for (std::uint32_t t = 0; t < tracks; ++t) {
        if (pos + 8 > b.size() || b.compare(pos, 4, "MTrk") != 0) {
            m.error = "track " + std::to_string(t) + " missing";
            return m;
        }
        const std::size_t end = pos + 8 + be(b, pos + 4, 4);
        if (end > b.size()) {
            m.error = "track " + std::to_string(t) + " truncated";
            return m;
        }
        std::size_t i = pos + 8;
        std::uint32_t tick = 0;
        int running = 0;
        bool ended = false;
        std::map<int, int> sounding;  // channel * 128 + key
        auto varlen = [&]() {
            std::uint32_t v = 0;
            while (i < end) {
                const auto c = static_cast<unsigned char>(b[i++]);
                v = (v << 7) | (c & 0x7F);
                if (!(c & 0x80)) break;
            }
            return v;
        };
        while (i < end && !ended) {
            tick += varlen();
            int status = static_cast<unsigned char>(b[i]);
            if (status == 0xFF) {
                const int type = static_cast<unsigned char>(b[i + 1]);
                i += 2;
                const std::uint32_t len = varlen();
                if (type == 0x51 && len == 3) tempos[tick] = be(b, i, 3);
                if (type == 0x2F) ended = true;
                i += len;
                continue;
            }
            if (status == 0xF0 || status == 0xF7) {
                ++i;
                i += varlen();
                continue;
            }
            if (status & 0x80) {
                running = status;
                ++i;
            }
            const int kind = running & 0xF0, ch = running & 0x0F;
            const int d1 = static_cast<unsigned char>(b[i]);
            const int d2 = kind == 0xC0 || kind == 0xD0 ? 0 : static_cast<unsigned char>(b[i + 1]);
            i += kind == 0xC0 || kind == 0xD0 ? 1 : 2;
            if (kind == 0x90 && d2 > 0) ++sounding[ch * 128 + d1];
            if ((kind == 0x80 || (kind == 0x90 && d2 == 0)) && sounding[ch * 128 + d1] > 0) --sounding[ch * 128 + d1];
        }
        if (!ended || i != end) {
            m.error = "track " + std::to_string(t) + " does not close with its end marker";
            return m;
        }
        for (const auto& [k, n] : sounding)
            if (n > 0 && (k / 128) != 9) {
                m.error = "track " + std::to_string(t) + " leaves key " + std::to_string(k % 128) + " sounding";
                return m;
            }
        endTicks.insert(tick);
        pos = end;
    }
    if (endTicks.size() != 1) {
        m.error = "tracks end at different ticks";
        return m;
    }
    const std::uint32_t last = *endTicks.begin();
    std::uint32_t at = 0, us = 500000;
    for (const auto& [tick, tempo] : tempos) {
        if (tick >= last) break;
        m.seconds += static_cast<double>(tick - at) * us / division / 1e6;
        at = tick;
        us = tempo;
    }
    m.seconds += static_cast<double>(last - at) * us / division / 1e6;
    return m;
}

TEST(Assets, EveryWaveLoadsAndStartsAndEndsInSilence) {
    Mixer mixer;
    ASSERT_TRUE(mixer.open()) << SDL_GetError();
    for (std::string_view name : kWaveFiles) {
        SCOPED_TRACE(std::string(name));
        const fs::path p = kRoot / "dat" / std::string(name);
        const WaveInfo w = inspectWave(readFile(p));
        ASSERT_EQ(w.error, "");
        EXPECT_GT(w.seconds, 0.02);
        EXPECT_LT(w.seconds, 5.0);
        EXPECT_LT(w.firstSample, 0.01);
        EXPECT_LT(w.lastSample, 0.01);
        Mix_Chunk* c = Mix_LoadWAV(p.c_str());
        EXPECT_NE(c, nullptr) << Mix_GetError();
        if (c) Mix_FreeChunk(c);
    }
}

TEST(Assets, EveryPieceLoadsAndLoopsCleanly) {
    Mixer mixer;
    ASSERT_TRUE(mixer.open()) << SDL_GetError();
    std::set<std::string> seen;
    for (std::string_view name : kMusicFiles) {
        SCOPED_TRACE(std::string(name));
        const fs::path p = kRoot / "dat" / std::string(name);
        const std::string bytes = readFile(p);
        const MidiInfo m = inspectMidi(bytes);
        ASSERT_EQ(m.error, "");
        EXPECT_GE(m.seconds, 20.0);
        EXPECT_LE(m.seconds, 60.0);
        EXPECT_TRUE(seen.insert(bytes).second) << "same piece as another track";
        Mix_Music* mus = Mix_LoadMUS(p.c_str());
        ASSERT_NE(mus, nullptr) << Mix_GetError();
        EXPECT_EQ(Mix_GetMusicType(mus), MUS_MID);
        Mix_FreeMusic(mus);
    }
}

TEST(Assets, EveryPictureLoadsAtItsSize) {
    std::vector<PictureFile> all;
    std::vector<std::string> cardNames;
    for (int k = 0; k < kCardPictures; ++k) cardNames.push_back(cardPictureName(k));
    for (const std::string& n : cardNames) all.push_back({n, kCardPictureSize, kCardPictureSize});
    all.insert(all.end(), kTransformPictures.begin(), kTransformPictures.end());
    all.insert(all.end(), kSummonPictures.begin(), kSummonPictures.end());
    all.insert(all.end(), kOtherPictures.begin(), kOtherPictures.end());
    for (const PictureFile& f : all) {
        SCOPED_TRACE(std::string(f.name));
        const fs::path p = kRoot / "cg" / std::string(f.name);
        const QImage img(QString::fromStdString(p.string()), "BMP");
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(img.width(), f.width);
        EXPECT_EQ(img.height(), f.height);
    }
}

// The icon in every size, its corners transparent (the tile is rounded).
TEST(Assets, TheIconComesInEverySize) {
    for (int size : kIconSizes) {
        SCOPED_TRACE(size);
        const QImage img(QString::fromStdString((kRoot / iconFile(size)).string()), "PNG");
        ASSERT_EQ(img.size(), QSize(size, size));
        EXPECT_LT(qAlpha(img.pixel(0, 0)), 32);  // at most the edge of the line
        EXPECT_EQ(qAlpha(img.pixel(size / 2, size / 2)), 255);
    }
}

// The summon animation finds the picture of every being it shows.
TEST(Assets, EverySummonedBeingHasItsPicture) {
    for (const kolmar::SummonRow& row : kolmar::kSummonTable) {
        const bool generated = std::any_of(kSummonPictures.begin(), kSummonPictures.end(),
                                           [&](const PictureFile& f) { return f.name == row.picture; });
        EXPECT_TRUE(generated) << row.name << " " << row.picture;
    }
}

// Built-in cards of every element, and two of one element (71, 76): each
// picture is its own, not a stand-in copy.
TEST(Assets, CardPicturesAreDistinct) {
    std::set<std::string> seen;
    for (int k : {71, 72, 73, 74, 75, 76, 100, 136, 173})
        EXPECT_TRUE(seen.insert(readFile(kRoot / "cg" / cardPictureName(k))).second) << "card " << k;
}

// The pictures follow card.dat: a listed card without a name still gets its
// (neutral) picture, and a card beyond the listed ones gets one when the file
// names it, since the shop's random pick can reach it.
TEST(Assets, PicturesFollowTheCardFile) {
    const fs::path dir = fs::temp_directory_path() / ("kolmar-assets-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "dat");
    std::string card;
    for (int k = 0; k < 255; ++k) {
        const std::string name = k == 3 ? "炎の剣士" : k == 200 ? "番外" : "";
        card += kolmar::toCp932(name) + "\r\n1\r\n1\r\n1\r\n";
    }
    std::ofstream(dir / "dat" / "card.dat", std::ios::binary) << card;
    const std::string cmd = std::string("\"") + KOLMAR_ASSETGEN + "\" \"" + dir.string() + "\" --pictures > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    for (int k : {0, 3, 173, 200}) {
        const QImage img(QString::fromStdString((dir / "cg" / cardPictureName(k)).string()), "BMP");
        EXPECT_EQ(img.size(), QSize(64, 64)) << "card " << k;
    }
    EXPECT_FALSE(fs::exists(dir / "cg" / cardPictureName(201)));
    EXPECT_NE(readFile(dir / "cg" / cardPictureName(3)), readFile(dir / "cg" / cardPictureName(8)))
        << "a named card looks like a nameless one";
    fs::remove_all(dir);
}

TEST(Assets, GenerationIsDeterministicAndMatchesTheBuild) {
    for (std::string_view name : {"punch.wav", "win.wav"}) {
        const std::string a = kolmar::assetgen::makeWave(name);
        EXPECT_EQ(a, kolmar::assetgen::makeWave(name)) << name;
        EXPECT_EQ(a, readFile(kRoot / "dat" / std::string(name))) << name;
    }
    const std::string m = kolmar::assetgen::makeMusic("lorpe.mid");
    EXPECT_EQ(m, kolmar::assetgen::makeMusic("lorpe.mid"));
    EXPECT_EQ(m, readFile(kRoot / "dat" / "lorpe.mid"));
}

}  // namespace
