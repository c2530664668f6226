#include "collection/card_text.h"
#include "collection/synthesis.h"
#include "rules_fixture.h"

namespace kolmar::test {
namespace {

class SynthesisRules : public CollectionRules {
protected:
    void SetUp() override {
        CollectionRules::SetUp();
        for (int k = 0; k < kRecipeCount; ++k) setCard(k, "素材" + std::to_string(k), 1, 1, 0);
        my.duels = 120;
    }
};

TEST_F(SynthesisRules, RecipesUnlockEveryFiveDuels) {
    const struct {
        std::int32_t duels;
        int unlocked;
    } cases[] = {{-5, 0}, {0, 0}, {4, 0}, {5, 1}, {9, 1}, {10, 2}, {119, 23}, {120, 24}, {9999, 24}};
    for (const auto& c : cases) EXPECT_EQ(UnlockedRecipeCount(c.duels), c.unlocked) << c.duels;
}

TEST_F(SynthesisRules, RecipeTable) {
    const struct {
        int k, result;
        std::int32_t needed;
        const char* name;
    } cases[] = {{0, 136, 10, "トップス"}, {1, 137, 10, "リーフレット"}, {2, 146, 9, "ルナステップ"},
                 {15, 159, 3, "わたっ娘"}, {16, 160, 2, "ｸﾘｰﾅｰ･ﾔﾑﾔﾑ"}, {19, 165, 2, "ﾄﾞﾗｺﾞﾝﾊﾞｽﾀｰ"},
                 {23, 173, 2, "ホモ"}};
    for (const auto& c : cases) {
        const Recipe& r = Recipes()[static_cast<std::size_t>(c.k)];
        EXPECT_EQ(r.result, c.result);
        EXPECT_EQ(r.material, c.k);
        EXPECT_EQ(r.needed, c.needed);
        EXPECT_EQ(r.duels, 5 * (c.k + 1));
        EXPECT_EQ(cat.card(r.result).name, c.name);
        EXPECT_EQ(cat.card(r.result).rarity, 14);
    }
    for (int k = 16; k < kRecipeCount; ++k) EXPECT_EQ(Recipes()[static_cast<std::size_t>(k)].needed, 2);
}

TEST_F(SynthesisRules, ExactlyEnoughMaterialSucceeds) {
    cards(0) = 10;
    const Synthesis s = Synthesise(my, cat, 0);
    EXPECT_EQ(s.outcome, Synthesis::Outcome::Made);
    EXPECT_EQ(cards(0), 0);
    EXPECT_EQ(cards(136), 1);
    EXPECT_EQ(s.message, "カード【トップス】を生み出した!!\r\rトップス＞所持：1枚\r素材0＞所持：0枚");
}

TEST_F(SynthesisRules, TooFewCopiesChangeNothing) {
    cards(0) = 9;
    EXPECT_EQ(Synthesise(my, cat, 0).outcome, Synthesis::Outcome::NotEnoughMaterial);
    EXPECT_EQ(cards(0), 9);
    EXPECT_EQ(cards(136), 0);
}

TEST_F(SynthesisRules, CopiesInTheDeckAreNotMaterial) {
    cards(16) = 1;
    my.deck[0] = 16;
    my.deck[1] = 16;
    EXPECT_EQ(Synthesise(my, cat, 16).outcome, Synthesis::Outcome::NotEnoughMaterial);
    EXPECT_EQ(cards(16), 1);
    EXPECT_EQ(MaterialLine(cat, my, 16), "素材16の所持：1枚");
}

TEST_F(SynthesisRules, TheCapNeverLowersTheResult) {
    const struct {
        std::int32_t before, after;
    } cases[] = {{98, 99}, {99, 99}, {120, 120}};
    for (const auto& c : cases) {
        cards(20) = 5;
        cards(167) = c.before;
        EXPECT_EQ(Synthesise(my, cat, 20).outcome, Synthesis::Outcome::Made);
        EXPECT_EQ(cards(167), c.after);
        EXPECT_EQ(cards(20), 3) << "the material is used up at the cap too";
    }
}

TEST_F(SynthesisRules, LockedOrUnknownRecipesAreRefused) {
    cards(5) = 50;
    my.duels = 29;  // recipe 5 needs 30
    EXPECT_EQ(Synthesise(my, cat, 5).outcome, Synthesis::Outcome::NoRecipe);
    EXPECT_EQ(Synthesise(my, cat, -1).outcome, Synthesis::Outcome::NoRecipe);
    EXPECT_EQ(Synthesise(my, cat, 24).outcome, Synthesis::Outcome::NoRecipe);
    EXPECT_EQ(cards(5), 50);
    cat.cards[149].name.clear();  // result card missing from the catalogue
    my.duels = 30;
    EXPECT_EQ(Synthesise(my, cat, 5).outcome, Synthesis::Outcome::NoRecipe);
    EXPECT_EQ(cards(5), 50);
}

TEST_F(SynthesisRules, RecipeText) {
    cards(2) = 4;
    EXPECT_EQ(RecipeText(cat, my, 2), CardInfoText(cat, my, 146) + "\r\r●素材：『素材2』9枚");
    EXPECT_EQ(MaterialLine(cat, my, 2), "素材2の所持：4枚");
}

}  // namespace
}  // namespace kolmar::test
