/*
 * Builds the icon equipment screen from Qt widgets and runs its clicks. The two lists call a
 * handler on a mouse press and the arrow buttons call equip() and unequip(), which read the
 * highlighted row, change the player data and end in refresh(). fill() has to be called from
 * outside when the box is shown, because the constructor puts in blank rows. Leaving goes back to
 * the deck screen without a save.
 */
#include "collection/icon_screen.h"

#include "collection/deck_screen.h"
#include "collection/icon_equipment.h"
#include "widgets/ui_style.h"

namespace kolmar {

IconScreen::IconScreen(CollectionHost& host, DeckScreen& deck)
    : QGroupBox(QStringLiteral("ＩＣＯＮ装備")), host_(host) {
    frameScreen(*this, "icon_box", 413);

    icon_list_ = new CollectionList(this, "icon_list", QRect(8, 18, 150, 274), 13, gameFont(13));
    icon_list_->setAccessibleName(QStringLiteral("所持アイコン"));
    icon_list2_ = new CollectionList(this, "icon_list2", QRect(196, 18, 149, 58), 27, gameFont(16));
    icon_list2_->setAccessibleName(QStringLiteral("装備中のアイコン"));
    icon_list2_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    icon_list_->setRows(std::vector<std::string>(kListedIcons));
    // Two blank rows have to exist, since fill() writes the slots with setRowText.
    icon_list2_->setRows(std::vector<std::string>(2));

    auto* equip = collectionButton(this, "Button19", "→", QRect(162, 110, 30, 25));
    equip->setAccessibleName(QStringLiteral("装備する"));
    auto* unequip = collectionButton(this, "Button18", "←", QRect(162, 145, 30, 25));
    unequip->setAccessibleName(QStringLiteral("装備を外す"));

    auto* hint = kolmar::infoLabel(this, "Label3", QRect(196, 84, 149, 48));
    hint->setFont(gameFont(11));
    hint->setText(QStringLiteral("※装備したアイコンは戦闘中に効果が反映されます。"));

    // Part of the layout; no operation puts a picture into it.
    pictureBox(this, "icon_cg", QRect(8, 298, 64, 64), "アイコンの絵");
    // Qualified because the member infoLabel() hides the free function here.
    icon_l_ = kolmar::infoLabel(this, "icon_l", QRect(76, 298, 269, 65));
    icon_l_->setFont(gameFont(12));

    auto* back = collectionButton(this, "Button21", "BACK", QRect(252, 380, 93, 25));

    icon_list_->onMouse = [this] { iconListMouseDown(); };
    icon_list2_->onMouse = [this] { slotListMouseDown(); };
    // this-> is required: inside the constructor the plain name equip means the button declared
    // above, not the method.
    connect(equip, &QPushButton::clicked, this, [this] { this->equip(); });
    connect(unequip, &QPushButton::clicked, this, [this] { this->unequip(); });
    // deck is held by reference for as long as the connection lasts, so the deck screen must still
    // exist whenever BACK is clicked.
    connect(back, &QPushButton::clicked, this, [this, &deck] {
        host_.sound().PlayWaveCh0("1.wav");
        host_.showBox(MainBox::Deck);
        deck.fill();
    });
}

void IconScreen::fill() {
    std::vector<std::string> rows;
    rows.reserve(kListedIcons);
    for (int i = 0; i < kListedIcons; ++i) rows.push_back(IconRowText(host_.cat(), host_.my(), i));
    icon_list_->setRows(rows);
    for (int slot = 0; slot < 2; ++slot) icon_list2_->setRowText(slot, IconSlotRowText(host_.cat(), host_.my(), slot));
}

void IconScreen::refresh(int icon) {
    host_.SelectedIcon = icon;
    setInfoText(icon_l_, IconInfoText(host_.cat(), host_.my(), icon, false));
    fill();
}

void IconScreen::iconListMouseDown() {
    host_.sound().PlayWaveCh0("key2.wav");
    const int icon = icon_list_->selectedRow();
    // The negative test stands first so that the count and the catalogue are asked about a real
    // row.
    if (icon < 0 || host_.my().iconCount(icon) < 1 || !host_.cat().iconExists(icon)) {
        host_.SelectedIcon = -1;
        icon_l_->clear();
        return;
    }
    refresh(icon);
}

void IconScreen::slotListMouseDown() {
    host_.sound().PlayWaveCh0("key2.wav");
    const int slot = icon_list2_->selectedRow();
    if (slot < 0) return;
    const int icon = EquippedIcon(host_.my(), slot);
    if (icon == -1) {
        icon_l_->clear();
        return;
    }
    setInfoText(icon_l_, IconInfoText(host_.cat(), host_.my(), icon, true));
}

void IconScreen::equip() {
    const int icon = icon_list_->selectedRow();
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
    // The icon is owned and named at this point, so a negative result means that no slot was free.
    if (EquipIcon(host_.my(), host_.cat(), icon) < 0) {  // both slots filled
        host_.sound().PlayWaveCh0("no.wav");
        return;
    }
    host_.sound().PlayWaveCh0("soubi.wav");
    refresh(icon);
}

void IconScreen::unequip() {
    const int slot = icon_list2_->selectedRow();
    if (slot < 0 || EquippedIcon(host_.my(), slot) == -1) {
        host_.sound().PlayWaveCh0("no.wav");
        return;
    }
    host_.sound().PlayWaveCh0("at2.wav");
    // UnequipIcon returns the icon it took out; reading the slot afterwards would give the one
    // that moved up, or -1.
    const int icon = UnequipIcon(host_.my(), slot);
    // Highlighting the returned icon means → would equip the same one again.
    icon_list_->selectRow(icon < kListedIcons ? icon : -1);
    refresh(icon);
}

}  // namespace kolmar
