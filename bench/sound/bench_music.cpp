// What one piece costs to synthesise into memory (once per piece and run),
// beside reading the same bytes back from a file: the price a cache on disk
// would save.
#include "sound/pcm_music.h"
#include "sound/sdl_api.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
const char* const kPieces[] = {"lorpe.mid", "0.mid", "4.mid", "13.mid"};

// A renderer's start for the piece the benchmark's argument names; null
// (and the benchmark skipped) without FluidSynth, the soundfont or dat/.
std::unique_ptr<kolmar::PieceRenderer> startRender(benchmark::State& state) {
    const kolmar::FluidApi* fl = kolmar::loadFluidApi();
    std::ifstream in(std::filesystem::path(KOLMAR_RUNTIME_DIR) / "dat" / kPieces[state.range(0)],
                     std::ios::binary);
    std::string midi{std::istreambuf_iterator<char>(in), {}};
    if (!fl || midi.empty() || !std::filesystem::exists(kSoundFont)) {
        state.SkipWithError("needs FluidSynth, the soundfont and the built dat/");
        return nullptr;
    }
    auto r = kolmar::PieceRenderer::start(*fl, std::move(midi), kSoundFont, 44100, 0.9f, 360);
    if (!r) state.SkipWithError("the piece cannot be rendered");
    return r;
}

void BM_RenderPiece(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto r = startRender(state);
        if (!r) return;
        while (!r->step(8192)) {
        }
        bytes = r->piece()->bytes();
    }
    state.SetLabel(std::string(kPieces[state.range(0)]) + ", " + std::to_string(bytes >> 20) + " MiB");
    state.counters["seconds"] = static_cast<double>(bytes) / (44100 * 4);
}
BENCHMARK(BM_RenderPiece)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(1);

// From a piece's bytes to its first slice, ready to play: how long a first
// play waits (the soundfont's loading is most of it; live synthesis waits
// for that too).
void BM_FirstSlice(benchmark::State& state) {
    for (auto _ : state) {
        auto r = startRender(state);
        if (!r) return;
        r->step(4096);
        benchmark::DoNotOptimize(r->piece().get());
    }
    state.SetLabel(kPieces[state.range(0)]);
}
BENCHMARK(BM_FirstSlice)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// Reading that many bytes back (from the page cache: the best a disk cache
// could do).
void BM_ReadRendered(benchmark::State& state) {
    const std::size_t bytes = static_cast<std::size_t>(state.range(0)) << 20;
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "kolmar-bench-pcm";
    std::vector<char> data(bytes, 1);
    std::ofstream(file, std::ios::binary).write(data.data(), static_cast<std::streamsize>(bytes));
    for (auto _ : state) {
        std::ifstream in(file, std::ios::binary);
        in.read(data.data(), static_cast<std::streamsize>(bytes));
        benchmark::DoNotOptimize(data.data());
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_ReadRendered)->Arg(8)->Arg(12)->Unit(benchmark::kMillisecond);

}  // namespace
