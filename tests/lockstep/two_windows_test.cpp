// Two whole games, each with its own data folder, main window and duel
// window, play one duel against each other through their widgets only: the
// requests, the warrior numbers typed into the spin edits, the verification
// IDs, every battle number copied from one window's field into the other's,
// the set IDs, and OK. Afterwards both saves on disk tell the same duel.
#include "app/duel_link.h"
#include "app/game.h"
#include "data/drawn_cards.h"
#include "duel/battle/battle_check.h"
#include "duel/battle/skill_table.h"
#include "app/screens/table_screen.h"
#include "duel/ui/duel_window.h"
#include "tests/support/game_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace kolmar::test {
namespace {

// One player: a copy of the runtime folder and the game running on it.
struct Player {
    Player(std::uint64_t seed, std::array<std::int32_t, kDeckSlots> deck, int icon1, int icon2) {
        auto boxes = std::make_unique<ScriptedDialogs>();
        dialogs = boxes.get();
        game = std::make_unique<Game>(GameOptions{folder.root(), std::make_unique<RecordingSoundService>(), std::move(boxes), seed});
        link().host().quit = [this] { ++quits; };
        window().pane().setPace(0, 5);
        tmy& my = game->data().my;
        my.deck = deck;
        my.icon_equip1 = icon1;
        my.icon_equip2 = icon2;
        my.checksum = ComputeChecksum(my);
        before = my;
        game->show();
    }
    ~Player() {
        link().host().quit = nullptr;
        window().hide();
    }
    DuelLink& link() { return game->duel(); }
    DuelWindow& window() { return link().window(); }
    Duel& duel() { return window().duel(); }
    template <class W>
    W* control(Control c) { return qobject_cast<W*>(window().control(c)); }
    QWidget* widget(Control c) { return window().control(c); }
    QLineEdit* field(Control c) { return control<QLineEdit>(c); }
    bool shown(Control c) { return widget(c) && widget(c)->isVisible(); }
    void press(QWidget* w) {
        ASSERT_TRUE(w && w->isVisible()) << w->objectName().toStdString();
        QTest::mouseClick(w, Qt::LeftButton);
    }
    void press(Control c) { press(widget(c)); }
    // What a player does with a copied text: types plain digits, pastes the rest.
    void enter(Control c, const QString& text) {
        QLineEdit* f = field(c);
        ASSERT_TRUE(f && f->isVisible() && !f->isReadOnly()) << controlName(c);
        f->setFocus();
        f->selectAll();
        f->del();
        bool digits = !text.isEmpty();
        for (QChar ch : text) digits = digits && ch.isDigit() && ch.unicode() < 0x80;
        if (digits) {
            QTest::keyClicks(f, text);
        } else {
            f->insert(text);
        }
    }
    // The five numbers of the other's warrior number, typed one by one.
    void typeWarrior(const QString& shown) {
        QString rest = shown;
        rest.remove(QStringLiteral("戦士No."));
        const QStringList parts = rest.split(QLatin1Char('/'));
        ASSERT_EQ(parts.size(), 5) << shown.toStdString();
        const Control spins[] = {Control::num1, Control::num2, Control::num3, Control::num4, Control::num5};
        for (int i = 0; i < 5; ++i) {
            auto* spin = control<QSpinBox>(spins[i]);
            ASSERT_TRUE(spin && spin->isVisible());
            spin->setFocus();
            spin->selectAll();
            QTest::keyClicks(spin, parts[i].trimmed());
            EXPECT_EQ(spin->value(), parts[i].trimmed().toInt());
        }
    }

