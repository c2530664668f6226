#include "data/catalogue.h"
#include "data/player_data.h"
#include "temp_game_dir.h"

#include <gtest/gtest.h>

#include <ostream>

namespace kolmar {
namespace {

TEST(Catalogue, BuiltinsReplaceTheFileAndFileRecordsStay) {
    test::TempGameDir dir;
    dir.installFixtures();
    GameData g;
    g.paths.root = dir.root();
    ASSERT_TRUE(LoadData(g).ok);
    // file records outside the built-in ranges, with the reading rules applied
    EXPECT_EQ(g.cat.card(0).name, "訓練生");
    EXPECT_EQ(g.cat.card(5).name, "ﾃｽﾄ兵～");
    EXPECT_EQ(g.cat.card(5).hp, 7);
    EXPECT_EQ(g.cat.card(5).mp, 2);
    EXPECT_EQ(g.cat.icon(1).name, "テストアイコン");
    EXPECT_EQ(g.cat.icon(1).description, "説明～です");
    EXPECT_EQ(IconPrice(g.cat.icon(1)), 50);
    // built-in entries win over what the files say
    EXPECT_EQ(g.cat.card(100).name, "ｳﾞｧﾝﾊﾟｲｱ");
    EXPECT_EQ(g.cat.card(100).hp, 3);
    EXPECT_EQ(g.cat.icon(56).name, "ダークネス１");
    EXPECT_EQ(g.names.size(), 226u);
    EXPECT_EQ(g.names[225], "名前225");
}

struct CardCase {
    int number;
    const char* name;
    int hp, mp, rarity;
    const char* glyph;
    const char* element;
};

std::ostream& operator<<(std::ostream& o, const CardCase& c) { return o << "card " << c.number; }

class BuiltinCards : public ::testing::TestWithParam<CardCase> {};

TEST_P(BuiltinCards, HaveTheirTableValues) {
    Catalogue cat;
    cat.installBuiltins();
    const CardCase& c = GetParam();
    const tcard& card = cat.card(c.number);
    EXPECT_EQ(card.name, c.name);
    EXPECT_EQ(card.hp, c.hp);
    EXPECT_EQ(card.mp, c.mp);
    EXPECT_EQ(card.rarity, c.rarity);
    EXPECT_STREQ(RarityGlyph(card.rarity), c.glyph);
    EXPECT_STREQ(elementTag(cardElement(c.number)), c.element);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BuiltinCards,
    ::testing::Values(CardCase{71, "黒き影", 15, 0, 10, "？", "<光>"},
                      CardCase{73, "彼女達", 0, 15, 10, "？", "<火>"},
                      CardCase{93, "死神", 0, 0, 11, "魔", "<火>"},
                      CardCase{135, "ちかユッカ", 4, 2, 12, "未", "<無>"},
                      CardCase{162, "ブリザード", 5, 0, 14, "合成", "<闇>"},
                      CardCase{163, "ユララ", 3, 0, 13, "売", "<火>"},
                      CardCase{170, "臥竜", 6, 3, 14, "合成", "<無>"},
                      CardCase{171, "弱者", 4, 1, 10, "？", "<光>"},
                      CardCase{173, "ホモ", 5, 2, 14, "合成", "<火>"}));

TEST(Catalogue, IconPricesAndSecrets) {
    Catalogue cat;
    cat.installBuiltins();
    EXPECT_EQ(IconPrice(cat.icon(59)), 160);
    EXPECT_EQ(IconPrice(cat.icon(63)), 300);
    EXPECT_EQ(IconPrice(cat.icon(112)), 10);
    EXPECT_EQ(IconPrice(cat.icon(126)), 100010);
    for (int i = 99; i <= 105; ++i) EXPECT_EQ(cat.icon(i).description, "？？？？") << i;
    EXPECT_EQ(cat.icon(167).name, "平等");
}

TEST(Catalogue, OutOfRangeLookupsAreEmpty) {
    Catalogue cat;
    cat.installBuiltins();
    EXPECT_TRUE(cat.card(255).name.empty());
    EXPECT_TRUE(cat.card(-1).name.empty());
    EXPECT_TRUE(cat.card(1000).name.empty());
    EXPECT_TRUE(cat.icon(300).name.empty());
    EXPECT_STREQ(RarityGlyph(15), "？");
    EXPECT_STREQ(RarityGlyph(-1), "？");
    EXPECT_STREQ(elementTag(5), "");
}

TEST(Catalogue, TotalSumsAllEntries) {
    Catalogue cat;
    cat.cards[0] = {"a", 3, 4, 5};
    cat.cards[255] = {"", 1, 1, 1};
    EXPECT_EQ(cat.total(), 15);
    cat.cards[1] = {"b", INT32_MAX, 1, 0};
    EXPECT_EQ(cat.total(), static_cast<std::int32_t>(15u + 2147483647u + 1u));
}

}  // namespace
}  // namespace kolmar
