#include "catalogue.h"

#include "wrap.h"

namespace kolmar {

const char* elementTag(int element) {
    static const char* const tags[] = {"<無>", "<光>", "<闇>", "<火>", "<水>"};
    if (element < 0 || element > 4) return "";
    return tags[element];
}

const char* RarityGlyph(int rarity) {
    static const char* const glyphs[] = {"楽", "普", "中", "上",     "激", "極", "幻", "神",
                                         "無", "ファントム", "？", "魔", "未", "売", "合成"};
    if (rarity < 0 || rarity > 14) return "？";
    return glyphs[rarity];
}

const tcard& Catalogue::card(int k) const {
    static const tcard none{};
    if (k < 0 || k >= kCatalogueSize) return none;
    return cards[static_cast<std::size_t>(k)];
}

const ticon& Catalogue::icon(int i) const {
    static const ticon none{};
    if (i < 0 || i >= kCatalogueSize) return none;
    return icons[static_cast<std::size_t>(i)];
}

std::int32_t Catalogue::total() const {
    std::int32_t sum = 0;
    for (const tcard& c : cards) sum = wrapAdd(wrapAdd(wrapAdd(sum, c.hp), c.mp), c.rarity);
    return sum;
}

void Catalogue::installBuiltins() {
    for (const BuiltinCard& b : builtinCards()) {
        tcard& c = cards[static_cast<std::size_t>(b.number)];
        c.name = b.name;
        c.hp = b.hp;
        c.mp = b.mp;
        c.rarity = b.rarity;
    }
    for (const BuiltinIcon& b : builtinIcons()) {
        ticon& i = icons[static_cast<std::size_t>(b.number)];
        i.name = b.name;
        i.description = b.description;
        i.price_level = b.price_level;
    }
}

std::string CardPicturePath(int k) { return "cg/unit" + std::to_string(k) + ".bmp"; }

std::int32_t IconPrice(const ticon& icon) {
    return wrapMul(10, wrapAdd(icon.price_level, 1));
}

}  // namespace kolmar
