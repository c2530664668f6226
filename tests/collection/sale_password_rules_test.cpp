/*
 * Checks the rules for selling cards and redeeming codes directly on a player and a catalogue,
 * with no screen involved. A sale looks up the price by the card's class, takes one copy and adds
 * the money. A redemption finds the code's number in a table built from settings, then uses that
 * number for both the card granted and the used flag. Refusals are told apart by return value or
 * outcome and must leave the player unchanged.
 */
#include "collection/password.h"
#include "collection/sale.h"
#include "rules_fixture.h"

#include <set>

namespace kolmar::test {
namespace {

using SaleRules = CollectionRules;

TEST_F(SaleRules, PriceByClass) {
    const struct {
        // The price rises slowly with the class up to 8 for class 10, then falls to 1 for the
        // classes tested from 11 up.
        std::int32_t rarity, price;
    } cases[] = {{0, 3}, {1, 3}, {2, 4}, {3, 4}, {5, 5}, {6, 6}, {7, 6},
                 {8, 7}, {9, 7}, {10, 8}, {11, 1}, {13, 1}, {14, 1}};
    for (const auto& c : cases) EXPECT_EQ(SalePrice(c.rarity), c.price) << c.rarity;
}

TEST_F(SaleRules, SellingTakesOneCopyAndPays) {
    my.money = 300;
    cards(72) = 1;  // class 10
    EXPECT_EQ(SaleQuestion(cat, my, 72), "【コルテマー】を 8円で売りますか？\r\r所持金：300円");
    EXPECT_EQ(SellCard(my, cat, 72), 8);
    EXPECT_EQ(my.money, 308);  // no cap here
    EXPECT_EQ(cards(72), 0);
    // With the count at 0 a further sale returns -1 instead of a price and pays nothing.
    EXPECT_EQ(SellCard(my, cat, 72), -1);
    EXPECT_EQ(my.money, 308);
}

TEST_F(SaleRules, NothingToSell) {
    my.money = 10;
    // A copy in the deck is not in card_count, so card 71 has a count of 0 here and cannot be
    // sold.
    my.deck[0] = 71;  // the only copy is in the deck
    for (int card : {-1, 71, 200, 256}) {
        EXPECT_FALSE(CanSell(my, card)) << card;
        EXPECT_EQ(SellCard(my, cat, card), -1) << card;
    }
    EXPECT_EQ(my.money, 10);
}

class PasswordRules : public CollectionRules {
protected:
    void SetUp() override {
        CollectionRules::SetUp();
        for (int k = 1; k <= 12; ++k) settings.set("passwords", "code" + std::to_string(k), std::to_string(1000000000 + k));
        // The table is a snapshot of the settings, so the codes must be set before this line.
        table = PasswordTableFromSettings(settings);
    }
    Settings settings;
    PasswordTable table;
};

TEST_F(PasswordRules, FindsTheCodeNumber) {
    EXPECT_EQ(FindPassword(table, "1000000001"), 1);
    EXPECT_EQ(FindPassword(table, "1000000012"), 12);
    // 0 means no match, which is why code numbers start at 1. The comparison is exact: the leading
    // space further down is not trimmed.
    EXPECT_EQ(FindPassword(table, ""), 0);
    EXPECT_EQ(FindPassword(table, "1000000013"), 0);
    EXPECT_EQ(FindPassword(table, " 1000000001"), 0);
    // Entry 7 now holds the text of entry 3, and the lookup answers 7.
    table.codes[7] = table.codes[3];  // the last equal entry wins
    EXPECT_EQ(FindPassword(table, table.codes[3]), 7);
}

// An absent code must not behave like an empty one, or pressing the button with nothing typed
// would match it.
TEST_F(PasswordRules, MissingCodesNeverMatch) {
    Settings none;
    const PasswordTable empty = PasswordTableFromSettings(none);
    EXPECT_EQ(FindPassword(empty, ""), 0);
    EXPECT_EQ(FindPassword(empty, "1000000001"), 0);
}

TEST_F(PasswordRules, ACodeGrantsItsCardOnce) {
    Redemption r = RedeemPassword(my, cat, table, "1000000003");
    EXPECT_EQ(r.outcome, Redemption::Outcome::Granted);
    // Codes map to cards in order: number 3 gives card 73 and number 12 gives card 82, that is 70
    // plus the number.
    EXPECT_EQ(r.card, 73);
    EXPECT_EQ(cards(73), 1);
    EXPECT_EQ(my.pass_used[3], 1);
    EXPECT_EQ(r.message, "レアカード【彼女達】を入手した！！");

    r = RedeemPassword(my, cat, table, "1000000003");
    EXPECT_EQ(r.outcome, Redemption::Outcome::AlreadyUsed);
    EXPECT_EQ(cards(73), 1);

    EXPECT_EQ(RedeemPassword(my, cat, table, "9999999999").outcome, Redemption::Outcome::Unknown);
    EXPECT_EQ(RedeemPassword(my, cat, table, "").outcome, Redemption::Outcome::Unknown);
}

TEST_F(PasswordRules, CopiesAlreadyOwnedAreKept) {
    cards(82) = 3;
    EXPECT_EQ(RedeemPassword(my, cat, table, "1000000012").outcome, Redemption::Outcome::Granted);
    // The grant does not add to existing copies: 3 stays 3, but the code is still spent.
    EXPECT_EQ(cards(82), 3);
    EXPECT_EQ(my.pass_used[12], 1);
}

TEST(ShippedSettings, HoldTwelveDistinctTenDigitCodes) {
    Settings s;
    ASSERT_TRUE(s.load(std::filesystem::path(KOLMAR_SOURCE_DIR) / "dat" / "kolmar.defaults.ini"));
    const PasswordTable t = PasswordTableFromSettings(s);
    std::set<std::string> distinct;
    for (int k = 1; k <= kPasswordCodes; ++k) {
        const std::string& code = t.codes[static_cast<std::size_t>(k)];
        // Never print a code: only say which entry is wrong.
        const bool tenDigits =
            code.size() == 10 && code.find_first_not_of("0123456789") == std::string::npos;
        EXPECT_TRUE(tenDigits) << "code" << k << " is not ten decimal digits";
        // Equal codes collapse into one set element, so the size check after the loop detects
        // duplicates.
        distinct.insert(code);
    }
    EXPECT_EQ(distinct.size(), 12u) << "codes must all differ";
}

}  // namespace
}  // namespace kolmar::test
