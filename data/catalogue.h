#pragma once
// The card and icon catalogues: numbers 0 to 255, filled once at start-up.
#include <array>
#include <cstdint>
#include <string>

namespace kolmar {

constexpr int kCatalogueSize = 256;  // entries 0..255; 255 is never filled
constexpr int kFileRecords = 255;    // records 0..254 in card.dat / icon.dat
constexpr int kListedCards = 174;    // screens list cards 0..173
constexpr int kListedIcons = 168;    // the icon screen lists icons 0..167

enum Element : int { kNone = 0, kLight = 1, kDark = 2, kFire = 3, kWater = 4 };

// "<無>" .. "<水>"; empty for a value outside 0..4.
const char* elementTag(int element);
inline int cardElement(int card) { return card % 5; }

struct tcard {
    std::string name;  // empty: no card with this number
    std::int32_t hp = 0;
    std::int32_t mp = 0;
    std::int32_t rarity = 0;
};

struct ticon {
    std::string name;
    std::string description;
    std::int32_t price_level = 0;
};

// "楽" .. "合成"; "？" for 10 and any unknown class.
const char* RarityGlyph(int rarity);

struct Catalogue {
    std::array<tcard, kCatalogueSize> cards{};
    std::array<ticon, kCatalogueSize> icons{};

    // Out-of-range numbers yield an empty entry, never a stray read.
    const tcard& card(int k) const;
    const ticon& icon(int i) const;
    bool cardExists(int k) const { return !card(k).name.empty(); }
    bool iconExists(int i) const { return !icon(i).name.empty(); }

    // Sum of hp + mp + rarity over all 256 card entries, wrapping in 32 bits.
    std::int32_t total() const;

    void installBuiltins();
};

// The picture of card k, relative to the program's folder.
std::string CardPicturePath(int k);

// Shop price of icon i: 10 x (price level + 1).
std::int32_t IconPrice(const ticon& icon);

struct BuiltinCard {
    int number;
    const char* name;
    std::int32_t hp, mp, rarity;
};
struct BuiltinIcon {
    int number;
    const char* name;
    const char* description;
    std::int32_t price_level;
};
const std::array<BuiltinCard, 103>& builtinCards();
const std::array<BuiltinIcon, 125>& builtinIcons();

}  // namespace kolmar
