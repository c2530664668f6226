#include "collection/icon_equipment.h"
#include "rules_fixture.h"

namespace kolmar::test {
namespace {

using IconRules = CollectionRules;

TEST_F(IconRules, EquipFillsSlotOneThenSlotTwo) {
    icons(43) = 1;
    icons(44) = 1;
    icons(45) = 1;
    EXPECT_EQ(EquipIcon(my, cat, 43), 0);
    EXPECT_EQ(EquipIcon(my, cat, 44), 1);
    EXPECT_EQ(EquipIcon(my, cat, 45), -1);  // both slots filled
    EXPECT_EQ(my.icon_equip1, 43);
    EXPECT_EQ(my.icon_equip2, 44);
    EXPECT_EQ(icons(45), 1);
}

TEST_F(IconRules, TwoCopiesFillBothSlots) {
    icons(142) = 2;
    EXPECT_EQ(EquipIcon(my, cat, 142), 0);
    EXPECT_EQ(EquipIcon(my, cat, 142), 1);
    EXPECT_EQ(icons(142), 0);
    EXPECT_EQ(IconRowText(cat, my, 142), "????");
    EXPECT_EQ(IconInfoText(cat, my, 142, false), "★Ｃ・ステフ \r召喚ICON>味方全、HP+1＆<癒化>\r所持：0個");
}

TEST_F(IconRules, EquipRefusesWhatIsNotOwnedOrHasNoName) {
    icons(200) = 3;  // no such icon
    EXPECT_EQ(EquipIcon(my, cat, 43), -1);
    EXPECT_EQ(EquipIcon(my, cat, 200), -1);
    EXPECT_EQ(EquipIcon(my, cat, -1), -1);
    EXPECT_EQ(my.icon_equip1, -1);
    EXPECT_EQ(icons(200), 3);
}

TEST_F(IconRules, UnequippingSlotOneMovesSlotTwoUp) {
    my.icon_equip1 = 43;
    my.icon_equip2 = 44;
    EXPECT_EQ(UnequipIcon(my, 0), 43);
    EXPECT_EQ(my.icon_equip1, 44);
    EXPECT_EQ(my.icon_equip2, -1);
    EXPECT_EQ(icons(43), 1);
    EXPECT_EQ(UnequipIcon(my, 1), -1);  // now empty
    EXPECT_EQ(UnequipIcon(my, 0), 44);
    EXPECT_EQ(my.icon_equip1, -1);
    EXPECT_EQ(UnequipIcon(my, 0), -1);
    EXPECT_EQ(icons(44), 1);
}

TEST_F(IconRules, UnequippingSlotTwoLeavesSlotOne) {
    my.icon_equip1 = 43;
    my.icon_equip2 = 44;
    EXPECT_EQ(UnequipIcon(my, 1), 44);
    EXPECT_EQ(my.icon_equip1, 43);
    EXPECT_EQ(my.icon_equip2, -1);
}

TEST_F(IconRules, Texts) {
    icons(43) = 1;
    my.icon_equip1 = 43;
    EXPECT_EQ(IconSlotRowText(cat, my, 0), cat.icon(43).name);
    EXPECT_EQ(IconSlotRowText(cat, my, 1), "･････････");
    EXPECT_EQ(IconRowText(cat, my, 43), cat.icon(43).name);
    EXPECT_EQ(IconRowText(cat, my, 44), "????");
    const std::string list = IconInfoText(cat, my, 43, false);
    const std::string slot = IconInfoText(cat, my, 43, true);
    EXPECT_EQ(list, "★" + cat.icon(43).name + " \r" + cat.icon(43).description + "\r所持：1個");
    EXPECT_EQ(slot, "★" + cat.icon(43).name + "(装備) \r" + cat.icon(43).description + "\r所持：1個");
}

}  // namespace
}  // namespace kolmar::test
