// Two duel windows, one per player, play a turn each through the real
// widgets: picture presses, a skill button, the pass, the copy button, the
// typed number and BATTLE PHASE. Afterwards both hold the mirror image.
#include "duel/battle/turn_cycle.h"
#include "tests/battle/duel_window_player.h"
#include "tests/support/game_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace kolmar::test {
namespace {

class DuelTurns : public ::testing::Test {
protected:
    void SetUp() override {
        qtApp();
        pa = std::make_unique<Player>(11);
        pb = std::make_unique<Player>(22);
        Player& a = *pa;
        Player& b = *pb;
        // Requester A and acceptor B, each seeing the same six units from its side.
        struct U {
            const char* name;
            int hp, mp, element, card;
        };
        const U units[] = {{"訓練生", 6, 1, 0, 0}, {"挌闘家", 9, 2, 1, 1}, {"見習い", 5, 0, 2, 2},
                           {"傭兵", 8, 1, 3, 3},   {"剣士", 7, 3, 4, 4},   {"村人", 4, 0, 0, 6}};
        for (int k = 1; k <= 6; ++k) {
            const U& u = units[k - 1];
            a.duel().unit(k) = tchar{u.name, 0, 0, u.element, u.card, u.hp, u.mp};
            b.duel().unit(mirrorIndex(k)) = tchar{u.name, 0, 0, u.element, u.card, u.hp, u.mp};
        }
        a.duel().st.role = 3;
        b.duel().st.role = 4;
        for (Player* p : {&a, &b}) {
            for (Control c : {Control::my_box, Control::enemy_box}) p->duel().view.setVisible(c, true);
            p->duel().view.setVisible(Control::INPUT_box, false);
            p->window->show();
        }
        // The players' clicks on the message pane whenever a message waits.
        clicker.setInterval(1);
        QObject::connect(&clicker, &QTimer::timeout, [this] {
            for (Player* p : {pa.get(), pb.get()}) {
                if (p->window->pane().waiting())
                    QTest::mouseClick(p->control(Control::moji_l), Qt::LeftButton);
            }
        });
        clicker.start();
        StartOwnTurn(a.duel());
        StartOpponentTurn(b.duel());
    }
    void TearDown() override {
        clicker.stop();
        pa.reset();
        pb.reset();
    }
    void expectMirrorImages() {
        Player& a = *pa;
        Player& b = *pb;
        for (int k = 1; k <= 6; ++k)
            EXPECT_EQ(a.duel().unit(k), b.duel().unit(mirrorIndex(k))) << "unit " << k;
        EXPECT_EQ(a.duel().st.turn, b.duel().st.turn);
    }

