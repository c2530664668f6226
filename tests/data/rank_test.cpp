#include "data/rank.h"

#include <gtest/gtest.h>

#include <ostream>

namespace kolmar {
namespace {

struct TitleCase {
    std::int32_t d;
    const char* title;
};

std::ostream& operator<<(std::ostream& o, const TitleCase& c) { return o << "d=" << c.d; }

class RankTitles : public ::testing::TestWithParam<TitleCase> {};

TEST_P(RankTitles, FollowTheBands) { EXPECT_STREQ(RankTitle(GetParam().d), GetParam().title); }

INSTANTIATE_TEST_SUITE_P(
    Bands, RankTitles,
    ::testing::Values(TitleCase{-10000, ""}, TitleCase{-9999, "≪ビギナー≫"}, TitleCase{-5, "≪ビギナー≫"},
                      TitleCase{10, "≪ビギナー≫"}, TitleCase{11, "≪ユーザー≫"},
                      TitleCase{30, "≪ニューフェイス≫"}, TitleCase{95, "≪コルマー≫"},
                      TitleCase{150, "≪メンテナー≫"}, TitleCase{151, "≪さよなら≫"},
                      TitleCase{999, "≪さよなら≫"}, TitleCase{1000, "≪はいじん≫"},
                      TitleCase{2500, "≪こるまーじゃっく≫"}, TitleCase{3999, "≪こるまーくいーん≫"},
                      TitleCase{4000, "≪こるまーきんぐ≫"}, TitleCase{9998, "≪こるまーじょーか≫"},
                      TitleCase{9999, "≪こるまーえーす≫"}, TitleCase{10000, ""}));

TEST(RankText, JoinsRecordTitleAndMoney) {
    tmy m;
    m.duels = 15;
    m.wins = 13;
    m.losses = 2;
    m.money = 150;
    EXPECT_EQ(RankText(m), "15戦13勝・≪ユーザー≫ お金150円");
    m.duels = 10002;
    m.losses = 2;
    EXPECT_EQ(RankText(m), "10002戦13勝・ お金150円");
}

TEST(CardTotal, CountsPositiveCountsAndFilledSlots) {
    tmy m;
    m.deck.fill(7);
    m.card_count[0] = 12;
    m.card_count[3] = -4;  // below zero adds nothing
    EXPECT_EQ(CardTotal(m), 22);
    m.deck[0] = -1;
    EXPECT_EQ(CardTotal(m), 21);
}

}  // namespace
}  // namespace kolmar
