/*
 * Holds the recipe table and turns copies of a material card into one result card. Duels played
 * decide how many recipes, counted from the first, are open. Synthesise() makes all its checks
 * before it touches a count, so a failed attempt changes nothing.
 */
#include "collection/synthesis.h"

#include "collection/card_text.h"
#include "collection/counts.h"

#include <algorithm>

namespace kolmar {

const std::array<Recipe, kRecipeCount>& Recipes() {
    // Built once, on the first call, and shared by all later ones.
    static const std::array<Recipe, kRecipeCount> table = [] {
        static constexpr int results[kRecipeCount] = {136, 137, 146, 147, 148, 149, 150, 151,
                                                      152, 153, 154, 155, 156, 157, 158, 159,
                                                      160, 161, 162, 165, 167, 170, 172, 173};
        std::array<Recipe, kRecipeCount> t{};
        for (int k = 0; k < kRecipeCount; ++k) {
            // Recipe 0 needs 5 duels and 10 copies, recipe 5 needs 30 duels and 8 copies. From
            // recipe 16 on the need stays at 2, where the formula alone would fall to -1 at recipe
            // 23.
            t[static_cast<std::size_t>(k)] = {results[k], 5 * (k + 1), k, std::max(2, 10 - k / 2)};
        }
        return t;
    }();
    return table;
}

int UnlockedRecipeCount(std::int32_t duels) {
    // Also keeps a negative duel count from giving a negative number of recipes.
    if (duels < 5) return 0;
    return static_cast<int>(std::min<std::int32_t>(kRecipeCount, duels / 5));
}

std::string RecipeText(const Catalogue& cat, const tmy& my, int k) {
    if (k < 0 || k >= kRecipeCount) return std::string();
    const Recipe& r = Recipes()[static_cast<std::size_t>(k)];
    return CardInfoText(cat, my, r.result) + "\r\r●素材：『" + cat.card(r.material).name + "』" +
           std::to_string(r.needed) + "枚";
}

std::string MaterialLine(const Catalogue& cat, const tmy& my, int k) {
    if (k < 0 || k >= kRecipeCount) return std::string();
    const Recipe& r = Recipes()[static_cast<std::size_t>(k)];
    return cat.card(r.material).name + "の所持：" + std::to_string(my.cardCount(r.material)) + "枚";
}

Synthesis Synthesise(tmy& my, const Catalogue& cat, int k) {
    Synthesis s;
    // The unlocked count is at most kRecipeCount, so this test also keeps k inside the table.
    if (k < 0 || k >= UnlockedRecipeCount(my.duels)) return s;
    const Recipe& r = Recipes()[static_cast<std::size_t>(k)];
    const std::string& name = cat.card(r.result).name;
    if (name.empty()) return s;
    if (my.cardCount(r.material) < r.needed) {
        s.outcome = Synthesis::Outcome::NotEnoughMaterial;
        return s;
    }
    // Materials are cards 0 to 23 and results start at 136, so the two references never name the
    // same count.
    std::int32_t& result = my.card_count[static_cast<std::size_t>(r.result)];
    std::int32_t& material = my.card_count[static_cast<std::size_t>(r.material)];
    result = AddOneCapped(result);
    material -= r.needed;
    s.outcome = Synthesis::Outcome::Made;
    s.message = "カード【" + name + "】を生み出した!!\r\r" + name + "＞所持：" + std::to_string(result) +
                "枚\r" + cat.card(r.material).name + "＞所持：" + std::to_string(material) + "枚";
    return s;
}

}  // namespace kolmar
