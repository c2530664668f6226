/*
 * Draws the stock of a visit, prices its items and carries out a purchase on the player's data.
 * Random rows come from candidate lists gathered from the catalogue, fixed rows from a table of
 * win thresholds. The prices shown in the texts and the price Buy() takes come from the same
 * functions, so the two agree.
 */
#include "collection/shop.h"

#include "collection/card_text.h"
#include "collection/counts.h"
#include "data/wrap.h"

namespace kolmar {
namespace {

int drawAmong(const std::vector<int>& candidates, RandomSource& random) {
    // An empty list must return before the draw, because there would be no index to choose.
    if (candidates.empty()) return -1;
    return candidates[static_cast<std::size_t>(random.below(static_cast<int>(candidates.size())))];
}

}  // namespace

const std::array<FixedShopCard, 20>& FixedShopStock() {
    static const std::array<FixedShopCard, 20> table{{
        {124, 1},  {125, 5},  {126, 10}, {127, 13}, {128, 18}, {129, 23}, {130, 26},
        {131, 29}, {132, 34}, {133, 37}, {134, 40}, {138, 43}, {139, 46}, {140, 49},
        {141, 53}, {142, 57}, {143, 65}, {144, 90}, {145, 120}, {163, 3},
    }};
    return table;
}

// Drawing among the candidates is the same uniform choice as redrawing until
// one fits, but it ends even when an edited catalogue leaves none.
int DrawShopCard(const Catalogue& cat, RandomSource& random) {
    std::vector<int> candidates;
    for (int c = 0; c < kFileRecords; ++c) {
        if (cat.cardExists(c) && cat.card(c).rarity != 14) candidates.push_back(c);
    }
    return drawAmong(candidates, random);
}

int DrawShopIcon(const Catalogue& cat, RandomSource& random) {
    std::vector<int> candidates;
    for (int i = 0; i < kFileRecords; ++i) {
        if (cat.iconExists(i)) candidates.push_back(i);
    }
    return drawAmong(candidates, random);
}

std::vector<ShopItem> DrawShopStock(const Catalogue& cat, std::int32_t wins, RandomSource& random) {
    std::vector<ShopItem> stock;
    if (int c = DrawShopCard(cat, random); c != -1) stock.push_back({ShopItem::Kind::Card, c});
    for (const FixedShopCard& f : FixedShopStock()) {
        // The table is not sorted by wins at its end, so every entry is tested: with 10 wins,
        // cards 124, 125, 126 and also 163 qualify. The random card drawn above may repeat one of
        // these.
        if (wins >= f.wins && cat.cardExists(f.card)) stock.push_back({ShopItem::Kind::Card, f.card});
    }
    // The four draws are independent, so one icon can fill several rows.
    for (int n = 0; n < 4; ++n) {
        if (int i = DrawShopIcon(cat, random); i != -1) stock.push_back({ShopItem::Kind::Icon, i});
    }
    return stock;
}

std::string ShopItemName(const Catalogue& cat, const ShopItem& item) {
    return item.kind == ShopItem::Kind::Card ? cat.card(item.number).name : cat.icon(item.number).name;
}

std::int32_t CardPrice(const Catalogue& cat, int card) {
    const std::int32_t r = cat.card(card).rarity;
    // The rules below overwrite one another and the last match wins. Rarity 6 keeps 15 x 7 = 105,
    // card 130 of rarity 13 costs 10 x 7 = 70, and rarity 8 costs 240.
    std::int32_t price = wrapMul(15, wrapAdd(r, 1));
    if (r == 13) price = wrapMul(10, wrapSub(card, 123));
    if (card == 163) price = 30;
    if (r >= 7 && r <= 10) price = 30 * r;
    return price;
}

std::int32_t ShopPrice(const Catalogue& cat, const ShopItem& item) {
    return item.kind == ShopItem::Kind::Card ? CardPrice(cat, item.number) : IconPrice(cat.icon(item.number));
}

std::string ShopCardText(const Catalogue& cat, const tmy& my, int card) {
    return CardInfoText(cat, my, card) + "\r\r●値段：" + std::to_string(CardPrice(cat, card)) + "円";
}

std::string ShopIconText(const Catalogue& cat, const tmy& my, int icon) {
    const ticon& t = cat.icon(icon);
    return "★" + t.name + "\r" + t.description + "\r所持：" + std::to_string(my.iconCount(icon)) +
           "個\r\r●値段：" + std::to_string(IconPrice(t)) + "円";
}

Purchase Buy(tmy& my, const Catalogue& cat, const ShopItem& item) {
    Purchase p;
    const std::string name = ShopItemName(cat, item);
    // An item without a name leaves the default NoItem result, with money and counts unchanged.
    if (name.empty()) return p;
    p.price = ShopPrice(cat, item);
    if (my.money < p.price) {
        p.outcome = Purchase::Outcome::NotEnoughMoney;
        return p;
    }
    const bool isCard = item.kind == ShopItem::Kind::Card;
    // A reference into the player's own array, so that storing the capped count below changes the
    // player's data.
    std::int32_t& count = (isCard ? my.card_count : my.icon_count)[static_cast<std::size_t>(item.number)];
    count = AddOneCapped(count);
    my.money = wrapSub(my.money, p.price);
    p.outcome = Purchase::Outcome::Bought;
    p.count = count;
    p.message = std::string(isCard ? "カード【" : "アイコン【") + name + "】を購入した!!\r\r所持：" +
                std::to_string(count) + (isCard ? "枚" : "個");
    return p;
}

}  // namespace kolmar
