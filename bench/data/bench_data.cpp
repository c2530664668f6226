// LoadData and SaveData (flushed to disk) on the shipped data files.
#include "data/player_data.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// A copy of the runtime folder's dat/ so the benchmark never touches a save.
struct Scratch {
    Scratch() {
        char pattern[] = "/tmp/kolmar-bench-XXXXXX";
        root = mkdtemp(pattern);
        fs::create_directories(root / "dat");
        const fs::path from = fs::path(KOLMAR_RUNTIME_DIR);
        for (const char* f : {"card.dat", "icon.dat", "name.dat"})
            fs::copy_file(from / "dat" / f, root / "dat" / f);
        fs::copy_file(from / "share" / "my.dat", root / "dat" / "my.dat");
    }
    ~Scratch() { fs::remove_all(root); }
    fs::path root;
};

void BM_LoadData(benchmark::State& state) {
    Scratch s;
    for (auto _ : state) {
        kolmar::GameData g;
        g.paths.root = s.root;
        auto r = kolmar::LoadData(g);
        if (!r.ok) state.SkipWithError(r.error.c_str());
        benchmark::DoNotOptimize(g.cat.cards[100].hp);
    }
}
BENCHMARK(BM_LoadData)->Unit(benchmark::kMicrosecond);

void BM_SaveData(benchmark::State& state) {
    Scratch s;
    kolmar::GameData g;
    g.paths.root = s.root;
    kolmar::LoadData(g);
    for (auto _ : state) {
        ++g.my.money;
        auto r = kolmar::SaveData(g);
        if (!r.errors.empty()) state.SkipWithError(r.errors[0].c_str());
    }
}
BENCHMARK(BM_SaveData)->Unit(benchmark::kMicrosecond);

}  // namespace
