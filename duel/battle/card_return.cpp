#include "duel/battle/card_return.h"

namespace kolmar {

void putBackCard(tmy& my, int card) {
    for (int slot = kDeckSlots - 1; slot >= 0; --slot) {
        if (my.deck[static_cast<std::size_t>(slot)] == -1) {
            my.deck[static_cast<std::size_t>(slot)] = card;
            return;
        }
    }
    if (card >= 0 && card < kCatalogueSize) ++my.card_count[static_cast<std::size_t>(card)];
}

void raiseCapped(std::int32_t& value, std::int32_t cap) {
    if (value < cap) ++value;
}

}  // namespace kolmar
