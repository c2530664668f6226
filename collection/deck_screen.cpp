/*
 * Builds the deck screen from Qt widgets and runs its clicks. The constructor lays out the two
 * lists, the info panel and the buttons and binds them to the handlers; enter() shows the box and
 * fills it. A handler reads the highlighted row back from its list, checks it against the player's
 * data, calls the deck functions, and on success goes through refresh() to rewrite the panel and
 * rows. A sale works from host_.SelectedCard instead of a row.
 */
#include "collection/deck_screen.h"

#include "collection/card_text.h"
#include "collection/deck.h"
#include "collection/sale.h"
#include "widgets/ui_style.h"

namespace kolmar {

DeckScreen::DeckScreen(CollectionHost& host) : QGroupBox(QStringLiteral("デッキ構築")), host_(host) {
    frameScreen(*this, "dekki_box2", 413);

    card_list_ = new CollectionList(this, "card_list", QRect(8, 18, 150, 274), 13, gameFont(13));
    card_list_->setAccessibleName(QStringLiteral("所持カード"));
    dekki_list_ = new CollectionList(this, "dekki_list", QRect(196, 18, 149, 274), 27, gameFont(16));
    dekki_list_->setAccessibleName(QStringLiteral("デッキ"));
    dekki_list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both lists get their full number of blank rows now; fill() later rewrites the deck rows one
    // by one and needs them to be there.
    card_list_->setRows(std::vector<std::string>(kListedCards));
    dekki_list_->setRows(std::vector<std::string>(kDeckSlots));

    auto* add = collectionButton(this, "Button8", "→", QRect(162, 110, 30, 25));
    add->setAccessibleName(QStringLiteral("デッキに入れる"));
    auto* remove = collectionButton(this, "Button7", "←", QRect(162, 145, 30, 25));
    remove->setAccessibleName(QStringLiteral("デッキから外す"));

    dekki_cg_ = pictureBox(this, "dekki_cg", QRect(8, 298, 64, 64), "カードの絵");
    // The kolmar:: prefix is needed because the member infoLabel() hides the free function of that
    // name inside this class.
    dekki_l_ = kolmar::infoLabel(this, "dekki_l", QRect(76, 298, 169, 65));
    dekki_l_->setFont(gameFont(12));

    auto* icon = collectionButton(this, "Button17", "ICON", QRect(252, 298, 93, 22));
    auto* sell = collectionButton(this, "Button20", "ＳＥＬＬ", QRect(252, 322, 93, 22));
    auto* password = collectionButton(this, "Button10", "PASSWORD", QRect(252, 346, 93, 22));
    // Hidden right after creation; its handler is still connected below and would run if the
    // button were shown.
    password->hide();
    auto* back = collectionButton(this, "Button9", "BACK", QRect(252, 380, 93, 25));

    auto* hint = kolmar::infoLabel(this, "Label2", QRect(8, 368, 240, 40));
    hint->setFont(gameFont(11));
    hint->setText(QStringLiteral("※１０枚のカードを選択して下さい。その内３枚が、開始時にランダムにドローされます。"));

    card_list_->onMouse = [this] { cardListMouseDown(); };
    dekki_list_->onMouse = [this] { deckListMouseDown(); };
    connect(add, &QPushButton::clicked, this, [this] { addCard(); });
    connect(remove, &QPushButton::clicked, this, [this] { removeCard(); });
    connect(sell, &QPushButton::clicked, this, [this] { sellCard(); });
    connect(back, &QPushButton::clicked, this, [this] { leaveToStart(host_); });
    connect(icon, &QPushButton::clicked, this, [this] {
        host_.sound().PlayWaveCh0("4.wav");
        host_.showBox(MainBox::Icon);
        // The icon lists are filled through this callback, which may be unset; calling an empty
        // std::function would throw.
        if (onIconsOpened) onIconsOpened();
    });
    connect(password, &QPushButton::clicked, this, [this] {
        host_.sound().PlayWaveCh0("1.wav");
        host_.showBox(MainBox::Password);
    });
}

void DeckScreen::enter() {
    host_.sound().PlayWaveCh0("4.wav");
    host_.showBox(MainBox::Deck);
    fill();
}

void DeckScreen::fill() {
    std::vector<std::string> rows;
    rows.reserve(kListedCards);
    for (int c = 0; c < kListedCards; ++c) rows.push_back(CollectionRowText(host_.cat(), host_.my(), c));
    card_list_->setRows(rows);
    for (int slot = 0; slot < kDeckSlots; ++slot)
        dekki_list_->setRowText(slot, DeckRowText(host_.cat(), host_.my(), slot));
}

void DeckScreen::showCard(int card, bool inDeck) {
    showCardPicture(dekki_cg_, host_.data().paths, host_.cat(), card);
    setInfoText(dekki_l_, CardInfoText(host_.cat(), host_.my(), card, inDeck));
}

void DeckScreen::clearCard() {
    showCardPicture(dekki_cg_, host_.data().paths, host_.cat(), -1);
    dekki_l_->clear();
}

void DeckScreen::cardListMouseDown() {
    host_.sound().PlayWaveCh0("key2.wav");
    // onMouse passes no row, so the list's selection must already be up to date when this runs.
    const int card = card_list_->selectedRow();
    if (card < 0 || host_.my().cardCount(card) < 1 || !host_.cat().cardExists(card)) {
        // Resetting SelectedCard keeps a sale from acting on the previous card after a click on an
        // unowned row.
        host_.SelectedCard = -1;
        clearCard();
        return;
    }
    host_.SelectedCard = card;
    showCard(card, false);
}

void DeckScreen::deckListMouseDown() {
    host_.sound().PlayWaveCh0("key2.wav");
    const int slot = dekki_list_->selectedRow();
    // A click that selects no slot leaves the panel as it was, while an empty slot clears it.
    if (slot < 0) return;
    const int card = host_.my().deck[static_cast<std::size_t>(slot)];
    if (card == -1) {
        clearCard();
        return;
    }
    showCard(card, true);
}

void DeckScreen::refresh(int card) {
    host_.SelectedCard = card;
    if (card < 0) {
        clearCard();
    } else {
        showCard(card, false);
    }
    fill();
}

void DeckScreen::addCard() {
    const int card = card_list_->selectedRow();
    // Set before the checks, so when the deck turns out to be full the highlighted card is still
    // the one a sale would take, although the panel is not redrawn.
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
    // Ownership and name were checked above, so of AddToDeck's reasons to refuse, a full deck is
    // the one left.
    if (AddToDeck(host_.my(), host_.cat(), card) < 0) {  // all ten slots filled
        host_.sound().PlayWaveCh0("no.wav");
        return;
    }
    host_.sound().PlayWaveCh0("at1.wav");
    refresh(card);
}

void DeckScreen::removeCard() {
    const int slot = dekki_list_->selectedRow();
    if (slot < 0 || host_.my().deck[static_cast<std::size_t>(slot)] == -1) {
        host_.sound().PlayWaveCh0("no.wav");
        return;
    }
    const int card = RemoveFromDeck(host_.my(), slot);
    // With the removed card highlighted, → would put it straight back; a number past the listed
    // rows has no row, so the highlight is dropped instead.
    card_list_->selectRow(card < kListedCards ? card : -1);
    host_.sound().PlayWaveCh0("at2.wav");
    refresh(card);
}

void DeckScreen::sellCard() {
    // SelectedCard is the card last clicked (or added, removed, or chosen in
    // the shop or synthesis), not necessarily the highlighted row.
    const int card = host_.SelectedCard;
    if (!CanSell(host_.my(), card)) {
        host_.sound().PlayWaveCh1("no.wav");
        return;
    }
    host_.sound().PlayWaveCh1("2.wav");
    // The question comes before SellCard, so answering no returns with the sale not made and
    // nothing saved.
    if (!host_.yesNo(SaleQuestion(host_.cat(), host_.my(), card))) {
        host_.sound().PlayWaveCh1("no.wav");
        return;
    }
    host_.sound().PlayWaveCh0("katan.wav");
    SellCard(host_.my(), host_.cat(), card);
    refresh(card);
    host_.saveData();
}

}  // namespace kolmar
