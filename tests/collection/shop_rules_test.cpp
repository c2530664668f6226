/*
 * Checks shop prices, the drawing of the stock and purchases directly on a catalogue and a player.
 * The stock is one random card, then the fixed cards unlocked by the number of wins, then four
 * random icons, and rows without a candidate are left out. A purchase takes a kind and a number,
 * looks up the price, and changes money and count together or not at all. Random sources are
 * seeded or fixed so results repeat.
 */
#include "collection/card_text.h"
#include "collection/shop.h"
#include "rules_fixture.h"

#include <set>

namespace kolmar::test {
namespace {

using ShopRules = CollectionRules;
using Kind = ShopItem::Kind;

// Always answers the same index (clamped), so a test knows what is drawn.
class FixedRandom final : public RandomSource {
public:
    explicit FixedRandom(int v) : v_(v) {}
    int below(int n) override {
        ++calls;
        // Stays within 0 to n - 1: a value of 7 with n = 3 answers 2, and n below 1 answers 0.
        return n < 1 ? 0 : (v_ < n ? v_ : n - 1);
    }
    int calls = 0;

private:
    int v_;
};

TEST_F(ShopRules, CardPriceByClass) {
    const struct {
        int rarity;
        // The rows fit 15 * (class + 1), except classes 7 to 10, which fit 30 * class: class 6
        // costs 105, class 7 costs 210 and class 11 costs 180. Class 13 is priced by card number
        // and has its own test.
        std::int32_t price;
    } cases[] = {{0, 15},   {1, 30},   {2, 45},   {3, 60},   {4, 75},   {5, 90},  {6, 105},
                 {7, 210},  {8, 240},  {9, 270},  {10, 300}, {11, 180}, {12, 195}, {14, 225}};
    for (const auto& c : cases) {
        // The same card is rewritten for each case, so the class is the one thing that changes.
        setCard(20, "X", 1, 1, c.rarity);
        EXPECT_EQ(CardPrice(cat, 20), c.price) << "class " << c.rarity;
    }
}

TEST_F(ShopRules, FixedStockPricesFollowTheCardNumber) {
    const struct {
        int card;
        std::int32_t price;
    } cases[] = {{124, 10}, {134, 110}, {138, 150}, {145, 220}, {163, 30}};
    for (const auto& c : cases) {
        EXPECT_EQ(cat.card(c.card).rarity, 13);
        EXPECT_EQ(CardPrice(cat, c.card), c.price) << c.card;
    }
    for (const FixedShopCard& f : FixedShopStock()) {
        // Card 145 costs 10 * (145 - 123) = 220; card 163 lies outside that run and has a price of
        // its own.
        EXPECT_EQ(CardPrice(cat, f.card), f.card == 163 ? 30 : 10 * (f.card - 123));
    }
}

TEST_F(ShopRules, IconPriceFromItsLevel) {
    cat.icons[43].price_level = 0;
    EXPECT_EQ(ShopPrice(cat, {Kind::Icon, 43}), 10);
    cat.icons[43].price_level = 7;
    // The price is 10 * (level + 1), so level 0 still costs 10 and level 7 costs 80.
    EXPECT_EQ(ShopPrice(cat, {Kind::Icon, 43}), 80);
}

TEST_F(ShopRules, StockByWins) {
    struct Case {
        std::int32_t wins;
        // The fixed cards expected at this number of wins, in card number order. Card 163 is there
        // from 3 wins, and card 125, unlocked later, is listed before it.
        std::vector<int> fixed;
    };
    const Case cases[] = {
        {0, {}},
        {1, {124}},
        {3, {124, 163}},
        {5, {124, 125, 163}},
        {119, {124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 134, 138, 139, 140, 141, 142, 143, 144, 163}},
        {120, {124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 134, 138, 139, 140, 141, 142, 143, 144, 145, 163}},
        {9999, {124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 134, 138, 139, 140, 141, 142, 143, 144, 145, 163}},
    };
    for (const Case& c : cases) {
        // Reseeded for every case, so a case does not depend on the draws of those before it.
        SeededRandom random(7);
        const std::vector<ShopItem> stock = DrawShopStock(cat, c.wins, random);
        // With 3 wins this is 1 + 2 + 4 = 7 rows. It is fatal because the loops below index the
        // stock by these positions.
        ASSERT_EQ(stock.size(), 1 + c.fixed.size() + 4) << c.wins;
        EXPECT_EQ(stock.front().kind, Kind::Card);
        for (std::size_t n = 0; n < c.fixed.size(); ++n) {
            EXPECT_EQ(stock[1 + n], (ShopItem{Kind::Card, c.fixed[n]})) << c.wins;
        }
        for (std::size_t n = stock.size() - 4; n < stock.size(); ++n) {
            EXPECT_EQ(stock[n].kind, Kind::Icon);
            EXPECT_TRUE(cat.iconExists(stock[n].number));
        }
    }
}

TEST_F(ShopRules, RandomCardHasANameAndIsNeverASynthesisCard) {
    SeededRandom random(11);
    std::set<int> seen;
    // Many draws, because one draw could miss a forbidden card by luck.
    for (int n = 0; n < 2000; ++n) {
        int c = DrawShopCard(cat, random);
        ASSERT_TRUE(cat.cardExists(c));
        ASSERT_NE(cat.card(c).rarity, 14);
        ASSERT_LT(c, 255);
        seen.insert(c);
    }
    EXPECT_GT(seen.size(), 50u);  // spread over the catalogue, not one card
}

TEST_F(ShopRules, DrawsEndWhenNoCandidateExists) {
    Catalogue empty;
    FixedRandom random(0);
    // With nothing to pick, a draw must end with -1 rather than keep trying.
    EXPECT_EQ(DrawShopCard(empty, random), -1);
    EXPECT_EQ(DrawShopIcon(empty, random), -1);
    // 500 wins would unlock fixed cards, but this catalogue has none of them, so those rows are
    // dropped as well.
    EXPECT_TRUE(DrawShopStock(empty, 500, random).empty());

    // Only synthesis cards and one icon: no random card row, four times the icon.
    Catalogue few;
    few.cards[136] = tcard{"トップス", 4, 0, 14};
    few.icons[50] = ticon{"I", "d", 0};
    const std::vector<ShopItem> stock = DrawShopStock(few, 0, random);
    // Rows are drawn independently, so the single icon fills all four. Zero wins adds no fixed
    // card, and the class 14 card is not a candidate.
    EXPECT_EQ(stock, (std::vector<ShopItem>(4, ShopItem{Kind::Icon, 50})));
}

TEST_F(ShopRules, BuyingACard) {
    my.money = 300;
    cards(72) = 0;
    const Purchase p = Buy(my, cat, {Kind::Card, 72});  // class 10: 300
    EXPECT_EQ(p.outcome, Purchase::Outcome::Bought);
    EXPECT_EQ(p.price, 300);
    EXPECT_EQ(my.money, 0);
    EXPECT_EQ(cards(72), 1);
    EXPECT_EQ(p.message, "カード【コルテマー】を購入した!!\r\r所持：1枚");
}

TEST_F(ShopRules, NotEnoughMoneyChangesNothing) {
    // One short of the 300 that card 72 costs.
    my.money = 299;
    const Purchase p = Buy(my, cat, {Kind::Card, 72});
    EXPECT_EQ(p.outcome, Purchase::Outcome::NotEnoughMoney);
    EXPECT_EQ(my.money, 299);
    EXPECT_EQ(cards(72), 0);
}

TEST_F(ShopRules, TheCapNeverLowersACount) {
    const struct {
        // The cap of 99 stops the increment but does not clamp: 98 becomes 99, while a count
        // already at 120 stays 120.
        std::int32_t before, after;
    } cases[] = {{0, 1}, {98, 99}, {99, 99}, {120, 120}};
    for (const auto& c : cases) {
        my.money = 100;
        cards(124) = c.before;
        icons(43) = c.before;
        cat.icons[43].price_level = 1;
        EXPECT_EQ(Buy(my, cat, {Kind::Card, 124}).count, c.after);
        EXPECT_EQ(Buy(my, cat, {Kind::Icon, 43}).count, c.after);
        EXPECT_EQ(cards(124), c.after);
        EXPECT_EQ(icons(43), c.after);
        // Card 124 costs 10 and a level 1 icon costs 20, so 70 remain in each case.
        EXPECT_EQ(my.money, 100 - 10 - 20) << "money is taken even at the cap";
    }
}

TEST_F(ShopRules, BuyingAnIconNamedLikeACard) {
    // Icon 142 and card 83 share the name "Ｃ・ステフ"; the row says which one.
    ASSERT_EQ(cat.icon(142).name, cat.card(83).name);
    my.money = 300;
    const Purchase p = Buy(my, cat, {Kind::Icon, 142});
    EXPECT_EQ(p.price, 80);
    EXPECT_EQ(my.money, 220);
    EXPECT_EQ(icons(142), 1);
    EXPECT_EQ(cards(83), 0);
    EXPECT_EQ(p.message, "アイコン【Ｃ・ステフ】を購入した!!\r\r所持：1個");
}

TEST_F(ShopRules, NamelessItemIsNotSold) {
    my.money = 300;
    // Card 200 has no name in the built-in catalogue and -1 is no icon number; both end as NoItem
    // before money is touched.
    EXPECT_EQ(Buy(my, cat, {Kind::Card, 200}).outcome, Purchase::Outcome::NoItem);
    EXPECT_EQ(Buy(my, cat, {Kind::Icon, -1}).outcome, Purchase::Outcome::NoItem);
    EXPECT_EQ(my.money, 300);
}

TEST_F(ShopRules, Texts) {
    icons(142) = 2;
    EXPECT_EQ(ShopIconText(cat, my, 142),
              "★Ｃ・ステフ\r召喚ICON>味方全、HP+1＆<癒化>\r所持：2個\r\r●値段：80円");
    // The card panel is the ordinary card text with the price line appended, so a change to
    // CardInfoText shows up here too.
    EXPECT_EQ(ShopCardText(cat, my, 163), CardInfoText(cat, my, 163) + "\r\r●値段：30円");
    EXPECT_EQ(MoneyLine(300), "所持金：300円");
}

}  // namespace
}  // namespace kolmar::test
