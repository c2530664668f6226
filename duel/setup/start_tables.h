#pragma once
// The icon effects of the duel start that act on the owner's three units
// (tables A and B) and the transformations of three equal cards (table C).
#include "duel/battle/duel.h"

namespace kolmar {

// Effects for icons the owner's side has, applied once per icon, in order.
void applySideIconEffects(Duel& d, Side owner);
// Effects of the icon in one of the owner's slots (0 or 1).
void applySlotIconEffects(Duel& d, Side owner, int slot);

struct Transformation {
    int card;       // all three units hold this card
    int icon;       // -1: no icon needed
    const char* name;
    int hp, mp, goodStatus;
    const char* pictureFile;  // nullptr: copied from `picture`
    Control picture;
    FlashColour flash;
};
// The nine kinds, in the order they are tried.
const std::array<Transformation, 9>& transformations();

}  // namespace kolmar
