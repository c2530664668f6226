#include "duel/battle/card_return.h"

#include "duel/battle/duel.h"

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

int returnCards(tmy& my, DrawnCards& drawn) {
    int returned = 0;
    std::array<std::int32_t, 3> homeless{-1, -1, -1};
    // Each card to its own slot first, so a refilled slot displaces only its
    // own card.
    for (std::size_t p = 0; p < 3; ++p) {
        const int slot = drawn.deckSlots[p];
        const std::int32_t card = drawn.cards[p];
        drawn.deckSlots[p] = -1;
        drawn.cards[p] = -1;
        if (slot < 0 || slot >= kDeckSlots || card < 0 || card >= kCatalogueSize) continue;
        std::int32_t& home = my.deck[static_cast<std::size_t>(slot)];
        if (home == -1) {
            home = card;
        } else {
            homeless[p] = card;
        }
        ++returned;
    }
    for (std::int32_t card : homeless) {
        if (card < 0) continue;
        std::int32_t* free = nullptr;
        for (std::int32_t& s : my.deck) {
            if (s == -1) {
                free = &s;
                break;
            }
        }
        if (free) {
            *free = card;
        } else {
            ++my.card_count[static_cast<std::size_t>(card)];
        }
    }
    return returned;
}

int returnDrawnCards(Duel& d) {
    const bool out = d.drawn.out();
    const int returned = returnCards(d.my, d.drawn);
    if (out) d.host.cardsBack();
    return returned;
}

void settleDrawnCards(Duel& d) {
    const bool out = d.drawn.out();
    d.drawn = DrawnCards{};
    if (out) d.host.cardsBack();
}

bool drawnCardsOut(const Duel& d) { return d.drawn.out(); }

}  // namespace kolmar
