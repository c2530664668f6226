/*
 * Drives the deck screen without widgets, keeping the rows, highlights, picture number and info
 * text as plain fields. A click picks a row, the add, remove and sell actions check the choice
 * against the player's counts, and a successful one ends in refresh, which rewrites the rows from
 * those counts. The chosen card is shared through host_.SelectedCard, which is what a sale acts
 * on. The last part ties the screen models together and holds the common way back to the start
 * box.
 */
#include "collection/card_text.h"
#include "collection/deck.h"
#include "collection/sale.h"
#include "collection/screen_models.h"

namespace kolmar {

DeckModel::DeckModel(CollectionHost& host) : host_(host) {
    // fill() assigns by index, so the rows have to exist from here on.
    cards.rows.assign(kListedCards, std::string());
    deck.rows.assign(kDeckSlots, std::string());
}

void DeckModel::enter() {
    host_.sound().PlayWaveCh0("4.wav");
    host_.showBox(MainBox::Deck);
    fill();
}

void DeckModel::fill() {
    for (int c = 0; c < kListedCards; ++c)
        cards.rows[static_cast<std::size_t>(c)] = CollectionRowText(host_.cat(), host_.my(), c);
    for (int slot = 0; slot < kDeckSlots; ++slot)
        deck.rows[static_cast<std::size_t>(slot)] = DeckRowText(host_.cat(), host_.my(), slot);
}

void DeckModel::show(int card, bool inDeck) {
    picture = card;
    info = CardInfoText(host_.cat(), host_.my(), card, inDeck);
}

void DeckModel::clear() {
    picture = -1;
    info.clear();
}

void DeckModel::cardListMouseDown(int row) {
    cards.select(row);
    host_.sound().PlayWaveCh0("key2.wav");
    const int card = cards.highlight;
    if (card < 0 || host_.my().cardCount(card) < 1 || !host_.cat().cardExists(card)) {
        host_.SelectedCard = -1;
        clear();
        return;
    }
    host_.SelectedCard = card;
    show(card, false);
}

void DeckModel::deckListMouseDown(int row) {
    deck.select(row);
    host_.sound().PlayWaveCh0("key2.wav");
    const int slot = deck.highlight;
    // SelectedCard keeps its value in this handler, so a sale after a deck click still concerns
    // the card chosen before.
    if (slot < 0) return;
    const int card = host_.my().deck[static_cast<std::size_t>(slot)];
    if (card == -1) {
        clear();
        return;
    }
    show(card, true);
}

void DeckModel::refresh(int card) {
    host_.SelectedCard = card;
    if (card < 0) {
        clear();
    } else {
        show(card, false);
    }
    fill();
}

void DeckModel::add() {
    const int card = cards.highlight;
    host_.SelectedCard = card;
    if (card < 0) {
        host_.sound().PlayWaveCh0("no.wav");
        return;
    }
    // An unowned card is refused by its count, whatever its row shows.
    if (host_.my().cardCount(card) < 1 || !host_.cat().cardExists(card)) {
        host_.SelectedCard = -1;
        host_.sound().PlayWaveCh0("no.wav");
        return;
    }
    if (AddToDeck(host_.my(), host_.cat(), card) < 0) {  // all ten slots filled
        host_.sound().PlayWaveCh0("no.wav");
        return;
    }
    host_.sound().PlayWaveCh0("at1.wav");
    refresh(card);
}

void DeckModel::remove() {
    const int slot = deck.highlight;
    // The sign test comes first because a slot of -1 cast to std::size_t would index far past the
    // deck.
    if (slot < 0 || host_.my().deck[static_cast<std::size_t>(slot)] == -1) {
        host_.sound().PlayWaveCh0("no.wav");
        return;
    }
    // Later cards move up and the deck highlight stays, so pressing again takes the next card.
    // With 5, 8, 3 in the deck, removing slot 0 leaves 8, 3, and adding 5 back gives 8, 3, 5.
    const int card = RemoveFromDeck(host_.my(), slot);
    cards.select(card < kListedCards ? card : -1);
    host_.sound().PlayWaveCh0("at2.wav");
    refresh(card);
}

void DeckModel::sell() {
    // SelectedCard is the card last clicked (or added, removed, or chosen in
    // the shop or synthesis), not necessarily the highlighted row.
    const int card = host_.SelectedCard;
    if (!CanSell(host_.my(), card)) {
        host_.sound().PlayWaveCh1("no.wav");
        return;
    }
    host_.sound().PlayWaveCh1("2.wav");
    if (!host_.yesNo(SaleQuestion(host_.cat(), host_.my(), card))) {
        host_.sound().PlayWaveCh1("no.wav");
        return;
    }
    host_.sound().PlayWaveCh0("katan.wav");
    SellCard(host_.my(), host_.cat(), card);
    refresh(card);
    // A sale is saved at once, whereas add() and remove() leave saving to a later step such as
    // leaveToStart().
    host_.saveData();
}

void DeckModel::back() { leaveToStart(host_); }

void DeckModel::openIcons() {
    host_.sound().PlayWaveCh0("4.wav");
    host_.showBox(MainBox::Icon);
    if (onIconsOpened) onIconsOpened();
}

void DeckModel::openPassword() {
    host_.sound().PlayWaveCh0("1.wav");
    host_.showBox(MainBox::Password);
}

CollectionModels::CollectionModels(CollectionHost& host)
    : deck(host), icon(host, deck), shop(host), synthesis(host), password(host, deck) {
    // The callback holds this, and icon and password are given deck, so the object must stay at
    // one address after construction.
    deck.onIconsOpened = [this] { icon.fill(); };
}

void leaveToStart(CollectionHost& host) {
    host.saveData();
    host.sound().PlayWaveCh0("3.wav");
    host.showBox(MainBox::Start);
}

}  // namespace kolmar
