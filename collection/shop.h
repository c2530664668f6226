#pragma once
// The shop's stock, prices and the one purchase of a visit.
#include "data/catalogue.h"
#include "data/player_data.h"
#include "data/random_source.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kolmar {

// One row of the stock. Rows remember what they are: a card and an icon may
// share a name.
struct ShopItem {
    enum class Kind { Card, Icon };
    Kind kind = Kind::Card;
    int number = -1;
    bool operator==(const ShopItem&) const = default;
};

// Cards the shop always offers once enough duels were won, in listing order.
struct FixedShopCard {
    int card;
    std::int32_t wins;
};
const std::array<FixedShopCard, 20>& FixedShopStock();

// A uniform draw among cards 0..254 with a name and a class other than 14
// (synthesis cards are never sold); -1 when the catalogue holds none.
int DrawShopCard(const Catalogue& cat, RandomSource& random);
// A uniform draw among named icons 0..254; -1 when there is none.
int DrawShopIcon(const Catalogue& cat, RandomSource& random);

// The stock of one visit: the random card, the fixed cards unlocked by wins,
// then four random icons. A draw that finds no candidate adds no row.
std::vector<ShopItem> DrawShopStock(const Catalogue& cat, std::int32_t wins, RandomSource& random);

std::string ShopItemName(const Catalogue& cat, const ShopItem& item);

std::int32_t CardPrice(const Catalogue& cat, int card);
std::int32_t ShopPrice(const Catalogue& cat, const ShopItem& item);

// The information label: the card text plus its price, or the icon's name
// (no space after it), description, count and price.
std::string ShopCardText(const Catalogue& cat, const tmy& my, int card);
std::string ShopIconText(const Catalogue& cat, const tmy& my, int icon);

struct Purchase {
    enum class Outcome { NoItem, NotEnoughMoney, Bought };
    Outcome outcome = Outcome::NoItem;
    std::int32_t price = 0;
    std::int32_t count = 0;  // copies owned after the purchase
    std::string message;     // the message box text of a purchase
};

// Buys one copy of item: the price is taken in full, the count rises by one
// up to 99 (a higher count stays as it is).
Purchase Buy(tmy& my, const Catalogue& cat, const ShopItem& item);

}  // namespace kolmar
