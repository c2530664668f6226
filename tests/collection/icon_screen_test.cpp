/*
 * Drives the icon equipment box with real mouse clicks and compares the two lists, the info label,
 * the recorded sounds and the player's data after each step. Tests first put icon counts and
 * equipped numbers straight into the player in memory, then go through the deck screen to open the
 * box. Equipping moves a copy out of the owned count into a slot and unequipping moves it back, so
 * count, slots and list rows are checked together.
 */
#include "collection/icon_equipment.h"
#include "screen_fixture.h"

namespace kolmar::test {
namespace {

class IconScreenTest : public ScreenTest {
protected:
    QListWidget* iconList() { return list(MainBox::Icon, "icon_list"); }
    QListWidget* slotList() { return list(MainBox::Icon, "icon_list2"); }
    std::string info() { return gameText(MainBox::Icon, "icon_l"); }
    // Goes in through the deck screen and drops the sounds of getting there, so a test's first
    // takeSounds() holds just its own input.
    void openIcons() {
        screens_.deck->enter();
        click(MainBox::Deck, "Button17");
        takeSounds();
    }
    void press(const char* name) { click(MainBox::Icon, name); }
};

TEST_F(IconScreenTest, OpensFromTheDeckScreen) {
    icons(43) = 1;
    my().icon_equip1 = 44;
    screens_.deck->enter();
    takeSounds();
    click(MainBox::Deck, "Button17");
    EXPECT_EQ(takeSounds(), (Sounds{{0, "4.wav"}}));
    EXPECT_TRUE(visible(MainBox::Icon));
    EXPECT_FALSE(visible(MainBox::Deck));
    EXPECT_EQ(box(MainBox::Icon)->title().toStdString(), "ＩＣＯＮ装備");
    ASSERT_EQ(iconList()->count(), 168);
    ASSERT_EQ(slotList()->count(), 2);
    EXPECT_EQ(row(iconList(), 43), cat().icon(43).name);
    // The copy in a slot is not part of the owned count: icon 44 is equipped with a count of 0, so
    // its row is masked.
    EXPECT_EQ(row(iconList(), 44), "????");
    EXPECT_EQ(row(slotList(), 0), cat().icon(44).name);
    EXPECT_EQ(row(slotList(), 1), "･････････");
    EXPECT_EQ(slotList()->visualItemRect(slotList()->item(0)).height(), 27);
    EXPECT_EQ(label(MainBox::Icon, "icon_l")->size(), QSize(269, 65));
}

TEST_F(IconScreenTest, TwoCopiesFillBothSlotsAndAThirdIsRefused) {
    icons(142) = 2;
    icons(43) = 1;
    openIcons();
    clickRow(iconList(), 142);
    EXPECT_EQ(host().SelectedIcon, 142);
    EXPECT_EQ(info(), IconInfoText(cat(), my(), 142, false));
    takeSounds();
    press("Button19");
    press("Button19");
    EXPECT_EQ(takeSounds(), (Sounds{{0, "soubi.wav"}, {0, "soubi.wav"}}));
    EXPECT_EQ(my().icon_equip1, 142);
    EXPECT_EQ(my().icon_equip2, 142);
    // Two presses took the count from 2 to 0, which masks the row, yet the info label below still
    // describes icon 142.
    EXPECT_EQ(row(iconList(), 142), "????");
    EXPECT_EQ(info(), "★Ｃ・ステフ \r召喚ICON>味方全、HP+1＆<癒化>\r所持：0個");
    EXPECT_EQ(row(slotList(), 1), "Ｃ・ステフ");

    clickRow(iconList(), 43);
    takeSounds();
    press("Button19");  // both slots filled
    EXPECT_EQ(takeSounds(), (Sounds{{0, "no.wav"}}));
    EXPECT_EQ(icons(43), 1);

    clickRow(iconList(), 142);  // "????" now
    EXPECT_EQ(host().SelectedIcon, -1);
    EXPECT_EQ(info(), "");
}

TEST_F(IconScreenTest, UnequippingSlotOneMovesSlotTwoUp) {
    my().icon_equip1 = 43;
    my().icon_equip2 = 44;
    openIcons();
    clickRow(slotList(), 0);
    // A slot row shows the equipped form of the text (last argument true) and leaves SelectedIcon
    // at -1, since that index belongs to the owned list.
    EXPECT_EQ(info(), IconInfoText(cat(), my(), 43, true));
    EXPECT_NE(info().find("(装備) \r"), std::string::npos);
    EXPECT_EQ(host().SelectedIcon, -1);
    takeSounds();
    press("Button18");
    EXPECT_EQ(takeSounds(), (Sounds{{0, "at2.wav"}}));
    // Slots stay packed from the front: 43 leaves slot one, 44 moves up from slot two, and slot
    // two becomes -1.
    EXPECT_EQ(my().icon_equip1, 44);
    EXPECT_EQ(my().icon_equip2, -1);
    EXPECT_EQ(icons(43), 1);
    EXPECT_EQ(row(slotList(), 0), cat().icon(44).name);
    EXPECT_EQ(row(slotList(), 1), "･････････");
    EXPECT_EQ(row(iconList(), 43), cat().icon(43).name);
    EXPECT_EQ(highlighted(iconList()), 43);
    EXPECT_EQ(host().SelectedIcon, 43);
    EXPECT_EQ(info(), IconInfoText(cat(), my(), 43, false));
}

TEST_F(IconScreenTest, UnequippingAnEmptySlotIsRefused) {
    my().icon_equip1 = 43;
    openIcons();
    press("Button18");  // no slot row highlighted
    clickRow(slotList(), 1);
    EXPECT_EQ(info(), "");
    press("Button18");
    // One refusal with no row highlighted, one click on the empty second slot, then a second
    // refusal for that slot.
    EXPECT_EQ(takeSounds(), (Sounds{{0, "no.wav"}, {0, "key2.wav"}, {0, "no.wav"}}));
    EXPECT_EQ(my().icon_equip1, 43);
}

TEST_F(IconScreenTest, BackDoesNotSaveButTheDeckBackDoes) {
    icons(43) = 1;
    openIcons();
    clickRow(iconList(), 43);
    press("Button19");
    takeSounds();
    press("Button21");
    EXPECT_EQ(takeSounds(), (Sounds{{0, "1.wav"}}));
    EXPECT_TRUE(visible(MainBox::Deck));
    // The file still holds the -1 written by the fixture's SetUp, although slot one in memory is
    // already 43.
    EXPECT_EQ(saved().icon_equip1, -1);
    click(MainBox::Deck, "Button9");
    EXPECT_EQ(saved().icon_equip1, 43);
    EXPECT_EQ(saved().iconCount(43), 0);
}

}  // namespace
}  // namespace kolmar::test
