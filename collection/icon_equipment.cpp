/*
 * Moves icon copies between icon_count and the two equip fields and builds the texts that show
 * them.
 */
#include "collection/icon_equipment.h"

#include "collection/card_text.h"

namespace kolmar {

std::string IconRowText(const Catalogue& cat, const tmy& my, int icon) {
    return my.iconCount(icon) >= 1 ? cat.icon(icon).name : std::string(kUnknownRow);
}

int EquippedIcon(const tmy& my, int slot) {
    if (slot == 0) return my.icon_equip1;
    if (slot == 1) return my.icon_equip2;
    // Other slot numbers read as empty, so UnequipIcon refuses them before changing anything.
    return -1;
}

std::string IconSlotRowText(const Catalogue& cat, const tmy& my, int slot) {
    int icon = EquippedIcon(my, slot);
    return icon == -1 ? std::string(kEmptySlotRow) : cat.icon(icon).name;
}

std::string IconInfoText(const Catalogue& cat, const tmy& my, int icon, bool equipped) {
    const ticon& t = cat.icon(icon);
    return "★" + t.name + (equipped ? "(装備) " : " ") + "\r" + t.description + "\r所持：" +
           std::to_string(my.iconCount(icon)) + "個";
}

int EquipIcon(tmy& my, const Catalogue& cat, int icon) {
    if (my.iconCount(icon) < 1 || !cat.iconExists(icon)) return -1;
    int slot;
    if (my.icon_equip1 == -1) {
        my.icon_equip1 = icon;
        slot = 0;
    } else if (my.icon_equip2 == -1) {
        my.icon_equip2 = icon;
        slot = 1;
    } else {
        return -1;
    }
    // Reached once a slot has been filled; the refusal above returns with the count untouched.
    --my.icon_count[static_cast<std::size_t>(icon)];
    return slot;
}

int UnequipIcon(tmy& my, int slot) {
    const int icon = EquippedIcon(my, slot);
    if (icon == -1) return -1;
    // A number outside the catalogue has no count to raise, but its slot is still emptied.
    if (icon >= 0 && icon < kCatalogueSize) ++my.icon_count[static_cast<std::size_t>(icon)];
    // With icons 4 and 9 equipped, emptying slot 0 leaves 9 and -1; emptying slot 1 leaves 4 and
    // -1.
    if (slot == 0) my.icon_equip1 = my.icon_equip2;
    my.icon_equip2 = -1;
    return icon;
}

}  // namespace kolmar
