#include "collection/synthesis.h"
#include "screen_fixture.h"

namespace kolmar::test {
namespace {

class SynthesisScreenTest : public ScreenTest {
protected:
    QListWidget* recipes() { return list(MainBox::Synthesis, "gousei_list"); }
    std::string info() { return gameText(MainBox::Synthesis, "gousei_l"); }
    std::string material() { return text(MainBox::Synthesis, "gousei_l2"); }
    void openSynthesis() {
        screens_.synthesis->enter();
        takeSounds();
    }
    void make() { click(MainBox::Synthesis, "Button24"); }
};

TEST_F(SynthesisScreenTest, RecipesByDuelsPlayed) {
    const struct {
        std::int32_t duels;
        int rows;
    } cases[] = {{4, 0}, {5, 1}, {119, 23}, {120, 24}, {500, 24}};
    for (const auto& c : cases) {
        my().duels = c.duels;
        host().SelectedCard = 71;
        screens_.synthesis->enter();
        EXPECT_EQ(takeSounds(), (Sounds{{0, "4.wav"}}));
        EXPECT_TRUE(visible(MainBox::Synthesis));
        EXPECT_EQ(host().SelectedCard, -1);
        ASSERT_EQ(recipes()->count(), c.rows) << c.duels;
        if (c.rows > 0) {
            EXPECT_EQ(row(recipes(), 0), "トップス");
        }
        if (c.rows == 24) {
            EXPECT_EQ(row(recipes(), 23), "ホモ");
        }
        click(MainBox::Synthesis, "Button22");  // BACK
        EXPECT_TRUE(visible(MainBox::Start));
        takeSounds();
    }
}

TEST_F(SynthesisScreenTest, ExactlyEnoughMaterialMakesTheCard) {
    my().duels = 5;
    cards(0) = 10;
    openSynthesis();
    clickRow(recipes(), 0);
    EXPECT_EQ(takeSounds(), (Sounds{{0, "key2.wav"}}));
    EXPECT_EQ(host().SelectedCard, 136);
    EXPECT_EQ(info(), RecipeText(cat(), my(), 0));
    EXPECT_NE(info().find("』10枚"), std::string::npos);
    EXPECT_EQ(material(), cat().card(0).name + "の所持：10枚");
    make();
    EXPECT_EQ(takeSounds(), (Sounds{{2, "key2.wav"}, {3, "katan.wav"}, {0, "3.wav"}}));
    const std::string m = cat().card(0).name;
    EXPECT_EQ(host().shown, (std::vector<std::string>{"カード【トップス】を生み出した!!\r\rトップス＞所持：1枚\r" + m +
                                                         "＞所持：0枚"}));
    EXPECT_EQ(cards(0), 0);
    EXPECT_EQ(cards(136), 1);
    EXPECT_EQ(saved().cardCount(136), 1);
    EXPECT_EQ(saved().cardCount(0), 0);
    EXPECT_TRUE(visible(MainBox::Start));
}

TEST_F(SynthesisScreenTest, TooFewCopiesKeepTheScreenOpen) {
    my().duels = 5;
    cards(0) = 9;
    my().deck[0] = 0;  // a copy in the deck is no material
    openSynthesis();
    clickRow(recipes(), 0);
    takeSounds();
    make();
    EXPECT_EQ(takeSounds(), (Sounds{{2, "key2.wav"}, {1, "no.wav"}}));
    EXPECT_EQ(cards(0), 9);
    EXPECT_EQ(cards(136), 0);
    EXPECT_TRUE(visible(MainBox::Synthesis));
}

TEST_F(SynthesisScreenTest, NoHighlightedRecipeIsRefused) {
    my().duels = 10;
    cards(0) = 10;
    host().SelectedCard = -1;
    openSynthesis();
    make();
    EXPECT_EQ(takeSounds(), (Sounds{{2, "key2.wav"}, {1, "no.wav"}}));
    EXPECT_EQ(cards(0), 10);
    EXPECT_TRUE(visible(MainBox::Synthesis));
}

TEST_F(SynthesisScreenTest, TheHighlightedRecipeGivesMaterialAndResult) {
    my().duels = 10;
    cards(0) = 10;
    cards(1) = 10;
    openSynthesis();
    clickRow(recipes(), 0);
    key(recipes(), Qt::Key_Down);  // recipe 1: リーフレット from card 1
    ASSERT_EQ(highlighted(recipes()), 1);
    EXPECT_EQ(info(), RecipeText(cat(), my(), 1));
    make();
    EXPECT_EQ(cards(1), 0);
    EXPECT_EQ(cards(137), 1);
    EXPECT_EQ(cards(0), 10);
    EXPECT_EQ(cards(136), 0);
    EXPECT_EQ(host().SelectedCard, 137);
}

TEST_F(SynthesisScreenTest, AKeyboardHighlightAloneIsEnough) {
    my().duels = 5;
    cards(0) = 10;
    openSynthesis();
    recipes()->setFocus();
    key(recipes(), Qt::Key_Down);
    ASSERT_EQ(highlighted(recipes()), 0);
    make();
    EXPECT_EQ(cards(136), 1);
    EXPECT_EQ(cards(0), 0);
}

TEST_F(SynthesisScreenTest, AResultAtTheCapStaysAndTheMaterialIsUsed) {
    my().duels = 120;
    cards(23) = 2;
    cards(173) = 120;
    openSynthesis();
    clickRow(recipes(), 23);
    make();
    EXPECT_EQ(cards(173), 120);
    EXPECT_EQ(cards(23), 0);
}

}  // namespace
}  // namespace kolmar::test
