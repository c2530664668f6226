#pragma once
// The deck screen (dekki_box2): the collection, the ten deck slots, the card
// last clicked, and the ways on to icons, selling and passwords.
#include "collection/collection_screen.h"

#include <QGroupBox>

namespace kolmar {

class DeckScreen final : public QGroupBox {
public:
    explicit DeckScreen(CollectionHost& host);

    // START's "デッキ構築": shows this screen with every row filled.
    void enter();
    // Rewrites every collection row and deck row; the highlights and the info
    // panel stay as they are.
    void fill();

    CollectionList* cardList() const { return card_list_; }
    CollectionList* deckList() const { return dekki_list_; }
    QLabel* infoLabel() const { return dekki_l_; }
    QLabel* picture() const { return dekki_cg_; }

    // Run when ICON has shown the icon screen (it fills its lists).
    std::function<void()> onIconsOpened;

private:
    void cardListMouseDown();
    void deckListMouseDown();
    void addCard();     // Button8 "→"
    void removeCard();  // Button7 "←"
    void sellCard();    // Button20 "ＳＥＬＬ"
    // After an add, a removal or a sale: card becomes SelectedCard and is
    // shown; all rows are rewritten from the counts.
    void refresh(int card);
    void showCard(int card, bool inDeck);
    void clearCard();

    CollectionHost& host_;
    CollectionList* card_list_ = nullptr;
    CollectionList* dekki_list_ = nullptr;
    QLabel* dekki_cg_ = nullptr;
    QLabel* dekki_l_ = nullptr;
};

}  // namespace kolmar
