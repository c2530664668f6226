#pragma once
// Moving cards between the collection counts and the ten deck slots. A card
// in a slot is not in card_count, so a card fills at most as many slots as
// copies are owned.
#include "data/catalogue.h"
#include "data/player_data.h"

namespace kolmar {

// Puts one copy of card into the lowest empty slot and returns that slot
// (0..9). Returns -1, changing nothing, when no copy is owned outside the
// deck, the card has no name, or all ten slots are filled.
int AddToDeck(tmy& my, const Catalogue& cat, int card);

// Takes the card out of slot (0..9), returns it to the collection and moves
// every later slot up by one. Returns the card, or -1 when the slot is empty.
int RemoveFromDeck(tmy& my, int slot);

}  // namespace kolmar
