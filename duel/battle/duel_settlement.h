#pragma once
// The end of a duel in which a side has fallen: what each player wins and
// loses. The money, icon and special-card rewards draw from the player's own
// random source and touch only the own player's data.
#include "duel/battle/duel.h"

namespace kolmar {

class Script;

// Settles the duel once: counts, cards, icons, money, then saves. Every
// message, sound and ending-box picture goes into `told`, in the order the
// player is to see them, to be played after the data are settled.
void settleDuelEnd(Duel& d, Script& told);

// 2 x rarity classes + 2 per equipped slot + catalogue HP and MP of the
// side's three cards.
int cardStrength(const Duel& d, Side side);
// The money bonus for D = opponent's strength - own strength.
int strengthBonus(int difference);
// Consolation money when `losses` has just reached a milestone, else 0.
int lossMilestoneMoney(int losses);

}  // namespace kolmar
