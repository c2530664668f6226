// Writes the game's sounds, music and pictures into a runtime folder:
//   kolmar-assetgen <runtime-dir> [--sounds] [--pictures]
// Without a part named, writes both. Files whose bytes would not change are
// left untouched.
#include "assets/asset_list.h"
#include "assets/music.h"
#include "assets/pictures.h"
#include "assets/sounds.h"
#include "data/player_data.h"
#include "data/text_file.h"

#include <QGuiApplication>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

int g_written = 0;
int g_unchanged = 0;

bool writeIfChanged(const fs::path& p, const std::string& bytes) {
    {
        std::ifstream in(p, std::ios::binary);
        if (in) {
            const std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (old == bytes) {
                ++g_unchanged;
                return true;
            }
        }
    }
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::cerr << "kolmar-assetgen: cannot write " << p << "\n";
        return false;
    }
    ++g_written;
    return true;
}

bool writeSounds(const fs::path& dat) {
    bool ok = true;
    for (std::string_view name : kolmar::assets::kWaveFiles) {
        const std::string bytes = kolmar::assetgen::makeWave(name);
        if (bytes.empty()) {
            std::cerr << "kolmar-assetgen: no recipe for " << name << "\n";
            ok = false;
            continue;
        }
        ok &= writeIfChanged(dat / std::string(name), bytes);
    }
    for (std::string_view name : kolmar::assets::kMusicFiles) {
        const std::string bytes = kolmar::assetgen::makeMusic(name);
        if (bytes.empty()) {
            std::cerr << "kolmar-assetgen: no piece for " << name << "\n";
            ok = false;
            continue;
        }
        ok &= writeIfChanged(dat / std::string(name), bytes);
    }
    return ok;
}

// Names and rarities as the game will see them: the records of card.dat,
// then the built-in cards over them.
bool loadCards(const fs::path& root, kolmar::Catalogue& cat) {
    kolmar::FileError err;
    const auto bytes = kolmar::readWholeFile(root / "dat" / "card.dat", &err);
    if (!bytes) {
        std::cerr << "kolmar-assetgen: " << err.message << " (drawing the built-in cards only)\n";
    } else {
        int badLine = 0;
        if (!kolmar::ParseCardDat(*bytes, cat, &badLine)) {
            std::cerr << "kolmar-assetgen: dat/card.dat line " << badLine << ": not a number\n";
            return false;
        }
    }
    cat.installBuiltins();
    return true;
}

bool writePictures(const fs::path& root) {
    using namespace kolmar::assetgen;
    const fs::path cg = root / "cg";
    if (!loadPictureFonts()) std::cerr << "kolmar-assetgen: IPAGothic not found, using a fallback font\n";
    kolmar::Catalogue cat;
    if (!loadCards(root, cat)) return false;
    bool ok = true;
    // The listed cards always; a card beyond them only when card.dat names it
    // (the shop's random pick can reach it, and then loads its picture).
    for (int k = 0; k < kolmar::kFileRecords; ++k) {
        const kolmar::tcard& c = cat.card(k);
        if (k >= kolmar::assets::kCardPictures && c.name.empty()) continue;
        ok &= writeIfChanged(cg / kolmar::assets::cardPictureName(k), bmpBytes(cardPicture(k, c.name, c.rarity)));
    }
    for (std::size_t i = 0; i < kolmar::assets::kTransformPictures.size(); ++i)
        ok &= writeIfChanged(cg / std::string(kolmar::assets::kTransformPictures[i].name),
                             bmpBytes(transformPicture(static_cast<int>(i))));
    for (std::size_t i = 0; i < kolmar::assets::kSummonPictures.size(); ++i)
        ok &= writeIfChanged(cg / std::string(kolmar::assets::kSummonPictures[i].name),
                             bmpBytes(summonPicture(static_cast<int>(i))));
    const QImage others[] = {deadPicture(), godPicture(), hadesPicture(), titlePicture()};
    for (std::size_t i = 0; i < kolmar::assets::kOtherPictures.size(); ++i)
        ok &= writeIfChanged(cg / std::string(kolmar::assets::kOtherPictures[i].name), bmpBytes(others[i]));
    for (int size : kolmar::assets::kIconSizes) {
        const fs::path file = root / kolmar::assets::iconFile(size);
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        ok &= writeIfChanged(file, pngBytes(appIcon(size)));
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: kolmar-assetgen <runtime-dir> [--sounds] [--pictures] [--app-icons DIR]\n";
        return 2;
    }
    const fs::path root = argv[1];
    bool sounds = false, pictures = false;
    fs::path icons;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--sounds") sounds = true;
        else if (a == "--pictures") pictures = true;
        else if (a == "--app-icons" && i + 1 < argc) icons = argv[++i];
        else {
            std::cerr << "kolmar-assetgen: unknown option " << a << "\n";
            return 2;
        }
    }
    if (!sounds && !pictures && icons.empty()) sounds = pictures = true;

    const auto t0 = std::chrono::steady_clock::now();
    std::error_code ec;
    fs::create_directories(root / "dat", ec);
    fs::create_directories(root / "cg", ec);

    bool ok = true;
    if (sounds) ok &= writeSounds(root / "dat");
    if (pictures || !icons.empty()) {
        // Drawing text needs a GUI application; the offscreen platform will do.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        int qargc = 1;
        char* qargv[] = {argv[0], nullptr};
        QGuiApplication app(qargc, qargv);
        if (pictures) ok &= writePictures(root);
        // The page's icons as an installed app (PNG, as browsers take them).
        for (int size : {192, 512}) {
            if (icons.empty()) break;
            fs::create_directories(icons, ec);
            const fs::path f = icons / ("icon-" + std::to_string(size) + ".png");
            ok &= writeIfChanged(f, kolmar::assetgen::pngBytes(kolmar::assetgen::appIcon(size)));
        }
    }
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("kolmar-assetgen: %d written, %d unchanged, %.2f s\n", g_written, g_unchanged, secs);
    return ok ? 0 : 1;
}
