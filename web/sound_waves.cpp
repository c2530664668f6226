// The page's wave effects, made in its sound worker by the asset generator's
// own recipes: the same bytes as the desktop's dat/*.wav, for some 60 KB of
// code instead of 4 MB of files.
#include "assets/asset_list.h"
#include "assets/sounds.h"

#include <emscripten/emscripten.h>

#include <string>

extern "C" {

// The wave file of that name, valid until the next call; null (size 0) for
// a name without a recipe.
EMSCRIPTEN_KEEPALIVE const char* kolmar_wave(const char* name, int* size) {
    static std::string bytes;
    bytes = kolmar::assetgen::makeWave(name);
    *size = static_cast<int>(bytes.size());
    return bytes.empty() ? nullptr : bytes.data();
}

// Every wave the game plays, one name a line.
EMSCRIPTEN_KEEPALIVE const char* kolmar_wave_names() {
    static std::string names;
    if (names.empty())
        for (std::string_view n : kolmar::assets::kWaveFiles) names.append(n).append("\n");
    return names.c_str();
}

}  // extern "C"
