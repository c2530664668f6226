#pragma once
// The icon equipment screen (icon_box): owned icons, the two slots, and the
// icon last clicked.
#include "collection/collection_screen.h"

#include <QGroupBox>

namespace kolmar {

class IconScreen final : public QGroupBox {
public:
    // BACK returns to deck (and refills it); nothing is saved here.
    IconScreen(CollectionHost& host, DeckScreen& deck);

    // Rewrites the icon rows and both slot rows.
    void fill();

    CollectionList* iconList() const { return icon_list_; }
    CollectionList* slotList() const { return icon_list2_; }
    QLabel* infoLabel() const { return icon_l_; }

private:
    void iconListMouseDown();
    void slotListMouseDown();
    void equip();    // Button19 "→"
    void unequip();  // Button18 "←"
    // icon becomes SelectedIcon and is shown; all rows are rewritten.
    void refresh(int icon);

    CollectionHost& host_;
    CollectionList* icon_list_ = nullptr;
    CollectionList* icon_list2_ = nullptr;
    QLabel* icon_l_ = nullptr;
};

}  // namespace kolmar
