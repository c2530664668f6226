#pragma once
// Every sound, piece and picture the game ships, by file name. The generator
// writes exactly these and the asset test checks exactly these.
#include "data/program_info.h"

#include <array>
#include <string>
#include <string_view>

namespace kolmar::assets {

// Wave effects in dat/.
inline constexpr std::array<std::string_view, 56> kWaveFiles = {
    "1.wav",       "2.wav",     "3.wav",     "4.wav",       "at1.wav",    "at2.wav",
    "at_st.wav",   "awa.wav",   "baki.wav",  "baku.wav",    "bara.wav",   "baria.wav",
    "battle.wav",  "bli.wav",   "blood.wav", "card.wav",    "cat.wav",    "d.wav",
    "dance.wav",   "death.wav", "do.wav",    "down.wav",    "e.wav",      "end.wav",
    "fusion.wav",  "gya.wav",   "icon.wav",  "iyasi.wav",   "j.wav",      "kaifuku.wav",
    "katan.wav",   "ken.wav",   "ken2.wav",  "key.wav",     "key2.wav",   "lazer.wav",
    "live.wav",    "m.wav",     "magic.wav", "maken.wav",   "no.wav",     "noroi.wav",
    "ok.wav",      "over.wav",  "punch.wav", "ryu.wav",     "sleep.wav",  "soubi.wav",
    "syoukan.wav", "taberu.wav", "talk.wav", "turn.wav",    "turn2.wav",  "up.wav",
    "win.wav",     "yakusoku.wav",
};

// MIDI pieces in dat/: the title music, then duel tracks 0 to 17.
inline constexpr int kDuelTracks = 18;
inline constexpr std::array<std::string_view, 1 + kDuelTracks> kMusicFiles = {
    "lorpe.mid", "0.mid",  "1.mid",  "2.mid",  "3.mid",  "4.mid",  "5.mid",
    "6.mid",     "7.mid",  "8.mid",  "9.mid",  "10.mid", "11.mid", "12.mid",
    "13.mid",    "14.mid", "15.mid", "16.mid", "17.mid",
};

// Card pictures cg/unit<k>.bmp for the listed cards 0..173, 64 x 64.
inline constexpr int kCardPictures = 174;
inline constexpr int kCardPictureSize = 64;
inline std::string cardPictureName(int k) { return "unit" + std::to_string(k) + ".bmp"; }

struct PictureFile {
    std::string_view name;  // in cg/
    int width;
    int height;
};

// The transformed beings' pictures, in the order of the duel window's images
// pic1 to pic7.
inline constexpr std::array<PictureFile, 7> kTransformPictures = {{
    {"pic1.bmp", 64, 64},  // フィガロ
    {"pic2.bmp", 64, 64},  // 実戦兵
    {"pic3.bmp", 64, 64},  // 呪術士マグマ
    {"pic4.bmp", 64, 64},  // 右腕ｦ失ｯﾀﾋﾞﾝﾀｷﾝｸﾞ
    {"pic5.bmp", 64, 64},  // オクタビー兵
    {"pic6.bmp", 64, 64},  // ﾚﾌﾄｷﾝｸﾞ
    {"pic7.bmp", 64, 64},  // 南極老人星
}};

// Summoned beings, in the order of the summon table; drawn 128 x 128 in the
// summon animation.
inline constexpr std::array<PictureFile, 18> kSummonPictures = {{
    {"s_jil.bmp", 128, 128},    {"s_mebius.bmp", 128, 128}, {"s_x.bmp", 128, 128},
    {"s_luna.bmp", 128, 128},   {"s_utuwa.bmp", 128, 128},  {"s_dina.bmp", 128, 128},
    {"s_sie.bmp", 128, 128},    {"s_hell.bmp", 128, 128},   {"s_keru.bmp", 128, 128},
    {"s_an.bmp", 128, 128},     {"s_hayasi.bmp", 128, 128}, {"s_kana.bmp", 128, 128},
    {"s_end.bmp", 128, 128},    {"s_gugu.bmp", 128, 128},   {"nakama0.bmp", 128, 128},
    {"s_c.bmp", 128, 128},      {"s_elice.bmp", 128, 128},  {"s_BINTA.bmp", 128, 128},
}};

// The dead unit, the two transformations with files of their own, and the
// main window's title picture.
inline constexpr std::array<PictureFile, 4> kOtherPictures = {{
    {"char-1.bmp", 64, 64},
    {"god.bmp", 64, 64},
    {"hades.bmp", 64, 64},
    {"title.bmp", 97, 145},
}};

// The program's icon (PNG) in the sizes desktops ask for, laid out as an
// icon theme under the runtime folder, as an install lays it out under share/.
inline constexpr std::array<int, 8> kIconSizes = {16, 22, 24, 32, 48, 64, 128, 256};
inline std::string iconFile(int size) {
    const std::string n = std::to_string(size);
    return "icons/hicolor/" + n + "x" + n + "/apps/" + kAppId + ".png";
}

}  // namespace kolmar::assets
