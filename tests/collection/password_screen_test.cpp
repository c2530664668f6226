/*
 * Types codes into the password box and checks the sounds, the message shown, the card granted and
 * the save file. The codes are set in the host's settings before the box is opened, and each
 * accepted code is flagged under its own number in pass_used. Refused input must leave both cards
 * and flags as they were.
 */
#include "screen_fixture.h"

namespace kolmar::test {
namespace {

class PasswordScreenTest : public ScreenTest {
protected:
    void SetUp() override {
        // The base SetUp has to run first because it creates the host whose settings are filled
        // here.
        ScreenTest::SetUp();
        // Codes of this test only; the shipped ones stay unknown here.
        for (int k = 1; k <= 12; ++k)
            host().settings().set("passwords", "code" + std::to_string(k), std::to_string(5550000000LL + k));
    }
    QLineEdit* edit() { return widget<QLineEdit>(MainBox::Password, "pass_l"); }
    void openPassword() {
        screens_.deck->enter();
        screens_.deck->openPassword();  // its button is hidden on the screen
        takeSounds();
    }
    // Clears the field first because key clicks add to the text already there.
    void enter(const char* code) {
        edit()->clear();
        QTest::keyClicks(edit(), QString::fromLatin1(code));
        click(MainBox::Password, "Button11");
    }
};

TEST_F(PasswordScreenTest, TheHiddenButtonOpensTheBox) {
    screens_.deck->enter();
    takeSounds();
    // Hidden, it cannot be pressed; what it would do is still there.
    button(MainBox::Deck, "Button10")->click();
    EXPECT_TRUE(takeSounds().empty());
    EXPECT_TRUE(visible(MainBox::Deck));
    screens_.deck->openPassword();
    EXPECT_EQ(takeSounds(), (Sounds{{0, "1.wav"}}));
    EXPECT_TRUE(visible(MainBox::Password));
    EXPECT_FALSE(visible(MainBox::Deck));
    EXPECT_EQ(box(MainBox::Password)->title().toStdString(), "ICON装備");
    EXPECT_EQ(box(MainBox::Password)->size(), QSize(353, 133));
    click(MainBox::Password, "Button12");
    EXPECT_EQ(takeSounds(), (Sounds{{0, "1.wav"}}));
    EXPECT_TRUE(visible(MainBox::Deck));
}

TEST_F(PasswordScreenTest, ACodeGrantsItsCardOnce) {
    openPassword();
    enter("5550000004");
    EXPECT_EQ(takeSounds(), (Sounds{{0, "end.wav"}, {0, "ok.wav"}}));
    EXPECT_EQ(host().shown, (std::vector<std::string>{"レアカード【ミサイリスト】を入手した！！"}));
    // Code 4 gives card 74, and its flag is pass_used[4], so the flags are indexed by code number
    // from 1.
    EXPECT_EQ(cards(74), 1);
    EXPECT_EQ(my().pass_used[4], 1);
    EXPECT_TRUE(edit()->text().isEmpty());
    // The grant reaches the file at once, without leaving the box.
    EXPECT_EQ(saved().cardCount(74), 1);
    EXPECT_EQ(saved().pass_used[4], 1);

    enter("5550000004");  // used
    EXPECT_EQ(takeSounds(), (Sounds{{0, "no.wav"}}));
    EXPECT_TRUE(edit()->text().isEmpty());
    EXPECT_EQ(cards(74), 1);
    EXPECT_EQ(host().shown.size(), 1u);
}

TEST_F(PasswordScreenTest, AnythingElseIsRefused) {
    openPassword();
    // Nothing typed, the number just after the twelfth code, a code one digit short, and letters.
    for (const char* text : {"", "5550000013", "555000000", "abc"}) {
        enter(text);
        EXPECT_EQ(takeSounds(), (Sounds{{0, "no.wav"}})) << text;
        EXPECT_TRUE(edit()->text().isEmpty()) << text;
    }
    EXPECT_TRUE(host().shown.empty());
    // SetUp does not reset pass_used, so this also relies on the loaded player having no code
    // used.
    EXPECT_EQ(my().pass_used, (std::array<std::int32_t, kPassFlags>{}));
}

}  // namespace
}  // namespace kolmar::test
