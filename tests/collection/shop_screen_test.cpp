/*
 * Plays the shop screen with clicks and keys and checks the panel, the selection, the sounds, the
 * money and the save file. Entering caps the money and draws a random stock, so most tests then
 * replace the stock with a known one to get fixed rows. The highlighted row drives the selected
 * card or icon, the panel text and what the buy button takes. A completed purchase and the back
 * button both save and return to the start screen.
 */
#include "collection/card_text.h"
#include "collection/shop.h"
#include "collection/screen_models.h"
#include "screen_fixture.h"

namespace kolmar::test {
namespace {

using Kind = ShopItem::Kind;

class ShopScreenTest : public ScreenTest {
protected:
    QListWidget* stock() { return list(MainBox::Shop, "shop_list"); }
    std::string info() { return gameText(MainBox::Shop, "shop_l"); }
    std::string money() { return text(MainBox::Shop, "shop_l2"); }
    // Gives the model without the automatic redraw that screens_.shop-> brings.
    ShopModel& screen() { return *screens_.shop; }
    void openShop() {
        screens_.shop->enter();
        takeSounds();
    }
    // Opens the shop, then replaces the drawn stock by a known one.
    void openShop(std::vector<ShopItem> items) {
        // Entering first shows the box and caps the money; open() afterwards swaps the rows.
        openShop();
        screen().open(std::move(items));
        // Needed because open() was called through screen(), which does not redraw; without it the
        // list would still show the drawn stock.
        host().render();
    }
    void buy() { click(MainBox::Shop, "Button25"); }
};

TEST_F(ShopScreenTest, OpeningCapsTheMoneyAndDrawsTheStock) {
    my().money = 450;
    my().wins = 3;
    // A card left selected by another screen must not carry over into the shop.
    host().SelectedCard = 71;
    screens_.shop->enter();
    EXPECT_EQ(takeSounds(), (Sounds{{0, "4.wav"}}));
    EXPECT_TRUE(visible(MainBox::Shop));
    // Entering lowers 450 to the cap of 300 in the player itself, not just in the label.
    EXPECT_EQ(my().money, 300);
    EXPECT_EQ(money(), "所持金：300円");
    EXPECT_EQ(host().SelectedCard, -1);
    EXPECT_EQ(host().SelectedIcon, -1);
    EXPECT_EQ(highlighted(stock()), -1);
    const std::vector<ShopItem>& items = screen().stock();
    ASSERT_EQ(items.size(), 7u);  // random card, 124, 163, four icons
    ASSERT_EQ(stock()->count(), 7);
    EXPECT_EQ(items[1], (ShopItem{Kind::Card, 124}));
    EXPECT_EQ(items[2], (ShopItem{Kind::Card, 163}));
    // The widget rows follow the model's stock in order, which lets tests address an item by its
    // row.
    for (int r = 0; r < 7; ++r) EXPECT_EQ(row(stock(), r), ShopItemName(cat(), items[static_cast<std::size_t>(r)]));
    EXPECT_NE(cat().card(items[0].number).rarity, 14);
    EXPECT_EQ(label(MainBox::Shop, "shop_l")->size(), QSize(169, 117));
    EXPECT_EQ(label(MainBox::Shop, "shop_l2")->size(), QSize(169, 17));
    EXPECT_TRUE(label(MainBox::Shop, "shop_l2")->alignment() & Qt::AlignRight);
}

TEST_F(ShopScreenTest, BuyingACardSavesAndGoesHome) {
    my().money = 300;
    my().wins = 3;
    openShop();
    // Row 0 is the random card and row 1 is card 124, so row 2 is the same on each run with 3
    // wins.
    clickRow(stock(), 2);  // 163, price 30
    EXPECT_EQ(takeSounds(), (Sounds{{0, "key2.wav"}}));
    EXPECT_EQ(host().SelectedCard, 163);
    EXPECT_EQ(info(), CardInfoText(cat(), my(), 163) + "\r\r●値段：30円");
    buy();
    // The press itself, then the completed sale, then the return to the start screen.
    EXPECT_EQ(takeSounds(), (Sounds{{2, "key2.wav"}, {3, "katan.wav"}, {0, "3.wav"}}));
    EXPECT_EQ(host().shown, (std::vector<std::string>{"カード【ユララ】を購入した!!\r\r所持：1枚"}));
    EXPECT_EQ(my().money, 270);
    EXPECT_EQ(cards(163), 1);
    EXPECT_EQ(saved().money, 270);
    EXPECT_EQ(saved().cardCount(163), 1);
    EXPECT_TRUE(visible(MainBox::Start));
}

TEST_F(ShopScreenTest, TooLittleMoneyKeepsTheShopOpen) {
    // One short of the price of card 163, which is 30.
    my().money = 29;
    openShop({{Kind::Card, 163}, {Kind::Card, 72}});
    clickRow(stock(), 0);
    takeSounds();
    buy();
    // The press sounds before the price is checked, so it precedes the refusal.
    EXPECT_EQ(takeSounds(), (Sounds{{2, "key2.wav"}, {1, "no.wav"}}));
    EXPECT_EQ(my().money, 29);
    EXPECT_EQ(cards(163), 0);
    EXPECT_TRUE(visible(MainBox::Shop));
    EXPECT_TRUE(host().shown.empty());
}

TEST_F(ShopScreenTest, AClassTenCardTakesAllThreeHundred) {
    my().money = 450;
    openShop();  // capped to 300
    // Replaces the stock without entering again, so the capped 300 stays and pays for the class 10
    // card exactly.
    screen().open({{Kind::Card, 72}});
    host().render();
    clickRow(stock(), 0);
    buy();
    EXPECT_EQ(my().money, 0);
    EXPECT_EQ(cards(72), 1);
}

TEST_F(ShopScreenTest, BuyingWithNoRowHighlightedDoesNothing) {
    my().money = 300;
    openShop({{Kind::Card, 163}});
    buy();
    // Just the press is heard: with no row highlighted there is neither a sale nor a refusal
    // sound.
    EXPECT_EQ(takeSounds(), (Sounds{{2, "key2.wav"}}));
    EXPECT_EQ(my().money, 300);
    EXPECT_TRUE(visible(MainBox::Shop));
}

TEST_F(ShopScreenTest, AnIconAndACardOfTheSameNameAreToldApart) {
    ASSERT_EQ(cat().icon(142).name, cat().card(83).name);
    my().money = 300;
    openShop({{Kind::Icon, 142}, {Kind::Card, 83}});
    clickRow(stock(), 0);
    EXPECT_EQ(host().SelectedIcon, 142);
    // One of the two selections is set at a time; picking a row of one kind resets the other to
    // -1.
    EXPECT_EQ(host().SelectedCard, -1);
    EXPECT_EQ(info(), "★Ｃ・ステフ\r召喚ICON>味方全、HP+1＆<癒化>\r所持：0個\r\r●値段：80円");
    // The picture stays empty for an icon row.
    EXPECT_TRUE(label(MainBox::Shop, "shop_cg")->pixmap().isNull());
    clickRow(stock(), 1);
    EXPECT_EQ(host().SelectedCard, 83);
    EXPECT_EQ(host().SelectedIcon, -1);
    EXPECT_NE(info().find("●値段：105円"), std::string::npos);
    // Going back to the icon row checks that the card selected in between is not what gets bought.
    clickRow(stock(), 0);
    EXPECT_EQ(host().SelectedCard, -1);
    buy();
    EXPECT_EQ(icons(142), 1);
    EXPECT_EQ(cards(83), 0);
    EXPECT_EQ(my().money, 220);
    EXPECT_EQ(host().shown, (std::vector<std::string>{"アイコン【Ｃ・ステフ】を購入した!!\r\r所持：1個"}));
}

TEST_F(ShopScreenTest, TheHighlightedRowIsWhatIsBought) {
    my().money = 300;
    openShop({{Kind::Icon, 142}, {Kind::Card, 83}});
    clickRow(stock(), 1);
    // Moves the highlight from row 1 to row 0 without a click; the selection and the purchase must
    // follow it.
    key(stock(), Qt::Key_Up);  // the panel follows the keyboard
    EXPECT_EQ(host().SelectedIcon, 142);
    EXPECT_EQ(host().SelectedCard, -1);
    EXPECT_NE(info().find("●値段：80円"), std::string::npos);
    buy();
    EXPECT_EQ(icons(142), 1);
    EXPECT_EQ(cards(83), 0);
    EXPECT_EQ(my().money, 220);
}

TEST_F(ShopScreenTest, ACappedCountNeverGoesDown) {
    const struct {
        std::int32_t before, after;
    } cases[] = {{99, 99}, {120, 120}};
    for (const auto& c : cases) {
        my().money = 300;
        cards(163) = c.before;
        // Reopened for every case because a purchase leaves the shop for the start screen.
        openShop({{Kind::Card, 163}});
        clickRow(stock(), 0);
        buy();
        EXPECT_EQ(cards(163), c.after);
        EXPECT_EQ(saved().cardCount(163), c.after);
        EXPECT_EQ(my().money, 270) << "the money is still taken";
        // Messages pile up over the loop, so the latest one is compared.
        EXPECT_EQ(host().shown.back(), "カード【ユララ】を購入した!!\r\r所持：" + std::to_string(c.after) + "枚");
    }
}

TEST_F(ShopScreenTest, BackSavesWithoutBuying) {
    my().money = 450;
    openShop();
    click(MainBox::Shop, "Button23");
    EXPECT_EQ(takeSounds(), (Sounds{{0, "3.wav"}}));
    // The lowered money is saved although nothing was bought: 450 becomes 300 in the file too.
    EXPECT_EQ(saved().money, 300);
    EXPECT_TRUE(visible(MainBox::Start));
}

}  // namespace
}  // namespace kolmar::test
