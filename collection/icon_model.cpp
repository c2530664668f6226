/*
 * Keeps the state of the icon equipment screen as plain rows, highlights and text. Clicks pick an
 * owned icon or a slot; equip() and unequip() check the highlighted one, let EquipIcon or
 * UnequipIcon change the player data, and finish in refresh(), which rewrites the text and rows.
 * Nothing is saved here, and back() hands over to the deck model.
 */
#include "collection/icon_equipment.h"
#include "collection/screen_models.h"

namespace kolmar {

IconModel::IconModel(CollectionHost& host, DeckModel& deck) : host_(host), deck_(deck) {
    icons.rows.assign(kListedIcons, std::string());
    equipped.rows.assign(2, std::string());
}

void IconModel::fill() {
    for (int i = 0; i < kListedIcons; ++i) icons.rows[static_cast<std::size_t>(i)] = IconRowText(host_.cat(), host_.my(), i);
    for (int slot = 0; slot < 2; ++slot)
        equipped.rows[static_cast<std::size_t>(slot)] = IconSlotRowText(host_.cat(), host_.my(), slot);
}

void IconModel::refresh(int icon) {
    host_.SelectedIcon = icon;
    info = IconInfoText(host_.cat(), host_.my(), icon, false);
    fill();
}

void IconModel::iconListMouseDown(int row) {
    icons.select(row);
    host_.sound().PlayWaveCh0("key2.wav");
    const int icon = icons.highlight;
    if (icon < 0 || host_.my().iconCount(icon) < 1 || !host_.cat().iconExists(icon)) {
        host_.SelectedIcon = -1;
        info.clear();
        return;
    }
    refresh(icon);
}

void IconModel::slotListMouseDown(int row) {
    equipped.select(row);
    host_.sound().PlayWaveCh0("key2.wav");
    const int slot = equipped.highlight;
    if (slot < 0) return;
    const int icon = EquippedIcon(host_.my(), slot);
    if (icon == -1) {
        info.clear();
        return;
    }
    info = IconInfoText(host_.cat(), host_.my(), icon, true);
}

void IconModel::equip() {
    const int icon = icons.highlight;
    // Stored before the checks, so with both slots filled the icon remains selected although
    // nothing was equipped.
    host_.SelectedIcon = icon;
    if (icon < 0) {
        host_.sound().PlayWaveCh0("no.wav");
        return;
    }
    if (host_.my().iconCount(icon) < 1 || !host_.cat().iconExists(icon)) {
        host_.SelectedIcon = -1;
        host_.sound().PlayWaveCh0("no.wav");
        return;
    }
    if (EquipIcon(host_.my(), host_.cat(), icon) < 0) {  // both slots filled
        host_.sound().PlayWaveCh0("no.wav");
        return;
    }
    host_.sound().PlayWaveCh0("soubi.wav");
    refresh(icon);
}

void IconModel::unequip() {
    // The slot highlight is kept across a removal: after slot 0 is emptied, a second call takes
    // the icon that moved up from slot 1.
    const int slot = equipped.highlight;
    if (slot < 0 || EquippedIcon(host_.my(), slot) == -1) {
        host_.sound().PlayWaveCh0("no.wav");
        return;
    }
    host_.sound().PlayWaveCh0("at2.wav");
    const int icon = UnequipIcon(host_.my(), slot);
    // An icon number past the listed rows has no row to highlight.
    icons.select(icon < kListedIcons ? icon : -1);
    refresh(icon);
}

void IconModel::back() {
    host_.sound().PlayWaveCh0("1.wav");
    host_.showBox(MainBox::Deck);
    deck_.fill();
}

}  // namespace kolmar
