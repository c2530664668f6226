#include "tools/sim/program.h"

#include "data/text_file.h"

#include <system_error>

namespace kolmar::tools {

Program::Program(const Catalogue& c, std::uint64_t seed)
    : cat(c), random(seed), duel(DuelServices{&my, &cat, &sound, &pane, &view, &random, &host}) {}

std::filesystem::path programFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return std::filesystem::current_path(ec);
    return exe.parent_path();
}

namespace {

// The records 0..254 of one catalogue file, read as the game reads them.
bool readRecords(const std::filesystem::path& file,
                 const std::function<void(int, TextReader&, bool&)>& record, std::string* error) {
    FileError err;
    auto bytes = readWholeFile(file, &err);
    if (!bytes) {
        *error = file.string() + ": " + err.message;
        return false;
    }
    TextReader r(std::move(*bytes));
    for (int k = 0; k < kFileRecords; ++k) {
        bool ok = true;
        record(k, r, ok);
        if (!ok) {
            *error = file.string() + ": line " + std::to_string(r.lastLine()) + " is not a number";
            return false;
        }
    }
    return true;
}

bool number(TextReader& r, std::int32_t& field) {
    auto v = r.readNumber();
    if (!v) return false;
    field = *v;
    return true;
}

}  // namespace

bool loadCatalogue(const std::filesystem::path& root, Catalogue& cat, std::string* error) {
    const bool cards = readRecords(root / "dat" / "card.dat", [&](int k, TextReader& r, bool& ok) {
        tcard& c = cat.cards[static_cast<std::size_t>(k)];
        c.name = r.readString();
        ok = number(r, c.hp) && number(r, c.mp) && number(r, c.rarity);
    }, error);
    if (!cards) return false;
    const bool icons = readRecords(root / "dat" / "icon.dat", [&](int i, TextReader& r, bool& ok) {
        ticon& c = cat.icons[static_cast<std::size_t>(i)];
        c.name = r.readString();
        c.description = r.readString();
        ok = number(r, c.price_level);
    }, error);
    if (!icons) return false;
    cat.installBuiltins();
    return true;
}

std::uint64_t mixSeed(std::uint64_t seed, std::uint64_t stream) {
    std::uint64_t z = seed * 0x9E3779B97F4A7C15ULL + stream * 0xD1B54A32D192ED03ULL + 0x632BE59BD9B4E019ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

}  // namespace kolmar::tools
