#pragma once
// A catalogue of the built-in entries plus a few cards with chosen values,
// and an empty player.
#include "data/catalogue.h"
#include "data/player_data.h"

#include <gtest/gtest.h>

namespace kolmar::test {

class CollectionRules : public ::testing::Test {
protected:
    void SetUp() override {
        cat.installBuiltins();
        my.deck.fill(-1);
        my.icon_equip1 = -1;
        my.icon_equip2 = -1;
    }
    void setCard(int k, const std::string& name, int hp, int mp, int rarity) {
        cat.cards[static_cast<std::size_t>(k)] = tcard{name, hp, mp, rarity};
    }
    std::int32_t& cards(int k) { return my.card_count[static_cast<std::size_t>(k)]; }
    std::int32_t& icons(int i) { return my.icon_count[static_cast<std::size_t>(i)]; }

    Catalogue cat;
    tmy my;
};

}  // namespace kolmar::test
