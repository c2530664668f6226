// Saving from the screens: a damaged save is never written over, and a save
// that fails never traps the player in a screen.
#include "app/game.h"
#include "tests/support/game_fixture.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace kolmar {
namespace {

class SaveSafety : public ::testing::Test {
protected:
    void SetUp() override { test::qtApp(); }

    void start() {
        auto dialogs = std::make_unique<ScriptedDialogs>();
        dialogs_ = dialogs.get();
        game_ = std::make_unique<Game>(
            GameOptions{dir.root(), std::make_unique<RecordingSoundService>(), std::move(dialogs), 3});
        game_->show();
        QApplication::processEvents();
    }
    void click(const char* name) {
        auto* b = game_->mainWindow().findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(b->isVisible()) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    bool showing(MainBox b) { return game_->mainWindow().box(b)->isVisible(); }
    bool anyDialogMentions(const std::string& what) {
        for (const auto& s : dialogs_->shown)
            if (s.find(what) != std::string::npos) return true;
        return false;
    }

    test::RuntimeCopy dir;
    std::unique_ptr<Game> game_;
    ScriptedDialogs* dialogs_ = nullptr;
};

TEST_F(SaveSafety, ADamagedSaveSurvivesLeavingDeckBuilding) {
    std::string bytes = dir.read(dir.dat("my.dat"));
    std::size_t pos = 0;
    for (int line = 1; line < 150; ++line) pos = bytes.find("\r\n", pos) + 2;
    bytes.insert(pos, "oops");  // line 150 is no number any more
    dir.write(dir.dat("my.dat"), bytes);

    start();
    ASSERT_FALSE(dialogs_->shown.empty());
    EXPECT_TRUE(anyDialogMentions("150"));
    dialogs_->shown.clear();
    click("Button6");
    ASSERT_TRUE(showing(MainBox::Deck));
    click("Button9");
    EXPECT_TRUE(showing(MainBox::Start));
    EXPECT_TRUE(anyDialogMentions("dat/my.dat"));
    EXPECT_EQ(dir.read(dir.dat("my.dat")), bytes);
}

TEST_F(SaveSafety, AFailingSaveStillLetsThePlayerLeave) {
    start();
    const std::string before = dir.read(dir.dat("my.dat"));
    // Folders squatting on the temporary names make both writes fail, even as root.
    std::filesystem::create_directories(dir.dat("my.dat.tmp") / "x");
    std::filesystem::create_directories(dir.root() / "記録.txt.tmp" / "x");
    click("Button6");
    ASSERT_TRUE(showing(MainBox::Deck));
    click("Button9");
    EXPECT_TRUE(showing(MainBox::Start));
    EXPECT_TRUE(anyDialogMentions("my.dat"));
    EXPECT_TRUE(anyDialogMentions("記録.txt"));
    EXPECT_EQ(dir.read(dir.dat("my.dat")), before);
    // Once the disk is writable again the next save goes through.
    std::filesystem::remove_all(dir.dat("my.dat.tmp"));
    std::filesystem::remove_all(dir.root() / "記録.txt.tmp");
    dialogs_->shown.clear();
    click("Button6");
    click("Button9");
    EXPECT_TRUE(dialogs_->shown.empty());
    EXPECT_TRUE(std::filesystem::exists(dir.root() / "記録.txt"));
}

}  // namespace
}  // namespace kolmar
