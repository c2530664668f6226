/*
 * Runs a shop visit as plain state: the drawn stock, its rows, the highlight and the texts beside
 * them. Row i of the list is always stock_[i], since both are set together in open(). Clicks and
 * keyboard moves lead to show(), which sets the host's selection; a completed purchase saves and
 * returns to START, while a refused one leaves the visit open.
 */
#include "collection/card_text.h"
#include "collection/screen_models.h"

namespace kolmar {

ShopModel::ShopModel(CollectionHost& host) : host_(host) {}

void ShopModel::showMoney() { money = MoneyLine(host_.my().money); }

void ShopModel::enter() {
    host_.sound().PlayWaveCh0("4.wav");
    // 300 or more becomes exactly 300, while 299 or less is kept. This comes before open(), which
    // writes the money line.
    if (host_.my().money > 299) host_.my().money = 300;
    host_.showBox(MainBox::Shop);
    open();
}

void ShopModel::open() { open(DrawShopStock(host_.cat(), host_.my().wins, host_.random())); }

void ShopModel::open(std::vector<ShopItem> stock) {
    host_.SelectedCard = -1;
    host_.SelectedIcon = -1;
    stock_ = std::move(stock);
    list.rows.clear();
    // The rows are read from stock_, as the parameter has just been moved from.
    for (const ShopItem& item : stock_) list.rows.push_back(ShopItemName(host_.cat(), item));
    list.highlight = -1;
    info.clear();
    picture = -1;
    showMoney();
}

void ShopModel::listMouseDown(int row) {
    list.select(row);
    host_.sound().PlayWaveCh0("key2.wav");
    show(list.highlight);
}

void ShopModel::listMoved(int row) {
    list.select(row);
    show(list.highlight);
}

void ShopModel::show(int row) {
    // Each row knows whether it is a card or an icon; the other selection is
    // always cleared, so exactly what is shown is what is bought.
    host_.SelectedCard = -1;
    host_.SelectedIcon = -1;
    // The range test comes first, so the name lookup never indexes outside stock_.
    const bool valid = row >= 0 && row < static_cast<int>(stock_.size()) &&
                       !ShopItemName(host_.cat(), stock_[static_cast<std::size_t>(row)]).empty();
    picture = -1;
    if (!valid) {
        info.clear();
        showMoney();
        return;
    }
    const ShopItem& item = stock_[static_cast<std::size_t>(row)];
    if (item.kind == ShopItem::Kind::Card) {
        host_.SelectedCard = item.number;
        picture = item.number;
        info = ShopCardText(host_.cat(), host_.my(), item.number);
    } else {
        host_.SelectedIcon = item.number;
        info = ShopIconText(host_.cat(), host_.my(), item.number);
    }
    showMoney();
}

void ShopModel::buy() {
    host_.sound().PlayWaveCh2("key2.wav");
    const int row = list.highlight;
    if (row < 0 || row >= static_cast<int>(stock_.size())) return;
    // Brings the panel and the host's selection in line with the highlighted row before the
    // purchase.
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
    showMoney();
    // Saved before leaving, so the stored data has both the new count and the reduced money.
    host_.saveData();
    host_.sound().PlayWaveCh0("3.wav");
    host_.showBox(MainBox::Start);
}

void ShopModel::back() { leaveToStart(host_); }

}  // namespace kolmar
