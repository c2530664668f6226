#pragma once
// The shop (shop_box): one visit, one purchase, a fresh stock each visit.
#include "collection/collection_screen.h"
#include "collection/shop.h"

#include <QGroupBox>

namespace kolmar {

class ShopScreen final : public QGroupBox {
public:
    explicit ShopScreen(CollectionHost& host);

    // START's "SHOP": caps the money at 300, shows this screen and opens it.
    void enter();
    // Draws the stock of a new visit.
    void open();
    // Opens with the given stock (what open() drew).
    void open(std::vector<ShopItem> stock);

    const std::vector<ShopItem>& stock() const { return stock_; }
    CollectionList* list() const { return shop_list_; }
    QLabel* infoLabel() const { return shop_l_; }
    QLabel* moneyLabel() const { return shop_l2_; }

private:
    // Shows the item of row (-1: none) and makes it the selection.
    void show(int row);
    void buy();  // Button25 "買う"
    void showMoney();

    CollectionHost& host_;
    std::vector<ShopItem> stock_;
    CollectionList* shop_list_ = nullptr;
    QLabel* shop_cg_ = nullptr;
    QLabel* shop_l_ = nullptr;
    QLabel* shop_l2_ = nullptr;
};

}  // namespace kolmar
