#include "app/game.h"
#include "game/help_text.h"
#include "tests/support/crlf_lines.h"
#include "tests/support/game_fixture.h"

#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QAbstractTextDocumentLayout>
#include <QTest>
#include <gtest/gtest.h>

namespace kolmar {
namespace {

using test::RuntimeCopy;

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override { test::qtApp(); }

    std::unique_ptr<Game> start() {
        auto sound = std::make_unique<RecordingSoundService>();
        sound_ = sound.get();
        auto dialogs = std::make_unique<ScriptedDialogs>();
        dialogs_ = dialogs.get();
        auto g = std::make_unique<Game>(GameOptions{dir.root(), std::move(sound), std::move(dialogs), 7});
        g->show();
        QApplication::processEvents();
        return g;
    }
    QPushButton* button(Game& g, const char* name) {
        auto* b = g.mainWindow().findChild<QPushButton*>(QString::fromLatin1(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }

    RuntimeCopy dir;
    RecordingSoundService* sound_ = nullptr;
    ScriptedDialogs* dialogs_ = nullptr;
};

TEST_F(MainWindowTest, StartsOnTheStartScreenWithTheTitleMusic) {
    auto g = start();
    MainWindow& w = g->mainWindow();
    EXPECT_EQ(w.size(), QSize(354, 413));
    EXPECT_TRUE(w.box(MainBox::Start)->isVisible());
    for (MainBox b : {MainBox::Duel, MainBox::Deck, MainBox::Icon, MainBox::Shop, MainBox::Synthesis,
                      MainBox::Password, MainBox::Help})
        EXPECT_FALSE(w.box(b)->isVisible());
    EXPECT_FALSE(w.shopButton()->isVisible());
    EXPECT_FALSE(w.synthesisButton()->isVisible());
    ASSERT_FALSE(sound_->calls.empty());
    EXPECT_EQ(sound_->calls.front(), std::make_pair(RecordingSoundService::kMusicChannel, std::string("lorpe.mid")));
    EXPECT_TRUE(dialogs_->shown.empty());

    struct Caption {
        const char* name;
        const char* caption;
    };
    for (const Caption& c : {Caption{"Button1", "デュエルを申しこむ"}, Caption{"Button2", "デュエルを受ける"},
                             Caption{"Button6", "デッキ構築"}, Caption{"Button13", "HELP"},
                             Caption{"shop_b", "SHOP"}, Caption{"gousei_b", "合成"},
                             Caption{"Button5", "初期化"}, Caption{"Button16", "最強化"}}) {
        QPushButton* b = button(*g, c.name);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->text().toStdString(), c.caption);
    }
    EXPECT_FALSE(button(*g, "Button5")->isVisible());
    EXPECT_FALSE(button(*g, "Button5")->isEnabled());
    EXPECT_FALSE(button(*g, "Button16")->isVisible());
    EXPECT_FALSE(button(*g, "Button15")->isVisible());
    auto* label = w.box(MainBox::Start)->findChild<QLabel*>(QStringLiteral("Label1"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text().toStdString(), "ＫＯＬＭＡＲを開始します");
    auto* pic = w.findChild<QLabel*>(QStringLiteral("pic"));
    ASSERT_NE(pic, nullptr);
    EXPECT_FALSE(pic->accessibleName().isEmpty());
}

TEST_F(MainWindowTest, ThePanelNoticeIsPaintedDownToItsLastParagraph) {
    auto g = start();
    QWidget* panel = g->mainWindow().findChild<QWidget*>(QStringLiteral("panel_text"));
    ASSERT_NE(panel, nullptr);
    // Drawn ahead on a thread of its own; what the window shows is that picture.
    const QImage shot = panel->grab().toImage();
    const QRgb paper = qRgb(0xF0, 0xF0, 0xF0);
    int ink = 0, lowest = -1;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixel(x, y) != paper) {
                ++ink;
                lowest = y;
            }
    EXPECT_GT(ink, 3000);
    // Six paragraphs, eleven lines of 12-pixel text.
    EXPECT_GT(lowest, 150);
    EXPECT_LT(lowest, shot.height() - 20);
}

TEST_F(MainWindowTest, HelpShowsTheMemoLineByLineAndBackReturns) {
    auto g = start();
    MainWindow& w = g->mainWindow();
    QTest::mouseClick(button(*g, "Button13"), Qt::LeftButton);
    EXPECT_TRUE(w.box(MainBox::Help)->isVisible());
    EXPECT_FALSE(w.box(MainBox::Start)->isVisible());
    EXPECT_EQ(sound_->calls.back(), std::make_pair(0, std::string("1.wav")));
    auto* memo = w.box(MainBox::Help)->findChild<QPlainTextEdit*>();
    ASSERT_NE(memo, nullptr);
    EXPECT_TRUE(memo->isReadOnly());
    const QStringList shown = memo->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(shown.size(), 88);
    EXPECT_EQ(shown[0].toStdString(), "●まず、スタートすると、３枚のカードがデッキよりランダムに選ばれ");
    EXPECT_EQ(shown[2].toStdString(), "");
    EXPECT_EQ(shown[87].toStdString(), "ランダムに入手できます。");
    // Wrapped at the memo's width with whatever face stands in: no line is
    // wider than the memo and there is nothing to scroll sideways.
    QApplication::processEvents();
    EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(memo->horizontalScrollBar()->maximum(), 0);
    int wrapped = 0;
    for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next()) {
        memo->document()->documentLayout()->blockBoundingRect(b);  // lays the block out
        const QTextLayout* l = b.layout();
        wrapped += l->lineCount() > 1;
        for (int i = 0; i < l->lineCount(); ++i)
            EXPECT_LE(l->lineAt(i).naturalTextWidth(), memo->viewport()->width()) << b.text().toStdString();
    }
    std::printf("help: %d of 88 lines wrapped\n", wrapped);
    QTest::mouseClick(button(*g, "Button14"), Qt::LeftButton);
    EXPECT_TRUE(w.box(MainBox::Start)->isVisible());
    EXPECT_FALSE(w.box(MainBox::Help)->isVisible());
}

TEST_F(MainWindowTest, TheStartButtonsOpenTheCollectionScreens) {
    auto g = start();
    MainWindow& w = g->mainWindow();
    const struct {
        const char* button;
        MainBox box;
        bool oneVisit;  // hides itself
    } cases[] = {{"Button6", MainBox::Deck, false},
                 {"shop_b", MainBox::Shop, true},
                 {"gousei_b", MainBox::Synthesis, true}};
    for (const auto& c : cases) {
        QPushButton* b = button(*g, c.button);
        ASSERT_NE(b, nullptr);
        // What the end of a duel does for SHOP and 合成.
        g->session().showShopButton();
        g->session().showGouseiButton();
        sound_->calls.clear();
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(sound_->calls, (std::vector<std::pair<int, std::string>>{{0, "4.wav"}})) << c.button;
        EXPECT_TRUE(w.box(c.box)->isVisible()) << c.button;
        EXPECT_FALSE(w.box(MainBox::Start)->isVisible()) << c.button;
        EXPECT_EQ(b->isHidden(), c.oneVisit) << c.button;
        w.showBox(MainBox::Start);
    }
}

TEST_F(MainWindowTest, MoneyIsCappedInMemoryButTheFileIsNotRewritten) {
    // Raise money to 450 in the file (checksum matching).
    std::vector<std::string> lines = test::crlfLines(dir.read(dir.dat("my.dat")));
    lines[4] = "450";
    lines[279] = std::to_string(std::stoi(lines[279]) + 450);
    const std::string edited = test::joinCrlf(lines);
    dir.write(dir.dat("my.dat"), edited);

    auto g = start();
    EXPECT_EQ(g->data().my.money, 300);
    g.reset();  // closing the window writes nothing
    EXPECT_EQ(dir.read(dir.dat("my.dat")), edited);
    EXPECT_FALSE(std::filesystem::exists(dir.root() / "記録.txt"));
}

TEST_F(MainWindowTest, ALoadErrorKeepsTheDesignLayoutAndNoMusic) {
    std::filesystem::remove(dir.dat("card.dat"));
    auto g = start();
    MainWindow& w = g->mainWindow();
    ASSERT_EQ(dialogs_->shown.size(), 1u);
    EXPECT_NE(dialogs_->shown[0].find("card.dat"), std::string::npos);
    EXPECT_EQ(w.size(), QSize(715, 504));
    EXPECT_TRUE(w.loadFailed());
    for (const auto& c : sound_->calls) EXPECT_NE(c.first, RecordingSoundService::kMusicChannel);
    EXPECT_TRUE(w.box(MainBox::Start)->isVisible());
}

}  // namespace
}  // namespace kolmar
