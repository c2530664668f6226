#include "collection/card_text.h"
#include "collection/deck.h"
#include "rules_fixture.h"

namespace kolmar::test {
namespace {

using DeckRules = CollectionRules;

TEST_F(DeckRules, CardInfoTextHasFiveLinesAndTheInDeckMark) {
    cards(72) = 2;  // コルテマー, HP 7, MP 7, class 10; 72 mod 5 = 2
    EXPECT_EQ(CardInfoText(cat, my, 72), "★コルテマー <闇>\rHP:7\rMP:7\r所持：2枚\rレア度:？");
    EXPECT_EQ(CardInfoText(cat, my, 72, true), "★コルテマー <闇>inデッキ\rHP:7\rMP:7\r所持：2枚\rレア度:？");
}

TEST_F(DeckRules, ElementAndRarityGlyphInTheInfoText) {
    struct Case {
        int card, rarity;
        const char* firstLine;
        const char* glyph;
    };
    const Case cases[] = {
        {7, 0, "★X <闇>", "楽"},  {10, 9, "★X <無>", "ファントム"}, {11, 10, "★X <光>", "？"},
        {13, 15, "★X <火>", "？"}, {14, -1, "★X <水>", "？"},       {63, 14, "★X <火>", "合成"},
    };
    for (const Case& c : cases) {
        setCard(c.card, "X", 1, 2, c.rarity);
        const std::string text = CardInfoText(cat, my, c.card);
        EXPECT_EQ(text.substr(0, text.find('\r')), c.firstLine) << c.card;
        EXPECT_EQ(text.substr(text.rfind('\r') + 1), std::string("レア度:") + c.glyph) << c.card;
    }
}

TEST_F(DeckRules, RowTexts) {
    cards(71) = 1;
    my.deck[0] = 72;
    EXPECT_EQ(CollectionRowText(cat, my, 71), "黒き影");
    EXPECT_EQ(CollectionRowText(cat, my, 72), "????");  // its only copy is in the deck
    EXPECT_EQ(DeckRowText(cat, my, 0), "コルテマー");
    EXPECT_EQ(DeckRowText(cat, my, 1), "･････････");
    EXPECT_EQ(std::string(kEmptySlotRow).size(), 27u);  // nine three-byte dots
}

TEST_F(DeckRules, AddFillsTheLowestGapAndTakesACopy) {
    cards(71) = 2;
    my.deck = {72, -1, 73, -1, -1, -1, -1, -1, -1, -1};
    EXPECT_EQ(AddToDeck(my, cat, 71), 1);
    EXPECT_EQ(AddToDeck(my, cat, 71), 3);
    EXPECT_EQ(cards(71), 0);
    EXPECT_EQ(AddToDeck(my, cat, 71), -1);  // no copy left
    EXPECT_EQ(cards(71), 0);
    EXPECT_EQ(my.deck[4], -1);
}

TEST_F(DeckRules, ThreeCopiesFillThreeSlotsAndNoMore) {
    cards(80) = 3;
    for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(AddToDeck(my, cat, 80), slot);
    EXPECT_EQ(AddToDeck(my, cat, 80), -1);
    EXPECT_EQ(my.deck[3], -1);
    EXPECT_EQ(cards(80), 0);
}

TEST_F(DeckRules, AddRefusals) {
    struct Case {
        const char* what;
        int card;
        std::int32_t count;
        bool fullDeck;
        bool nameless;
    };
    const Case cases[] = {
        {"full deck", 71, 5, true, false},   {"not owned", 71, 0, false, false},
        {"negative count", 71, -1, false, false}, {"no name", 200, 4, false, true},
        {"no card", -1, 0, false, false},    {"past the catalogue", 300, 0, false, false},
    };
    for (const Case& c : cases) {
        SetUp();
        my.card_count.fill(0);
        if (c.card >= 0 && c.card < kCatalogueSize) cards(c.card) = c.count;
        if (c.fullDeck) my.deck.fill(72);
        const tmy before = my;
        EXPECT_EQ(AddToDeck(my, cat, c.card), -1) << c.what;
        EXPECT_EQ(my.deck, before.deck) << c.what;
        EXPECT_EQ(my.card_count, before.card_count) << c.what;
    }
}

TEST_F(DeckRules, RemoveClosesTheGap) {
    my.deck = {71, 72, 73, 74, 75, 76, 77, 78, 79, 80};
    EXPECT_EQ(RemoveFromDeck(my, 2), 73);
    EXPECT_EQ(my.deck, (std::array<std::int32_t, 10>{71, 72, 74, 75, 76, 77, 78, 79, 80, -1}));
    EXPECT_EQ(cards(73), 1);
    EXPECT_EQ(CollectionRowText(cat, my, 73), "彼女達");

    EXPECT_EQ(RemoveFromDeck(my, 8), 80);  // the last filled slot
    EXPECT_EQ(my.deck[8], -1);
    EXPECT_EQ(RemoveFromDeck(my, 9), -1);  // empty slot
    EXPECT_EQ(RemoveFromDeck(my, 10), -1);
    EXPECT_EQ(RemoveFromDeck(my, -1), -1);
    EXPECT_EQ(cards(80), 1);
}

TEST_F(DeckRules, RemoveFromADeckWithGapsMovesEveryLaterSlot) {
    my.deck = {71, -1, 72, 73, -1, -1, -1, -1, -1, 74};
    EXPECT_EQ(RemoveFromDeck(my, 0), 71);
    EXPECT_EQ(my.deck, (std::array<std::int32_t, 10>{-1, 72, 73, -1, -1, -1, -1, -1, 74, -1}));
}

}  // namespace
}  // namespace kolmar::test
