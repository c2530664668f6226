// Renders the game's music for the page as the desktop renders it
// (FluidSynth, the same soundfont, gain and loop: sound/pcm_music.h),
// compresses it to Opus in WebM and writes each piece as a script the page
// can load from file:// too:
//   kolmar-page-music <dat-dir> <out-dir>     writes <out-dir>/<piece>.js
// The script hands the sound module the piece's bytes and its loop, in
// frames at 48 kHz: play [0, loopEnd), then [loopStart, loopEnd) again and
// again. Past loopEnd the file goes on with the loop's start, so a decoder's
// padding at the end is never heard.
#include "assets/asset_list.h"
#include "tools/pagemusic/webm_opus.h"

#include "sound/pcm_music.h"
#include "sound/sdl_api.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace kolmar::pagemusic;

// Opus at 48 kbit/s keeps the synthesised stereo music clean, and its 19
// pieces (15 minutes) within some 7 MB of the site.
constexpr int kBitsPerSecond = 48000;

std::string base64(const std::string& in) {
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((in.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < in.size(); i += 3) {
        std::uint32_t v = static_cast<unsigned char>(in[i]) << 16;
        if (i + 1 < in.size()) v |= static_cast<unsigned char>(in[i + 1]) << 8;
        if (i + 2 < in.size()) v |= static_cast<unsigned char>(in[i + 2]);
        out += kDigits[(v >> 18) & 63];
        out += kDigits[(v >> 12) & 63];
        out += i + 1 < in.size() ? kDigits[(v >> 6) & 63] : '=';
        out += i + 2 < in.size() ? kDigits[v & 63] : '=';
    }
    return out;
}

// One piece as the page's script; empty with a reason in `error`.
std::string pieceScript(const kolmar::FluidApi& fl, const std::string& soundFont, const std::string& name,
                        const std::string& midi, std::string& error, std::string& summary) {
    auto renderer = kolmar::PieceRenderer::start(fl, midi, soundFont, kOpusRate, kolmar::kMusicGain, 6 * 60);
    if (!renderer) {
        error = "cannot render " + name;
        return {};
    }
    while (!renderer->step(1 << 16)) {
    }
    const kolmar::RenderedPiece& piece = *renderer->piece();
    const std::size_t loopStart = piece.loopStart(), loopEnd = piece.loopEnd();

    // The loop's start again after its end, enough for the encoder to finish
    // the last frames that count, to whole packets.
    const std::size_t frames = (loopEnd + 2 * kPacketFrames + kPacketFrames - 1) / kPacketFrames * kPacketFrames;
    std::vector<std::int16_t> pcm(piece.samples(), piece.samples() + loopEnd * 2);
    pcm.resize(frames * 2);
    for (std::size_t i = loopEnd; i < frames; ++i) {
        const std::size_t from = loopStart + (i - loopEnd) % (loopEnd - loopStart);
        pcm[i * 2] = pcm[from * 2];
        pcm[i * 2 + 1] = pcm[from * 2 + 1];
    }
    const OpusWebm webm = encodeOpusWebm(pcm.data(), frames, kBitsPerSecond);
    if (webm.bytes.empty()) {
        error = "the Opus encoder refused " + name;
        return {};
    }
    char line[160];
    std::snprintf(line, sizeof line, "%s: %.1f s, loop from %.2f s, %zu KB", name.c_str(),
                  static_cast<double>(loopEnd) / kOpusRate, static_cast<double>(loopStart) / kOpusRate,
                  webm.bytes.size() / 1024);
    summary = line;
    return "// Made by the build from " + name + " (kolmar-page-music).\n" + "KolmarSound.piece(\"" + name +
           "\", {rate: " + std::to_string(kOpusRate) + ", frames: " + std::to_string(frames) +
           ", preSkip: " + std::to_string(webm.preSkip) + ", loopStart: " + std::to_string(loopStart) +
           ", loopEnd: " + std::to_string(loopEnd) + "},\n\"" + base64(webm.bytes) + "\");\n";
}

bool writeIfChanged(const std::filesystem::path& p, const std::string& bytes) {
    {
        std::ifstream in(p, std::ios::binary);
        if (in && std::string{std::istreambuf_iterator<char>(in), {}} == bytes) return true;
    }
    const std::filesystem::path tmp = p.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << bytes;
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, p, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: kolmar-page-music <dat-dir> <out-dir>\n";
        return 2;
    }
    const std::filesystem::path dat = argv[1], outDir = argv[2];
    const kolmar::FluidApi* fl = kolmar::loadFluidApi();
    if (!fl) {
        std::cerr << "kolmar-page-music: FluidSynth (libfluidsynth3) is missing\n";
        return 1;
    }
    const std::string soundFont = kolmar::findSoundFont();
    if (soundFont.empty()) {
        std::cerr << "kolmar-page-music: no General MIDI soundfont (timgm6mb-soundfont)\n";
        return 1;
    }
    std::filesystem::create_directories(outDir);

    // A piece takes up to a few seconds of one core: several at once.
    const auto& names = kolmar::assets::kMusicFiles;
    std::vector<std::string> errors(names.size()), summaries(names.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i; (i = next++) < names.size();) {
            const std::string name(names[i]);
            std::ifstream in(dat / name, std::ios::binary);
            const std::string midi{std::istreambuf_iterator<char>(in), {}};
            if (midi.empty()) {
                errors[i] = "cannot read " + (dat / name).string();
                continue;
            }
            const std::string js = pieceScript(*fl, soundFont, name, midi, errors[i], summaries[i]);
            if (!js.empty() && !writeIfChanged(outDir / (name + ".js"), js))
                errors[i] = "cannot write " + (outDir / (name + ".js")).string();
        }
    };
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(work);
    for (auto& t : pool) t.join();

    int failed = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!errors[i].empty()) {
            std::cerr << "kolmar-page-music: " << errors[i] << "\n";
            ++failed;
        } else {
            std::printf("%s\n", summaries[i].c_str());
        }
    }
    return failed == 0 ? 0 : 1;
}
