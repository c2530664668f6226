// The windows as assistive technology finds them: only what a player sees,
// pressable only while a player could press it, and no empty label without
// a name.
#include "app/duel_link.h"
#include "app/game.h"
#include "duel/ui/duel_window.h"
#include "tests/support/game_fixture.h"

#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace kolmar {
namespace {

// Every interface under `root`, depth first.
void collect(QAccessibleInterface* root, std::vector<QAccessibleInterface*>& out) {
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface* c = root->child(i);
        ASSERT_NE(c, nullptr);
        out.push_back(c);
        collect(c, out);
    }
}

std::vector<QAccessibleInterface*> tree(QWidget* window) {
    std::vector<QAccessibleInterface*> out;
    collect(QAccessible::queryAccessibleInterface(window), out);
    return out;
}

bool inTree(QWidget* window, QWidget* w) {
    for (QAccessibleInterface* i : tree(window)) {
        if (i->object() == w) return true;
    }
    return false;
}

class Accessibility : public ::testing::Test {
protected:
    void SetUp() override {
        test::qtApp();
        game = std::make_unique<Game>(GameOptions{dir.root(), std::make_unique<RecordingSoundService>(),
                                                  std::make_unique<ScriptedDialogs>(), 11});
        game->show();
        QApplication::processEvents();
    }
    MainWindow& main() { return game->mainWindow(); }
    QPushButton* button(const char* name) { return main().findChild<QPushButton*>(QString::fromLatin1(name)); }
    QAccessibleActionInterface* actions(QWidget* w) {
        return QAccessible::queryAccessibleInterface(w)->actionInterface();
    }

    test::RuntimeCopy dir;
    std::unique_ptr<Game> game;
};

TEST_F(Accessibility, OnlyShownControlsAreInTheTreeAndOnlyTheyCanBePressed) {
    // Everything the tree holds is on screen.
    for (QAccessibleInterface* i : tree(&main())) {
        auto* w = qobject_cast<QWidget*>(i->object());
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
    }
    for (const char* hidden : {"Button5", "Button16", "Button15", "shop_b", "gousei_b", "Button10"})
        EXPECT_FALSE(inTree(&main(), button(hidden))) << hidden;
    EXPECT_TRUE(inTree(&main(), button("Button1")));

    // A hidden button held from earlier presses nothing.
    QPushButton* shop = button("shop_b");
    EXPECT_TRUE(actions(shop)->actionNames().isEmpty());
    actions(shop)->doAction(QAccessibleActionInterface::pressAction());
    QTest::qWait(250);
    EXPECT_FALSE(main().box(MainBox::Shop)->isVisible());
    // Shown (as the end of a duel shows it), it works like a click.
    game->session().showShopButton();
    ASSERT_TRUE(inTree(&main(), shop));
    EXPECT_TRUE(actions(shop)->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions(shop)->doAction(QAccessibleActionInterface::pressAction());
    QTest::qWait(250);
    EXPECT_TRUE(main().box(MainBox::Shop)->isVisible());

    // The duel window's never-shown test buttons.
    DuelWindow& duel = game->duel().window();
    duel.show();
    for (Control c : {Control::Button4, Control::Button5}) EXPECT_FALSE(inTree(&duel, duel.control(c)));
    EXPECT_TRUE(inTree(&duel, duel.control(Control::moji_l)));
    duel.hide();
}

TEST_F(Accessibility, AnEmptyLabelIsNamedAfterItsScreen) {
    auto name = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); };
    QTest::mouseClick(button("Button6"), Qt::LeftButton);
    auto* deckInfo = main().box(MainBox::Deck)->findChild<QLabel*>(QStringLiteral("dekki_l"));
    ASSERT_NE(deckInfo, nullptr);
    ASSERT_TRUE(deckInfo->text().isEmpty());
    EXPECT_EQ(name(deckInfo), QStringLiteral("デッキ構築"));
    deckInfo->setText(QStringLiteral("訓練生"));
    EXPECT_EQ(name(deckInfo), QStringLiteral("訓練生"));

    struct Case {
        MainBox box;
        const char* label;
        const char* caption;
    };
    for (const Case& c : {Case{MainBox::Shop, "shop_l", "SHOP"}, Case{MainBox::Synthesis, "gousei_l", "GOUSEI"}}) {
        auto* l = main().box(c.box)->findChild<QLabel*>(QString::fromLatin1(c.label));
        ASSERT_NE(l, nullptr) << c.label;
        l->clear();
        EXPECT_EQ(name(l).toStdString(), c.caption);
    }
    DuelWindow& duel = game->duel().window();
    EXPECT_EQ(name(duel.control(Control::turn_l)), QStringLiteral("OPTION"));
}

}  // namespace
}  // namespace kolmar
