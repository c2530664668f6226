#pragma once
// Putting duel cards back where the player keeps them.
#include "data/drawn_cards.h"
#include "data/player_data.h"

namespace kolmar {

class Duel;

// Writes card into the last empty deck slot (the highest index holding -1).
// With no empty slot the card goes back into the collection count, so a
// full deck never loses the card it would overwrite.
void putBackCard(tmy& my, int card);

// Raises a capped counter by one; a value already at or above the cap stays.
void raiseCapped(std::int32_t& value, std::int32_t cap);

// Puts drawn cards back into the deck (their own slots, else any empty one;
// into the collection when no slot is free) and forgets them, so a second
// call does nothing. Returns how many came back.
int returnCards(tmy& my, DrawnCards& drawn);
// The same for the cards drawn for this duel, telling the host they are
// back. Closing the duel window runs it.
int returnDrawnCards(Duel& d);
// For an end of duel that settles the drawn cards itself (kept, lost or
// taken): forgets them, so closing the window later returns nothing.
void settleDrawnCards(Duel& d);
// True while drawn cards are out of the deck.
bool drawnCardsOut(const Duel& d);

}  // namespace kolmar
