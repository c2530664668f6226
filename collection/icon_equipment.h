#pragma once
// The two icon slots and the icon texts of the equipment screen. An
// equipped icon is not in icon_count; slot 2 is only used while slot 1 is.
#include "data/catalogue.h"
#include "data/player_data.h"

#include <string>

namespace kolmar {

// Row of icon i: its name when a copy is owned and not equipped, else "????".
std::string IconRowText(const Catalogue& cat, const tmy& my, int icon);
// Row of slot 0 (icon_equip1) or 1 (icon_equip2): the icon's name or the dots.
std::string IconSlotRowText(const Catalogue& cat, const tmy& my, int slot);
// The slot's icon number, -1 for empty.
int EquippedIcon(const tmy& my, int slot);

// Three lines joined by "\r": name, description, count. The slot form writes
// "(装備) " after the name instead of a single space.
std::string IconInfoText(const Catalogue& cat, const tmy& my, int icon, bool equipped);

// Equips one copy of icon in slot 1, or in slot 2 when slot 1 is taken.
// Returns the slot (0 or 1), or -1, changing nothing, when the icon is not
// owned, has no name, or both slots are filled.
int EquipIcon(tmy& my, const Catalogue& cat, int icon);

// Returns the icon of slot (0 or 1) to the collection; emptying slot 1 moves
// slot 2 up. Returns the icon, or -1 when the slot is empty.
int UnequipIcon(tmy& my, int slot);

}  // namespace kolmar
