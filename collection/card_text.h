#pragma once
// Texts the collection screens show for cards: list rows and the five-line
// card description.
#include "data/catalogue.h"
#include "data/player_data.h"

#include <cstdint>
#include <string>

namespace kolmar {

// Row of a card or icon that is not owned.
inline constexpr const char* kUnknownRow = "????";
// Row of an empty deck or icon slot (nine half-width middle dots).
inline constexpr const char* kEmptySlotRow = "･････････";

// Collection row of card c: its name when at least one copy is owned
// outside the deck, otherwise "????".
std::string CollectionRowText(const Catalogue& cat, const tmy& my, int card);
// Deck row of slot 0..9: the card's name, or the dots for an empty slot.
std::string DeckRowText(const Catalogue& cat, const tmy& my, int slot);

// The five lines (joined by "\r") describing card c; inDeck adds
// "inデッキ" right after the element tag.
std::string CardInfoText(const Catalogue& cat, const tmy& my, int card, bool inDeck = false);

// "所持金：" + money + "円".
std::string MoneyLine(std::int32_t money);

}  // namespace kolmar