    RuntimeCopy folder;
    ScriptedDialogs* dialogs = nullptr;
    std::unique_ptr<Game> game;
    tmy before;
    int quits = 0;
};

std::string mirrorDifference(Duel& a, Duel& b) {
    std::string out;
    for (int k = 1; k <= 6; ++k) {
        const tchar& x = a.unit(k);
        const tchar& y = b.unit(mirrorIndex(k));
        if (!(x == y))
            out += "unit " + std::to_string(k) + ": " + x.name + " " + std::to_string(x.hp) + "/" + std::to_string(x.mp) +
                   " <> " + y.name + " " + std::to_string(y.hp) + "/" + std::to_string(y.mp) + "\n";
    }
    if (a.st.turn != b.st.turn) out += "turn " + std::to_string(a.st.turn) + " <> " + std::to_string(b.st.turn) + "\n";
    return out;
}

// The save as it lies on disk.
tmy saved(const Player& p) {
    GameData g;
    g.paths.root = p.folder.root();
    const LoadResult r = LoadData(g);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(ChecksumMatches(g.my));
    return g.my;
}

template <class C>
std::vector<int> sorted(const C& deck) {
    std::vector<int> v(deck.begin(), deck.end());
    std::sort(v.begin(), v.end());
    return v;
}

Duel& winnerDuel(bool aWon, Player& a, Player& b) { return (aWon ? a : b).duel(); }

TEST(TwoWindows, TwoGamesPlayADuelToTheGameSetAndTheirSavesAgree) {
    qtApp();
    Player a(101, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, -1, -1);
    Player b(202, {10, 11, 12, 13, 16, 17, 18, 19, 28, 30}, 3, -1);
    std::uint32_t choices = 12345;  // the players' hands, fixed for a repeatable duel
    auto pick = [&](int n) {
        choices = choices * 1103515245u + 12345u;
        return static_cast<int>((choices >> 16) % static_cast<std::uint32_t>(n));
    };

    // Each player clicks the message pane whenever a message waits.
    QTimer clicker;
    clicker.setInterval(1);
    QObject::connect(&clicker, &QTimer::timeout, [&] {
        for (Player* p : {&a, &b}) {
            if (p->window().pane().waiting()) QTest::mouseClick(p->widget(Control::moji_l), Qt::LeftButton);
        }
    });
    clicker.start();

    // The requests and the party draw.
    a.press(a.game->mainWindow().button("Button1"));
    b.press(b.game->mainWindow().button("Button2"));
    ASSERT_EQ(a.game->data().my.role, 3);
    ASSERT_EQ(b.game->data().my.role, 4);
    for (Player* p : {&a, &b}) {
        p->press(p->link().requestBox().button("Button4"));
        ASSERT_TRUE(p->window().isVisible());
        ASSERT_TRUE(p->shown(Control::number_box));
    }

    // Warrior numbers, then the verification IDs (pasted whole one way, the
    // number only the other way).
    const QString warriorA = a.field(Control::num_l2)->text(), warriorB = b.field(Control::num_l2)->text();
    b.typeWarrior(warriorA);
    a.typeWarrior(warriorB);
    for (Player* p : {&a, &b}) p->press(Control::Button1);
    ASSERT_TRUE(a.shown(Control::kensyou_l2) && b.shown(Control::kensyou_l2));
    const QString idA = a.field(Control::kensyou_l)->text(), idB = b.field(Control::kensyou_l)->text();
    a.enter(Control::kensyou_l2, idB);
    b.enter(Control::kensyou_l2, idA.mid(idA.indexOf(QStringLiteral("：")) + 1));
    for (Player* p : {&a, &b}) p->press(Control::input_b);
    ASSERT_EQ(mirrorDifference(a.duel(), b.duel()), "");
    ASSERT_TRUE((a.duel().st.phase == phase::kChooseActor && b.duel().st.phase == phase::kOpponentTurn) ||
                (a.duel().st.phase == phase::kOpponentTurn && b.duel().st.phase == phase::kChooseActor));

    // The turns: the mover clicks a unit, a target and a shown skill button
    // (or passes), posts the number and presses BATTLE PHASE; the other
    // copies the number into its field and presses BATTLE PHASE too. The
    // third number is taken with one digit wrong: the next number's check
    // is refused, the player who took it goes one battle back and pastes it
    // again, and the duel goes on in step.
    int phases = 0;
    Player* slipped = nullptr;  // took the last number wrongly
    QString slippedOn;          // that number as it was posted
    int slippedTurn = 0, goneBack = 0;
    Player* lastReceiver = nullptr;  // and what it last took
    QString lastTaken;
    while (a.duel().st.phase != phase::kGameSet && phases < 30) {
        Player& x = a.duel().st.phase == phase::kChooseActor ? a : b;
        Player& y = &x == &a ? b : a;
        ASSERT_EQ(x.duel().st.phase, phase::kChooseActor);
        ASSERT_EQ(y.duel().st.phase, phase::kOpponentTurn);
        static const Control own[] = {Control::my_cg1, Control::my_cg2, Control::my_cg3};
        static const Control enemy[] = {Control::e_cg1, Control::e_cg2, Control::e_cg3};
        std::vector<int> actors, targets;
        for (int k = 1; k <= 3; ++k) {
            const tchar& u = x.duel().unit(k);
            if (x.duel().isAlive(k) && u.badStatus != status::kSleep && u.badStatus != status::kStone &&
                u.badStatus != status::kJail && u.goodStatus != status::kBerserk)
                actors.push_back(k);
            if (x.duel().isAlive(k + 3)) targets.push_back(k + 3);
        }
        bool pass = actors.empty() || pick(8) == 0;
        if (!pass) {
            x.press(own[actors[static_cast<std::size_t>(pick(static_cast<int>(actors.size())))] - 1]);
            ASSERT_EQ(x.duel().st.phase, phase::kChooseTarget);
            x.press(enemy[targets[static_cast<std::size_t>(pick(static_cast<int>(targets.size())))] - 4]);
            ASSERT_EQ(x.duel().st.phase, phase::kChooseSkill);
            std::vector<Control> buttons;
            for (const SkillButton& s : skillButtons()) {
                if (x.shown(s.button)) buttons.push_back(s.button);
            }
            if (buttons.empty()) {
                pass = true;
            } else {
                x.press(buttons[static_cast<std::size_t>(pick(static_cast<int>(buttons.size())))]);
            }
        }
        if (pass) x.press(Control::pass_b);
        const QString posted = x.field(Control::battle_num_l)->text();
        ASSERT_TRUE(posted.startsWith(QStringLiteral("ターン"))) << posted.toStdString();
        x.press(Control::ba_b);
        const int turn = y.duel().st.turn;
        const bool slip = phases == 2 && !goneBack && !slipped;
        QString typed = posted;
        if (slip) {
            // The random digit typed one too high: still in range.
            const int at = static_cast<int>(posted.indexOf(QStringLiteral("ＢＮ："))) + 3 + 3;
            typed[at] = QChar(u'0' + (typed[at].digitValue() + 1) % 10);
        }
        // The number alone now and then, but with its check after a slip.
        const bool whole = slip || slipped || phases % 2;
        y.enter(Control::battle_num_l, whole ? typed : posted.mid(posted.indexOf(QStringLiteral("ＢＮ：")) + 3, 5));
        y.press(Control::ba_b);
        if (slip) {
            ASSERT_NE(y.duel().st.turn, turn) << "the wrong number was not played: " << typed.toStdString();
            slipped = &y;
            slippedOn = posted;
            slippedTurn = turn;
            continue;  // the two windows differ from here
        }
        if (slipped) {
            // The check is refused; the box gives the line to post.
            ASSERT_EQ(y.duel().st.turn, turn) << "a number from a window that had parted was played";
            ASSERT_FALSE(y.dialogs->shown.empty());
            EXPECT_TRUE(y.dialogs->shown.back().ends_with(goBackRequest(slippedTurn))) << y.dialogs->shown.back();
            // The refusing window took everything right: it offers no way back.
            EXPECT_FALSE(y.shown(Control::back_b));
            // The player who took it goes back and pastes it again.
            ASSERT_EQ(slipped, &x);
            if (const char* dir = std::getenv("KOLMAR_SHOT_DIR")) {
                y.window().grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/go-back-refused.png"));
                x.window().grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/go-back-button.png"));
            }
            x.press(Control::back_b);
            ASSERT_EQ(x.duel().st.phase, phase::kOpponentTurn);
            ASSERT_EQ(x.duel().st.turn, slippedTurn);
            EXPECT_FALSE(x.shown(Control::back_b));
            if (const char* dir = std::getenv("KOLMAR_SHOT_DIR"))
                x.window().grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/go-back-done.png"));
            x.enter(Control::battle_num_l, slippedOn);
            x.press(Control::ba_b);
            slipped = nullptr;
            ++goneBack;
            ASSERT_EQ(mirrorDifference(a.duel(), b.duel()), "") << "after going back to turn " << slippedTurn;
            continue;
        }
        ++phases;
        lastReceiver = &y;
        lastTaken = posted;
        ASSERT_EQ(mirrorDifference(a.duel(), b.duel()), "") << "after battle phase " << phases << ", " << posted.toStdString();
        const CheckBase& ca = a.duel().checkBase;
        const CheckBase& cb = b.duel().checkBase;
        ASSERT_EQ(battleCheck(ca), battleCheck(cb)) << "after battle phase " << phases << ": digests " << ca.digest << " "
                                                    << cb.digest << ", numbers " << (ca.played ? ca.played->digits() : "-")
                                                    << " " << (cb.played ? cb.played->digits() : "-");
    }
    EXPECT_EQ(goneBack, 1);
    ASSERT_EQ(a.duel().st.phase, phase::kGameSet);
    ASSERT_EQ(b.duel().st.phase, phase::kGameSet);

    // The window that received the last number goes back from the game set:
    // the end of the duel goes back with its save, and on disk the drawn
    // cards are out of the deck with their record naming the save, as all
    // through a duel (a crash now closes it at the next start, no card
    // lost). The same number again ends the duel as before.
    {
        Player& r = *lastReceiver;
        ASSERT_TRUE(r.shown(Control::back_b));
        const tmy ended = saved(r);
        r.press(Control::back_b);
        ASSERT_EQ(r.duel().st.phase, phase::kOpponentTurn);
        const tmy back = saved(r);
        EXPECT_EQ(back.wins, r.before.wins);
        EXPECT_EQ(back.losses, r.before.losses);
        EXPECT_EQ(std::count(back.deck.begin(), back.deck.end(), -1), 3);
        const std::string saveBytes = r.folder.read(r.folder.dat("my.dat"));
        const auto record = parseDrawnCardsRecord(r.folder.read(GamePaths{r.folder.root()}.drawnCardsRecord()));
        ASSERT_TRUE(record);
        EXPECT_TRUE(recordNamesSave(*record, saveBytes));
        EXPECT_EQ(record->drawn, r.duel().drawn);
        r.enter(Control::battle_num_l, lastTaken);
        r.press(Control::ba_b);
        ASSERT_EQ(r.duel().st.phase, phase::kGameSet);
        const tmy again = saved(r);
        EXPECT_EQ(again.wins, ended.wins);
        EXPECT_EQ(again.losses, ended.losses);
        EXPECT_EQ(sorted(again.deck), sorted(ended.deck));
        EXPECT_EQ(again.card_count, ended.card_count);
        EXPECT_EQ(again.money, ended.money);
        EXPECT_EQ(again.icon_count, ended.icon_count);
    }

    // The set IDs; then OK back to the main windows.
    const QString setA = a.field(Control::kensyou_l)->text(), setB = b.field(Control::kensyou_l)->text();
    ASSERT_TRUE(setA.startsWith(QStringLiteral("セットID："))) << setA.toStdString();
    a.enter(Control::kensyou_l2, setB);
    b.enter(Control::kensyou_l2, setA.mid(setA.indexOf(QStringLiteral("：")) + 1));
    for (Player* p : {&a, &b}) {
        p->press(Control::input_b);
        ASSERT_TRUE(p->shown(Control::end_b)) << "set ID refused";
        p->press(Control::end_b);
        EXPECT_FALSE(p->window().isVisible());
        EXPECT_TRUE(p->game->mainWindow().isVisible());
        EXPECT_EQ(p->quits, 0);
    }
    clicker.stop();

    // The saves on disk.
    const tmy sa = saved(a), sb = saved(b);
    EXPECT_EQ(sa.duels, a.before.duels + 1);
    EXPECT_EQ(sb.duels, b.before.duels + 1);
    ASSERT_NE(sa.last_won, sb.last_won);
    const bool aWon = sa.last_won == 1;
    const Player& winner = aWon ? a : b;
    const Player& loser = aWon ? b : a;
    const tmy& w = aWon ? sa : sb;
    const tmy& l = aWon ? sb : sa;
    EXPECT_EQ(w.wins, winner.before.wins + 1);
    EXPECT_EQ(l.losses, loser.before.losses + 1);
    int ownHp = 0, opponentHp = 0;
    for (int k = 1; k <= 3; ++k) {
        ownHp += a.duel().unit(k).hp;
        opponentHp += a.duel().unit(k + 3).hp;
    }
    const bool mutual = ownHp <= 0 && opponentHp <= 0;
    // The card the loser gave up: the loser's first unit, the winner's fourth.
    // Cards come back into free slots, so decks compare as multisets.
    const int lost = winnerDuel(aWon, a, b).unit(4).card;
    std::vector<int> loserDeck(loser.before.deck.begin(), loser.before.deck.end());
    if (!mutual) {
        loserDeck.erase(std::find(loserDeck.begin(), loserDeck.end(), lost));
        loserDeck.push_back(-1);
        EXPECT_GE(w.card_count[static_cast<std::size_t>(lost)], winner.before.card_count[static_cast<std::size_t>(lost)] + 1)
            << "card " << lost;
    }
    EXPECT_EQ(sorted(l.deck), sorted(loserDeck)) << "card " << lost;
    EXPECT_EQ(sorted(w.deck), sorted(winner.before.deck));
}

}  // namespace
}  // namespace kolmar::test
