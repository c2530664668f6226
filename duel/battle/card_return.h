#pragma once
// Putting a duel card back where the player keeps it.
#include "data/player_data.h"

namespace kolmar {

// Writes card into the last empty deck slot (the highest index holding -1).
// With no empty slot the card goes back into the collection count, so a
// full deck never loses the card it would overwrite.
void putBackCard(tmy& my, int card);

// Raises a capped counter by one; a value already at or above the cap stays.
void raiseCapped(std::int32_t& value, std::int32_t cap);

}  // namespace kolmar
