#pragma once
// The collection screens without a window: what each shows (its rows, the
// highlighted row, the picture and the text of the item last clicked) and
// what each click does. The Qt screens and the page draw these and forward
// the player's clicks; neither holds a rule of its own.
#include "collection/collection_host.h"
#include "collection/shop.h"

#include <functional>
#include <string>
#include <vector>

namespace kolmar {

// A list box as the player sees it: its rows and the highlighted one.
struct ListState {
    std::vector<std::string> rows;
    int highlight = -1;  // -1: none
    // Highlights row (-1: none), as the keyboard or a click does; a row that
    // does not exist is none.
    void select(int row) { highlight = row >= 0 && row < static_cast<int>(rows.size()) ? row : -1; }
};

// The deck screen (dekki_box2): the collection, the ten slots, the card last
// clicked, and the ways on to icons, selling and passwords.
class DeckModel {
public:
    explicit DeckModel(CollectionHost& host);

    void enter();  // Button6Click "デッキ構築" on START
    // FillDeckScreen: every collection and deck row from the counts; the
    // highlights and the info panel stay as they are.
    void fill();
    // A mouse button on a list: the row under it is highlighted (-1: none).
    void cardListMouseDown(int row);  // card_listMouseDown
    void deckListMouseDown(int row);  // dekki_listMouseDown
    void add();           // Button8Click "→"
    void remove();        // Button7Click "←"
    void sell();          // Button20Click "ＳＥＬＬ"
    void back();          // Button9Click "BACK": save, START
    void openIcons();     // Button17Click "ICON"
    void openPassword();  // Button10Click "PASSWORD"

    ListState cards;  // card_list: row i is card i
    ListState deck;   // dekki_list: row k is slot k + 1
    int picture = -1;  // the card in dekki_cg, -1: none
    std::string info;  // dekki_l

    // Run when ICON has shown the icon screen (it fills its lists).
    std::function<void()> onIconsOpened;

private:
    // After an add, a removal or a sale: card becomes SelectedCard and is
    // shown; all rows are rewritten from the counts.
    void refresh(int card);
    void show(int card, bool inDeck);
    void clear();

    CollectionHost& host_;
};

// Icon equipment (icon_box): owned icons, the two slots, the icon last clicked.
class IconModel {
public:
    IconModel(CollectionHost& host, DeckModel& deck);

    void fill();  // FillIconScreen
    void iconListMouseDown(int row);  // icon_listMouseDown
    void slotListMouseDown(int row);  // icon_list2MouseDown
    void equip();    // Button19Click "→"
    void unequip();  // Button18Click "←"
    void back();     // Button21Click "BACK": the deck screen, nothing saved

    ListState icons;  // icon_list: row i is icon i
    ListState equipped;  // icon_list2
    std::string info;  // icon_l

private:
    // icon becomes SelectedIcon and is shown; all rows are rewritten.
    void refresh(int icon);

    CollectionHost& host_;
    DeckModel& deck_;
};

// The shop (shop_box): one visit, one purchase, a fresh stock each visit.
class ShopModel {
public:
    explicit ShopModel(CollectionHost& host);

    void enter();  // shop_bClick "SHOP": caps the money, shows the screen, opens it
    void open();   // draws the stock of a new visit
    void open(std::vector<ShopItem> stock);
    void listMouseDown(int row);  // shop_listMouseDown
    // The keyboard moved the highlight: the panel follows, so it always
    // shows what 買う buys.
    void listMoved(int row);
    void buy();   // Button25Click "買う"
    void back();  // Button23Click "BACK": save, START

    const std::vector<ShopItem>& stock() const { return stock_; }
    ListState list;     // shop_list
    int picture = -1;   // shop_cg
    std::string info;   // shop_l
    std::string money;  // shop_l2

private:
    void show(int row);  // the item of row (-1: none) becomes the selection
    void showMoney();

    CollectionHost& host_;
    std::vector<ShopItem> stock_;
};

// Synthesis (gousei_box): the recipes unlocked by duels, one synthesis a visit.
class SynthesisModel {
public:
    explicit SynthesisModel(CollectionHost& host);

    void enter();  // gousei_bClick "合成": shows the screen and opens it
    void open();   // lists the recipes unlocked so far
    void listMouseDown(int row);  // gousei_listMouseDown
    void listMoved(int row);      // the keyboard moved the highlight
    void synthesise();  // Button24Click "合成"
    void back();        // Button22Click "BACK": save, START

    ListState list;        // gousei_list: row k is recipe k
    int picture = -1;      // gousei_cg
    std::string info;      // gousei_l
    std::string material;  // gousei_l2

private:
    void show(int row);

    CollectionHost& host_;
};

// The password box (pass_box): a code grants its rare card, once.
class PasswordModel {
public:
    PasswordModel(CollectionHost& host, DeckModel& deck);

    void check();  // Button11Click "OK" (and Enter in pass_l)
    void back();   // Button12Click "BACK": the deck screen, nothing saved

    std::string code;  // pass_l as typed

private:
    CollectionHost& host_;
    DeckModel& deck_;
};

// The five, wired to each other.
struct CollectionModels {
    explicit CollectionModels(CollectionHost& host);
    DeckModel deck;
    IconModel icon;
    ShopModel shop;
    SynthesisModel synthesis;
    PasswordModel password;
};

}  // namespace kolmar
