/*
 * Draws the shop with Qt widgets and handles its clicks, keeping the stock beside the list so that
 * a row number leads to its item. open() fills the list with nothing selected, show() makes a row
 * the host's selection and updates picture, text and money, and buy() acts on the selected row. A
 * completed purchase saves and returns to START; any other outcome keeps the screen open.
 */
#include "collection/shop_screen.h"

#include "collection/card_text.h"
#include "widgets/ui_style.h"

namespace kolmar {

ShopScreen::ShopScreen(CollectionHost& host) : QGroupBox(QStringLiteral("SHOP")), host_(host) {
    frameScreen(*this, "shop_box", 413);

    // The namespace is spelled out because the class has its own infoLabel() method, which would
    // hide the free function here.
    auto* hint = kolmar::infoLabel(this, "Label4", QRect(8, 18, 337, 16));
    hint->setText(QStringLiteral("※どのカードを購入しますか？"));
    shop_list_ = new CollectionList(this, "shop_list", QRect(8, 38, 160, 340), 13, gameFont(13));
    shop_list_->setAccessibleName(QStringLiteral("品物"));
    shop_cg_ = pictureBox(this, "shop_cg", QRect(176, 38, 64, 64), "カードの絵");
    shop_l_ = kolmar::infoLabel(this, "shop_l", QRect(176, 106, 169, 117));
    shop_l_->setFont(gameFont(12));
    shop_l2_ = kolmar::infoLabel(this, "shop_l2", QRect(176, 226, 169, 17), Qt::AlignRight | Qt::AlignVCenter);
    auto* buy = collectionButton(this, "Button25", "買う", QRect(176, 250, 169, 25));
    auto* back = collectionButton(this, "Button23", "BACK", QRect(252, 380, 93, 25));

    // Only the mouse plays a sound; a keyboard move updates the panel silently.
    shop_list_->onMouse = [this] {
        host_.sound().PlayWaveCh0("key2.wav");
        show(shop_list_->selectedRow());
    };
    // The panel follows a keyboard move too, so it always shows what 買う buys.
    shop_list_->onKeyboardMove = [this] { show(shop_list_->selectedRow()); };
    // The local button pointer is also called buy and hides the method, hence this->.
    connect(buy, &QPushButton::clicked, this, [this] { this->buy(); });
    connect(back, &QPushButton::clicked, this, [this] { leaveToStart(host_); });
}

void ShopScreen::showMoney() { setInfoText(shop_l2_, MoneyLine(host_.my().money)); }

void ShopScreen::enter() {
    host_.sound().PlayWaveCh0("4.wav");
    // The cap is applied to the player's data itself, not just to the label: 450 becomes 300, 120
    // stays.
    if (host_.my().money > 299) host_.my().money = 300;
    host_.showBox(MainBox::Shop);
    open();
}

void ShopScreen::open() { open(DrawShopStock(host_.cat(), host_.my().wins, host_.random())); }

void ShopScreen::open(std::vector<ShopItem> stock) {
    host_.SelectedCard = -1;
    host_.SelectedIcon = -1;
    // Takes over the stock before the rows are built, so list rows and stock_ share the same order
    // and length.
    stock_ = std::move(stock);
    std::vector<std::string> rows;
    for (const ShopItem& item : stock_) rows.push_back(ShopItemName(host_.cat(), item));
    shop_list_->clear();
    shop_list_->setRows(rows);
    // A visit starts without a selection, so 買う does nothing until a row is chosen.
    shop_list_->selectRow(-1);
    shop_l_->clear();
    showCardPicture(shop_cg_, host_.data().paths, host_.cat(), -1);
    showMoney();
}

void ShopScreen::show(int row) {
    // Each row knows whether it is a card or an icon; the other selection is
    // always cleared, so exactly what is shown is what is bought.
    host_.SelectedCard = -1;
    host_.SelectedIcon = -1;
    const bool valid = row >= 0 && row < static_cast<int>(stock_.size()) &&
                       !ShopItemName(host_.cat(), stock_[static_cast<std::size_t>(row)]).empty();
    if (!valid) {
        showCardPicture(shop_cg_, host_.data().paths, host_.cat(), -1);
        shop_l_->clear();
        showMoney();
        return;
    }
    const ShopItem& item = stock_[static_cast<std::size_t>(row)];
    if (item.kind == ShopItem::Kind::Card) {
        host_.SelectedCard = item.number;
        showCardPicture(shop_cg_, host_.data().paths, host_.cat(), item.number);
        setInfoText(shop_l_, ShopCardText(host_.cat(), host_.my(), item.number));
    } else {
        host_.SelectedIcon = item.number;
        // An icon has no picture here, so the one left by an earlier card row is removed.
        showCardPicture(shop_cg_, host_.data().paths, host_.cat(), -1);
        setInfoText(shop_l_, ShopIconText(host_.cat(), host_.my(), item.number));
    }
    showMoney();
}

void ShopScreen::buy() {
    host_.sound().PlayWaveCh2("key2.wav");
    const int row = shop_list_->selectedRow();
    // With no row selected, or one beyond the stock, nothing is bought and the panel stays as it
    // is.
    if (row < 0 || row >= static_cast<int>(stock_.size())) return;
    show(row);
    const Purchase p = Buy(host_.my(), host_.cat(), stock_[static_cast<std::size_t>(row)]);
    switch (p.outcome) {
        case Purchase::Outcome::NoItem:
            return;  // show() has cleared the picture and shown the money
        case Purchase::Outcome::NotEnoughMoney:
            host_.sound().PlayWaveCh1("no.wav");
            return;
        case Purchase::Outcome::Bought:
            break;
    }
    host_.sound().PlayWaveCh3("katan.wav");
    host_.information(p.message);
    // Buy() has lowered the money, so the label is rewritten before the screen is left.
    showMoney();
    host_.saveData();
    host_.sound().PlayWaveCh0("3.wav");
    host_.showBox(MainBox::Start);
}

}  // namespace kolmar
