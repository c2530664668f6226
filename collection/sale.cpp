/*
 * Prices a card by its rarity and sells one copy, changing money and count together only after
 * CanSell has agreed.
 */
#include "collection/sale.h"

#include "data/wrap.h"

namespace kolmar {

// The division rounds down: rarity 5 gives 2 + 3 = 5, rarity 10 gives 8, and rarity 11 drops to 1.
std::int32_t SalePrice(std::int32_t rarity) { return rarity < 11 ? rarity / 2 + 3 : 1; }

bool CanSell(const tmy& my, int card) { return card >= 0 && my.cardCount(card) >= 1; }

std::string SaleQuestion(const Catalogue& cat, const tmy& my, int card) {
    const tcard& c = cat.card(card);
    return "【" + c.name + "】を " + std::to_string(SalePrice(c.rarity)) + "円で売りますか？\r\r所持金：" +
           std::to_string(my.money) + "円";
}

std::int32_t SellCard(tmy& my, const Catalogue& cat, int card) {
    if (!CanSell(my, card)) return -1;
    const std::int32_t price = SalePrice(cat.card(card).rarity);
    my.money = wrapAdd(my.money, price);
    --my.card_count[static_cast<std::size_t>(card)];
    return price;
}

}  // namespace kolmar
