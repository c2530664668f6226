#include "collection/deck.h"

namespace kolmar {

int AddToDeck(tmy& my, const Catalogue& cat, int card) {
    // The count decides, not what a row shows: a stale row must never put a
    // card the player does not own into the deck.
    if (my.cardCount(card) < 1 || !cat.cardExists(card)) return -1;
    for (int slot = 0; slot < kDeckSlots; ++slot) {
        std::int32_t& s = my.deck[static_cast<std::size_t>(slot)];
        if (s == -1) {
            s = card;
            --my.card_count[static_cast<std::size_t>(card)];
            return slot;
        }
    }
    return -1;
}

int RemoveFromDeck(tmy& my, int slot) {
    if (slot < 0 || slot >= kDeckSlots) return -1;
    const int card = my.deck[static_cast<std::size_t>(slot)];
    if (card == -1) return -1;
    if (card >= 0 && card < kCatalogueSize) ++my.card_count[static_cast<std::size_t>(card)];
    for (int j = slot; j + 1 < kDeckSlots; ++j)
        my.deck[static_cast<std::size_t>(j)] = my.deck[static_cast<std::size_t>(j + 1)];
    my.deck[kDeckSlots - 1] = -1;
    return card;
}

}  // namespace kolmar