    std::unique_ptr<Player> pa, pb;
    QTimer clicker;
};

TEST_F(DuelTurns, OneTurnOnEachSideThroughTheWidgets) {
    Player& a = *pa;
    Player& b = *pb;
    ASSERT_EQ(a.duel().st.phase, phase::kChooseActor);
    ASSERT_EQ(b.duel().st.phase, phase::kOpponentTurn);
    ASSERT_TRUE(a.control(Control::pass_b)->isVisible());
    ASSERT_FALSE(b.control(Control::pass_b)->isVisible());

    // A: 挌闘家 flicks 傭兵.
    a.press(Control::my_cg2);
    EXPECT_EQ(a.duel().st.phase, phase::kChooseTarget);
    a.press(Control::e_cg1);
    EXPECT_EQ(a.duel().st.phase, phase::kChooseSkill);
    EXPECT_TRUE(a.control(Control::m1)->isVisible());
    a.press(Control::m1);
    const QString posted = a.field()->text();
    ASSERT_TRUE(posted.startsWith(QStringLiteral("ターン1／ＢＮ：241"))) << posted.toStdString();
    EXPECT_TRUE(posted.endsWith(QStringLiteral("0")));
    EXPECT_TRUE(a.field()->isReadOnly());
    EXPECT_FALSE(a.control(Control::pass_b)->isVisible());
    a.press(Control::bn_copy_b);
    const QString copied = QGuiApplication::clipboard()->text();
    if (!copied.isEmpty()) {  // where the platform has a clipboard
        EXPECT_EQ(copied, posted);
    }
    a.press(Control::ba_b);
    EXPECT_EQ(a.duel().st.phase, phase::kOpponentTurn);
    EXPECT_TRUE(a.field()->text().isEmpty());

    // B: a wrong number first, then the whole posted text, sent with Enter.
    b.enter(QStringLiteral("44100"));
    b.press(Control::ba_b);
    EXPECT_EQ(b.duel().st.phase, phase::kOpponentTurn);
    EXPECT_NE(b.window->pane().caption().find("入力が間違っている可能性があります"), std::string::npos);
    b.enter(posted);
    QTest::keyClick(b.field(), Qt::Key_Return);
    EXPECT_EQ(b.duel().st.phase, phase::kChooseActor);
    expectMirrorImages();
    EXPECT_EQ(b.duel().unit(4).hp, a.duel().unit(1).hp);

    // B passes; A types only the digits, in full width with spaces.
    b.press(Control::pass_b);
    const QString passed = b.field()->text();
    ASSERT_TRUE(passed.startsWith(QStringLiteral("ターン2／ＢＮ："))) << passed.toStdString();
    const QString digits = passed.mid(passed.indexOf(QStringLiteral("ＢＮ：")) + 3, 5);
    EXPECT_EQ(digits[2], QLatin1Char('7'));
    EXPECT_EQ(digits[4], QLatin1Char('2'));
    b.press(Control::ba_b);
    EXPECT_EQ(b.duel().st.phase, phase::kOpponentTurn);

    QString wide = QStringLiteral("　");
    for (QChar c : digits) wide += QChar(c.unicode() - u'0' + u'０');
    a.enter(wide + QStringLiteral(" "));
    a.press(Control::ba_b);
    EXPECT_EQ(a.duel().st.phase, phase::kChooseActor);
    expectMirrorImages();
    EXPECT_EQ(a.duel().st.turn, 3);
    // Two battle phases on each side; the flick and its counter struck.
    for (Player* p : {&a, &b}) {
        EXPECT_EQ(p->playedCount(1, "battle.wav"), 2);
        EXPECT_EQ(p->playedCount(3, "punch.wav"), 2);
    }
    EXPECT_TRUE(a.notices.empty());
    EXPECT_TRUE(b.notices.empty());
}

TEST_F(DuelTurns, TheKeyboardReachesTheUnitsAndChoosesThem) {
    Player& a = *pa;
    DuelWindow& w = *a.window;
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.setFocus();
    QTest::keyClick(&w, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), a.control(Control::my_cg1));
    // Down the own column, and no further than its last row.
    for (int i = 0; i < 3; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), a.control(Control::my_cg3));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QWidget* picture = QApplication::focusWidget();
    ASSERT_EQ(picture, a.control(Control::my_cg2));
    // The ring of the keyboard's focus, in the picture's line.
    const QImage ringed = picture->grab().toImage();
    EXPECT_EQ(ringed.pixelColor(1, ringed.height() / 2), picture->palette().color(QPalette::Highlight));
    QTest::keyClick(picture, Qt::Key_Return);
    EXPECT_EQ(a.duel().st.phase, phase::kChooseTarget);
    EXPECT_EQ(a.duel().st.attacker, 2);
    // Across to the same row of the other side; Space chooses the target.
    QTest::keyClick(picture, Qt::Key_Right);
    ASSERT_EQ(QApplication::focusWidget(), a.control(Control::e_cg2));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(a.duel().st.phase, phase::kChooseSkill);
    EXPECT_EQ(a.duel().st.target, 5);
    // A click on a picture leaves the focus where it was.
    a.press(Control::e_cg3);
    EXPECT_EQ(QApplication::focusWidget(), a.control(Control::e_cg2));
}

TEST_F(DuelTurns, AScreenReaderFindsTheUnitsAsNamedButtons) {
    Player& a = *pa;
    QTest::qWait(80);  // the refresh names them after their units
    QAccessibleInterface* unit = QAccessible::queryAccessibleInterface(a.control(Control::my_cg1));
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->role(), QAccessible::Button);
    EXPECT_EQ(unit->text(QAccessible::Name).toStdString(), "あなたのキャラ1：訓練生");
    EXPECT_TRUE(unit->state().focusable);
    ASSERT_TRUE(unit->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    unit->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QApplication::processEvents();
    EXPECT_EQ(a.duel().st.phase, phase::kChooseTarget);
    EXPECT_EQ(a.duel().st.attacker, 1);
    // The other program's pictures wait for their turn.
    Player& b = *pb;
    QAccessibleInterface* waiting = QAccessible::queryAccessibleInterface(b.control(Control::my_cg1));
    b.duel().view.setVisible(Control::my_cg1, false);
    EXPECT_TRUE(waiting->actionInterface()->actionNames().isEmpty());
}

}  // namespace
}  // namespace kolmar::test
