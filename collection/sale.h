#pragma once
// Selling one copy of a card for a little money.
#include "data/catalogue.h"
#include "data/player_data.h"

#include <cstdint>
#include <string>

namespace kolmar {

// ⌊class / 2⌋ + 3 below class 11, 1 from class 11 on.
std::int32_t SalePrice(std::int32_t rarity);

// Whether a copy of card can be sold: one is owned outside the deck.
bool CanSell(const tmy& my, int card);

// The confirmation question, naming the card, its price and the money.
std::string SaleQuestion(const Catalogue& cat, const tmy& my, int card);

// Sells one copy; returns the price, or -1 (nothing changed) when no copy
// outside the deck is owned. Money has no upper limit here.
std::int32_t SellCard(tmy& my, const Catalogue& cat, int card);

}  // namespace kolmar
