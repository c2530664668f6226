#include "collection/card_text.h"
#include "screen_fixture.h"

#include <QImage>

namespace kolmar::test {
namespace {

class DeckScreenTest : public ScreenTest {
protected:
    QListWidget* cardList() { return list(MainBox::Deck, "card_list"); }
    QListWidget* deckList() { return list(MainBox::Deck, "dekki_list"); }
    std::string info() { return gameText(MainBox::Deck, "dekki_l"); }
    void openDeck() {
        screens_.deck->enter();
        takeSounds();
    }
    void press(const char* name) { click(MainBox::Deck, name); }
};

TEST_F(DeckScreenTest, OpensWithTheCollectionAndTheDeck) {
    cards(71) = 1;
    my().deck[0] = 72;
    screens_.deck->enter();
    EXPECT_EQ(takeSounds(), (Sounds{{0, "4.wav"}}));
    EXPECT_TRUE(visible(MainBox::Deck));
    EXPECT_FALSE(visible(MainBox::Start));
    EXPECT_EQ(box(MainBox::Deck)->title().toStdString(), "デッキ構築");
    EXPECT_EQ(box(MainBox::Deck)->size(), QSize(353, 413));
    ASSERT_EQ(cardList()->count(), 174);
    ASSERT_EQ(deckList()->count(), 10);
    EXPECT_EQ(row(cardList(), 71), "黒き影");
    EXPECT_EQ(row(cardList(), 72), "????");  // its copy is in the deck
    EXPECT_EQ(row(cardList(), 173), "????");
    EXPECT_EQ(row(deckList(), 0), "コルテマー");
    EXPECT_EQ(row(deckList(), 1), "･････････");
    EXPECT_EQ(deckList()->visualItemRect(deckList()->item(1)).height(), 27);
    EXPECT_EQ(cardList()->visualItemRect(cardList()->item(1)).height(), 13);
    EXPECT_EQ(label(MainBox::Deck, "dekki_cg")->size(), QSize(64, 64));
    EXPECT_EQ(label(MainBox::Deck, "dekki_l")->size(), QSize(169, 65));
    EXPECT_FALSE(button(MainBox::Deck, "Button10")->isVisible());
    EXPECT_FALSE(label(MainBox::Deck, "dekki_cg")->accessibleName().isEmpty());
}

TEST_F(DeckScreenTest, ClickingACardShowsItsPictureAndText) {
    cards(72) = 2;
    QImage pic(64, 64, QImage::Format_RGB32);
    pic.fill(Qt::red);
    ASSERT_TRUE(pic.save(QString::fromStdString((root_ / "cg" / "unit72.bmp").string())));
    openDeck();
    clickRow(cardList(), 72);
    EXPECT_EQ(takeSounds(), (Sounds{{0, "key2.wav"}}));
    EXPECT_EQ(host().SelectedCard, 72);
    EXPECT_EQ(info(), "★コルテマー <闇>\rHP:7\rMP:7\r所持：2枚\rレア度:？");
    EXPECT_FALSE(label(MainBox::Deck, "dekki_cg")->pixmap().isNull());

    clickRow(cardList(), 71);  // "????"
    EXPECT_EQ(host().SelectedCard, -1);
    EXPECT_EQ(info(), "");
    EXPECT_TRUE(label(MainBox::Deck, "dekki_cg")->pixmap().isNull());
}

TEST_F(DeckScreenTest, AMissingPictureLeavesTheBoxEmpty) {
    cards(73) = 1;
    std::filesystem::remove(root_ / "cg" / "unit73.bmp");
    openDeck();
    clickRow(cardList(), 73);
    EXPECT_EQ(host().SelectedCard, 73);
    EXPECT_TRUE(label(MainBox::Deck, "dekki_cg")->pixmap().isNull());
    EXPECT_EQ(info(), CardInfoText(cat(), my(), 73));
    press("Button8");
    EXPECT_EQ(my().deck[0], 73);
}

TEST_F(DeckScreenTest, AddingTheLastCopyTurnsTheRowUnknown) {
    cards(71) = 1;
    openDeck();
    clickRow(cardList(), 71);
    takeSounds();
    press("Button8");
    EXPECT_EQ(takeSounds(), (Sounds{{0, "at1.wav"}}));
    EXPECT_EQ(my().deck[0], 71);
    EXPECT_EQ(cards(71), 0);
    EXPECT_EQ(row(cardList(), 71), "????");
    EXPECT_EQ(row(deckList(), 0), "黒き影");
    EXPECT_EQ(info(), CardInfoText(cat(), my(), 71));
    EXPECT_NE(info().find("所持：0枚"), std::string::npos);

    press("Button8");  // the same row again
    EXPECT_EQ(takeSounds(), (Sounds{{0, "no.wav"}}));
    EXPECT_EQ(my().deck[1], -1);
    EXPECT_EQ(cards(71), 0);
    EXPECT_EQ(host().SelectedCard, -1);
}

TEST_F(DeckScreenTest, AFullDeckRefusesAnotherCard) {
    cards(71) = 2;
    my().deck.fill(72);
    openDeck();
    clickRow(cardList(), 71);
    takeSounds();
    const tmy before = my();
    press("Button8");
    EXPECT_EQ(takeSounds(), (Sounds{{0, "no.wav"}}));
    EXPECT_EQ(my().deck, before.deck);
    EXPECT_EQ(cards(71), 2);
}

TEST_F(DeckScreenTest, AddWithNoRowHighlightedIsRefused) {
    openDeck();
    press("Button8");
    EXPECT_EQ(takeSounds(), (Sounds{{0, "no.wav"}}));
    EXPECT_EQ(host().SelectedCard, -1);
}

TEST_F(DeckScreenTest, RemovingSlotThreeClosesTheGap) {
    my().deck = {71, 72, 73, 74, 75, 76, 77, 78, 79, 80};
    openDeck();
    clickRow(deckList(), 2);
    EXPECT_EQ(takeSounds(), (Sounds{{0, "key2.wav"}}));
    EXPECT_EQ(info(), CardInfoText(cat(), my(), 73, true));
    EXPECT_EQ(host().SelectedCard, -1);  // a deck row click leaves the selection
    press("Button7");
    EXPECT_EQ(takeSounds(), (Sounds{{0, "at2.wav"}}));
    EXPECT_EQ(my().deck, (std::array<std::int32_t, 10>{71, 72, 74, 75, 76, 77, 78, 79, 80, -1}));
    EXPECT_EQ(cards(73), 1);
    EXPECT_EQ(row(cardList(), 73), "彼女達");
    EXPECT_EQ(highlighted(cardList()), 73);
    EXPECT_EQ(host().SelectedCard, 73);
    EXPECT_EQ(info(), CardInfoText(cat(), my(), 73));
    EXPECT_EQ(row(deckList(), 2), cat().card(74).name);
    EXPECT_EQ(row(deckList(), 9), "･････････");
}

TEST_F(DeckScreenTest, RemovingNothingIsRefused) {
    my().deck[0] = 71;
    openDeck();
    press("Button7");  // no deck row highlighted
    EXPECT_EQ(takeSounds(), (Sounds{{0, "no.wav"}}));
    clickRow(cardList(), 1);
    clickRow(deckList(), 0);
    EXPECT_FALSE(info().empty());
    clickRow(deckList(), 5);  // an empty slot clears the panel
    EXPECT_EQ(info(), "");
    takeSounds();
    press("Button7");
    EXPECT_EQ(takeSounds(), (Sounds{{0, "no.wav"}}));
    EXPECT_EQ(my().deck[0], 71);
}

TEST_F(DeckScreenTest, BackSavesAndGoesHome) {
    cards(71) = 1;
    openDeck();
    clickRow(cardList(), 71);
    press("Button8");
    EXPECT_EQ(saved().deck[0], -1);  // not saved yet
    takeSounds();
    press("Button9");
    EXPECT_EQ(takeSounds(), (Sounds{{0, "3.wav"}}));
    EXPECT_EQ(saved().deck[0], 71);
    EXPECT_EQ(saved().cardCount(71), 0);
    EXPECT_TRUE(ChecksumMatches(my()));
    EXPECT_TRUE(visible(MainBox::Start));
    EXPECT_FALSE(visible(MainBox::Deck));
}

TEST_F(DeckScreenTest, SellingAsksAndPays) {
    cards(72) = 2;  // class 10
    my().money = 300;
    openDeck();
    clickRow(cardList(), 72);
    takeSounds();
    press("Button20");
    EXPECT_EQ(host().asked, (std::vector<std::string>{"【コルテマー】を 8円で売りますか？\r\r所持金：300円"}));
    EXPECT_EQ(takeSounds(), (Sounds{{1, "2.wav"}, {0, "katan.wav"}}));
    EXPECT_EQ(my().money, 308);
    EXPECT_EQ(cards(72), 1);
    EXPECT_EQ(saved().money, 308);  // a sale saves at once
    EXPECT_EQ(saved().cardCount(72), 1);
    EXPECT_EQ(info(), CardInfoText(cat(), my(), 72));
}

TEST_F(DeckScreenTest, AnsweringNoChangesNothing) {
    cards(72) = 1;
    my().money = 5;
    openDeck();
    clickRow(cardList(), 72);
    takeSounds();
    host().answers = {false};
    press("Button20");
    EXPECT_EQ(takeSounds(), (Sounds{{1, "2.wav"}, {1, "no.wav"}}));
    EXPECT_EQ(my().money, 5);
    EXPECT_EQ(cards(72), 1);
}

TEST_F(DeckScreenTest, SellingWithNothingSelectedIsRefused) {
    cards(72) = 1;
    my().deck[0] = 71;
    openDeck();
    press("Button20");  // nothing clicked since start-up
    clickRow(deckList(), 0);
    press("Button20");  // a deck row is not a selection
    EXPECT_EQ(takeSounds(), (Sounds{{1, "no.wav"}, {0, "key2.wav"}, {1, "no.wav"}}));
    EXPECT_TRUE(host().asked.empty());
}

TEST_F(DeckScreenTest, SellingTheCardLastClickedNotTheHighlightedRow) {
    cards(71) = 1;
    cards(72) = 1;
    openDeck();
    clickRow(cardList(), 71);
    key(cardList(), Qt::Key_Down);  // highlight moves to 72, the selection stays
    ASSERT_EQ(highlighted(cardList()), 72);
    press("Button20");
    ASSERT_EQ(host().asked.size(), 1u);
    EXPECT_EQ(host().asked[0].rfind("【黒き影】", 0), 0u);
    EXPECT_EQ(cards(71), 0);
    EXPECT_EQ(cards(72), 1);
    // The sold card's own row turns "????", although it is not highlighted.
    EXPECT_EQ(row(cardList(), 71), "????");
    EXPECT_EQ(row(cardList(), 72), "コルテマー");

    // Back on the sold row by keyboard: "→" goes by the count, not the row.
    key(cardList(), Qt::Key_Up);
    ASSERT_EQ(highlighted(cardList()), 71);
    takeSounds();
    press("Button8");
    EXPECT_EQ(takeSounds(), (Sounds{{0, "no.wav"}}));
    EXPECT_EQ(my().deck[0], -1);
    EXPECT_EQ(cards(71), 0);
}

TEST_F(DeckScreenTest, SellingACardChosenInTheShop) {
    cards(124) = 1;  // class 13: sells for 1
    my().wins = 1;
    my().money = 100;
    screens_.shop->enter();
    QListWidget* shop = list(MainBox::Shop, "shop_list");
    clickRow(shop, 1);  // the fixed stock card 124 follows the random card
    ASSERT_EQ(host().SelectedCard, 124);
    click(MainBox::Shop, "Button23");
    screens_.deck->enter();
    ASSERT_EQ(highlighted(cardList()), -1);
    press("Button20");
    ASSERT_EQ(host().asked.size(), 1u);
    EXPECT_EQ(host().asked[0], "【不滅の人】を 1円で売りますか？\r\r所持金：100円");
    EXPECT_EQ(my().money, 101);
    EXPECT_EQ(cards(124), 0);
    EXPECT_EQ(row(cardList(), 124), "????");
    EXPECT_EQ(info(), CardInfoText(cat(), my(), 124));
    takeSounds();
    press("Button20");  // nothing left to sell
    EXPECT_EQ(takeSounds(), (Sounds{{1, "no.wav"}}));
    EXPECT_EQ(cards(124), 0);
    EXPECT_EQ(my().money, 101);
}

}  // namespace
}  // namespace kolmar::test
