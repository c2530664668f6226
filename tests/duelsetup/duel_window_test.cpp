// The request screen and the duel window as a player meets them: from
// "デュエルを申しこむ" to the battle mode, closing mid-duel, and the message
// pane's waits.
#include "app/duel_link.h"
#include "app/game.h"
#include "duel/setup/battle_mode.h"
#include "duel/setup/duel_request.h"
#include "duel/setup/party_draw.h"
#include "duel/setup/verification.h"
#include "app/screens/table_screen.h"
#include "duel/present/duel_layout.h"
#include "duel/ui/duel_window.h"
#include "duel/ui/qt_style.h"
#include "tests/support/game_fixture.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QClipboard>
#include <QScreen>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

using namespace kolmar;

namespace {

class DuelWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::qtApp();
        auto sound = std::make_unique<RecordingSoundService>();
        sound_ = sound.get();
        auto dialogs = std::make_unique<ScriptedDialogs>();
        dialogs_ = dialogs.get();
        game_ = std::make_unique<Game>(GameOptions{rt_.root(), std::move(sound), std::move(dialogs), 42});
        link().host().quit = [this] { ++quits_; };
        window().pane().setPace(0, 5);
        window().pane().onText = [this](const std::string& t) { transcript_.push_back(t); };
        tmy& my = game_->data().my;
        for (int s = 0; s < kDeckSlots; ++s) my.deck[static_cast<std::size_t>(s)] = s;
        my.checksum = ComputeChecksum(my);
        deck_ = my.deck;
        game_->show();
        // Plays the player's click at every wait.
        clicker_.setInterval(1);
        QObject::connect(&clicker_, &QTimer::timeout, [this] {
            if (window().pane().waiting() && clicking_) QTest::mouseClick(window().control(Control::moji_l), Qt::LeftButton);
        });
        clicker_.start();
    }
    void TearDown() override {
        clicker_.stop();
        link().host().quit = nullptr;
        window().pane().onText = nullptr;
        window().hide();
    }

    DuelLink& link() { return game_->duel(); }
    DuelWindow& window() { return link().window(); }
    Duel& duel() { return window().duel(); }
    tmy& my() { return game_->data().my; }
    template <class W>
    W* control(Control c) { return qobject_cast<W*>(window().control(c)); }
    void press(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    bool played(int channel, const char* file) const {
        return std::count(sound_->calls.begin(), sound_->calls.end(),
                          std::pair<int, std::string>(channel, file)) > 0;
    }
    bool told(const std::string& text) const {
        return std::find(transcript_.begin(), transcript_.end(), text) != transcript_.end();
    }
    // Opponent cards for which the shared draw gives `remainder`.
    PartyNumbers opponentFor(int remainder) {
        const PartyNumbers own = ownParty(duel());
        PartyNumbers opp{{0, 0, 0}, {-1, -1}};
        for (int a = 0; a < 200; ++a) {
            for (int b = 0; b < 200; ++b) {
                opp.cards = {a, b, 3};
                const auto mine = VerificationId(3, own, opp, game_->data().cat);
                const auto theirs = VerificationId(4, opp, own, game_->data().cat);
                if (sharedDraw(mine, theirs).remainder == remainder) return opp;
            }
        }
        ADD_FAILURE() << "no opponent draws remainder " << remainder;
        return opp;
    }
    void type(const PartyNumbers& p) {
        const Control spins[] = {Control::num1, Control::num2, Control::num3, Control::num4, Control::num5};
        const int values[] = {p.cards[0], p.cards[1], p.cards[2], p.icons[0], p.icons[1]};
        for (int i = 0; i < 5; ++i) {
            auto* spin = control<QSpinBox>(spins[i]);
            spin->setFocus();
            spin->selectAll();
            QTest::keyClicks(spin, QString::number(values[i]));
        }
    }
    void requestAndStart() {
        press(game_->mainWindow().button("Button1"));
        press(link().requestBox().button("Button4"));
    }

    test::RuntimeCopy rt_;
    RecordingSoundService* sound_ = nullptr;
    ScriptedDialogs* dialogs_ = nullptr;
    std::unique_ptr<Game> game_;
    QTimer clicker_;
    bool clicking_ = true;
    int quits_ = 0;
    std::array<std::int32_t, kDeckSlots> deck_{};
    std::vector<std::string> transcript_;
};

TEST_F(DuelWindowTest, FromTheRequestToTheBattleMode) {
    MainWindow& main = game_->mainWindow();
    TableScreen& box = link().requestBox();
    press(main.button("Button1"));
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(box.title(), QStringLiteral("デュエルを申しこむ"));
    EXPECT_EQ(box.field("duel_text")->text(), QStringLiteral("ゆこう、果ての先へ！"));
    EXPECT_FALSE(box.field("rank_l")->text().isEmpty());
    EXPECT_TRUE(played(0, "2.wav"));
    EXPECT_EQ(my().role, 3);

    press(box.button("Button4"));
    // Back from the start: the party is drawn and the number entry is open.
    EXPECT_TRUE(played(0, "d.wav"));
    EXPECT_FALSE(main.isVisible());
    ASSERT_TRUE(window().isVisible());
    EXPECT_EQ(window().view().windowHeight(), 431);
    EXPECT_EQ(window().width(), 515 - 6);
    EXPECT_EQ(std::count(my().deck.begin(), my().deck.end(), -1), 3);
    auto* warrior = control<QLineEdit>(Control::num_l2);
    EXPECT_TRUE(warrior->isVisible());
    EXPECT_TRUE(warrior->isReadOnly());
    EXPECT_EQ(warrior->text().toStdString(), WarriorNumber(duel()));
    EXPECT_TRUE(control<QGroupBox>(Control::number_box)->isVisible());
    EXPECT_TRUE(told("ドローされます"));
    EXPECT_TRUE(played(1, "card.wav"));
    // The periodic refresh names the unit on its picture.
    QTest::qWait(80);
    EXPECT_EQ(window().control(Control::my_cg1)->accessibleName().toStdString(),
              "あなたのキャラ1：" + duel().unit(1).name);

    // A wrong number first: refused, the entry opens again.
    const PartyNumbers opp = opponentFor(1);  // ラッキーバトル
    sound_->calls.clear();
    type(opp);
    EXPECT_TRUE(played(0, "key.wav"));
    press(control<QPushButton>(Control::Button1));
    EXPECT_EQ(duel().unit(4).card, opp.cards[0]);
    auto* ownId = control<QLineEdit>(Control::kensyou_l);
    EXPECT_EQ(ownId->text().toStdString(), VerificationIdText(duel().ownId));
    auto* theirId = control<QLineEdit>(Control::kensyou_l2);
    ASSERT_TRUE(theirId->isVisible());
    QTest::keyClicks(theirId, QString::number(duel().expectedId) + QStringLiteral("1"));
    press(control<QPushButton>(Control::input_b));
    EXPECT_TRUE(told("ＩＤが正しくありません"));
    EXPECT_TRUE(control<QGroupBox>(Control::number_box)->isVisible());
    EXPECT_FALSE(theirId->isVisible());

    // Enter again, then the right ID, pasted whole.
    press(control<QPushButton>(Control::Button1));
    theirId->setText(QString::fromStdString(VerificationIdText(duel().expectedId)));
    press(control<QPushButton>(Control::input_b));
    EXPECT_EQ(dialogs_->asked.size(), 2u);
    EXPECT_TRUE(told("ＣＬＥＡＲ！！"));
    EXPECT_TRUE(told("それではデュエルスタートです！！！！！"));
    EXPECT_TRUE(told("≪ラッキーバトル≫が発動した！"));
    EXPECT_TRUE(told("※このデュエルで負けた場合、必ずアイコンを入手する"));
    EXPECT_TRUE(played(2, "turn.wav"));
    EXPECT_EQ(duel().st.mode, battle_mode::kLucky);
    EXPECT_TRUE(control<QGroupBox>(Control::enemy_box)->isVisible());
    EXPECT_EQ(window().view().pictureOf(Control::e_cg1), CardPicturePath(opp.cards[0]));

    // Saved at the start of the duel, with the three cards out of the deck.
    tmy saved;
    ASSERT_TRUE(ParseMyDat(rt_.read(rt_.dat("my.dat")), saved, nullptr, nullptr));
    EXPECT_EQ(std::count(saved.deck.begin(), saved.deck.end(), -1), 3);
    QTest::qWait(80);
    EXPECT_EQ(control<QLabel>(Control::battle_l)->text(), QStringLiteral("＜ラッキーバトル＞"));
}

TEST_F(DuelWindowTest, RefusedRequestStaysOnStartAndAcceptAfterCancel) {
    my().deck[3] = -1;
    press(game_->mainWindow().button("Button2"));
    EXPECT_EQ(dialogs_->shown, (std::vector<std::string>{"デッキが10枚に足りていません"}));
    EXPECT_TRUE(played(0, "no.wav"));
    EXPECT_TRUE(game_->mainWindow().box(MainBox::Start)->isVisible());
    EXPECT_FALSE(link().requestBox().isVisible());

    my().deck[3] = 3;
    my().checksum = ComputeChecksum(my());
    press(game_->mainWindow().button("Button1"));
    press(link().requestBox().button("Button3"));
    EXPECT_TRUE(game_->mainWindow().box(MainBox::Start)->isVisible());
    press(game_->mainWindow().button("Button2"));
    EXPECT_EQ(link().requestBox().title(), QStringLiteral("デュエルを受ける"));
    EXPECT_EQ(link().requestBox().field("duel_text")->text(), QStringLiteral("君の目に僕映る限り。"));
    EXPECT_EQ(my().role, 4);
}

TEST_F(DuelWindowTest, APastedWarriorNumberFillsAllFiveFields) {
    requestAndStart();
    QGuiApplication::clipboard()->setText(QStringLiteral("戦士No. 20 / 31 / 42 / 5 / -1"));
    auto* third = control<QSpinBox>(Control::num3);
    third->setFocus();
    QTest::keySequence(third, QKeySequence::Paste);
    EXPECT_EQ(control<QSpinBox>(Control::num1)->value(), 20);
    EXPECT_EQ(control<QSpinBox>(Control::num2)->value(), 31);
    EXPECT_EQ(third->value(), 42);
    EXPECT_EQ(control<QSpinBox>(Control::num4)->value(), 5);
    EXPECT_EQ(control<QSpinBox>(Control::num5)->value(), -1);
}

TEST_F(DuelWindowTest, ClosingMidDuelPutsTheDrawnCardsBack) {
    requestAndStart();
    ASSERT_EQ(std::count(my().deck.begin(), my().deck.end(), -1), 3);
    window().close();
    EXPECT_EQ(my().deck, deck_);
    EXPECT_TRUE(duel().pane.closed());
    EXPECT_EQ(quits_, 1);
    EXPECT_FALSE(window().isVisible());
}

TEST_F(DuelWindowTest, ADrawWhoseCardsCannotBeRecordedPutsThemBackAndStartsNoDuel) {
    // A folder on the record's temporary name: as a full disk or a missing
    // permission, the record of the drawn cards cannot be written.
    const auto tmp = rt_.dat("duel_cards.dat.tmp");
    std::filesystem::create_directories(tmp / "x");
    const std::string save = rt_.read(rt_.dat("my.dat"));
    requestAndStart();
    EXPECT_FALSE(window().isVisible());
    EXPECT_TRUE(link().requestBox().isVisible());  // where the player pressed スタート
    EXPECT_EQ(my().deck, deck_);
    ASSERT_EQ(dialogs_->shown.size(), 1u);
    EXPECT_EQ(dialogs_->shown[0].rfind("デュエルを始められません。", 0), 0u) << dialogs_->shown[0];
    EXPECT_NE(dialogs_->shown[0].find("dat/duel_cards.dat.tmp がフォルダになっています"), std::string::npos);
    EXPECT_EQ(rt_.read(rt_.dat("my.dat")), save);
    EXPECT_FALSE(std::filesystem::exists(rt_.dat("duel_cards.dat")));
    // Nothing was posted: once the disk is right, スタート draws afresh.
    std::filesystem::remove_all(tmp);
    press(link().requestBox().button("Button4"));
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(std::count(my().deck.begin(), my().deck.end(), -1), 3);
    EXPECT_TRUE(std::filesystem::exists(rt_.dat("duel_cards.dat")));
    EXPECT_EQ(dialogs_->shown.size(), 1u);
}

TEST_F(DuelWindowTest, ClosingDuringAWaitEndsTheSequenceAtOnce) {
    clicking_ = false;
    QTimer::singleShot(30, [this] { window().close(); });
    requestAndStart();  // returns once the close ended the first wait
    EXPECT_TRUE(duel().pane.closed());
    EXPECT_EQ(my().deck, deck_);  // closed before the draw
    EXPECT_FALSE(control<QLineEdit>(Control::num_l2)->isVisible());
}

TEST_F(DuelWindowTest, ControlsStandWhereTheLayoutPutsThem) {
    struct Place {
        Control c;
        QRect rect;  // width/height 0: not checked
    };
    for (const Place& p : {Place{Control::my_box, {0, 0, 0, 0}}, Place{Control::enemy_box, {172, 0, 0, 0}},
                           Place{Control::INPUT_box, {172, 0, 0, 0}}, Place{Control::waza_box, {340, 0, 0, 0}},
                           Place{Control::number_box, {8, 104, 0, 0}}, Place{Control::end_box, {104, 96, 0, 0}},
                           Place{Control::moji_l, {8, 292, 325, 105}},
                           Place{Control::jyoukyou1, {52, 408, 453, 17}},
                           Place{Control::jyoukyou2, {52, 428, 453, 17}},
                           Place{Control::my_cg2, {8, 88, 64, 64}}, Place{Control::e_cg3, {8, 156, 64, 64}}}) {
        QWidget* w = window().control(p.c);
        ASSERT_NE(w, nullptr) << controlName(p.c);
        EXPECT_EQ(w->pos(), p.rect.topLeft()) << controlName(p.c);
        if (p.rect.width() > 0) {
            EXPECT_EQ(w->size(), p.rect.size()) << controlName(p.c);
        }
    }
    struct Range {
        Control c;
        int min, max;
    };
    for (const Range& r : {Range{Control::num1, 0, 199}, Range{Control::num3, 0, 199},
                           Range{Control::num4, -1, 199}, Range{Control::num5, -1, 199}}) {
        EXPECT_EQ(control<QSpinBox>(r.c)->minimum(), r.min) << controlName(r.c);
        EXPECT_EQ(control<QSpinBox>(r.c)->maximum(), r.max) << controlName(r.c);
    }
    int skillButtons = 0;
    for (int i = 0; i < kControlCount; ++i) {
        const auto c = static_cast<Control>(i);
        EXPECT_NE(window().control(c), nullptr) << controlName(c);
        if (controlName(c).size() >= 2 && controlName(c)[0] == 'm' && std::isdigit(controlName(c)[1]))
            ++skillButtons;
    }
    EXPECT_EQ(skillButtons, 51);
    EXPECT_EQ(control<QPushButton>(Control::m50)->text(), QStringLiteral("ナイチンゲール"));
    EXPECT_EQ(control<QPushButton>(Control::m49)->text(), QStringLiteral("メテオ"));

    // The pass stays above the BATTLE box shown after it.
    window().show();
    DuelView& v = window().view();
    v.setVisible(Control::pass_b, true);
    v.setVisible(Control::waza_box, true);
    QWidget* pass = window().control(Control::pass_b);
    EXPECT_EQ(window().childAt(pass->geometry().center()), pass);
}

TEST_F(DuelWindowTest, EveryControlStandsAsTheTableSaysAndNoneBesides) {
    using duel_layout::Kind;
    DuelWindow& w = window();
    auto caption = [&](QWidget* c) -> std::string {
        if (c == &w) return w.windowTitle().toStdString();
        if (auto* l = qobject_cast<QLabel*>(c)) return fromLabelText(l->text());
        if (auto* b = qobject_cast<QAbstractButton*>(c)) return b->text().toStdString();
        if (auto* g = qobject_cast<QGroupBox*>(c)) return g->title().toStdString();
        if (auto* e = qobject_cast<QLineEdit*>(c)) return e->text().toStdString();
        return std::string();
    };
    std::set<QWidget*> inTable;
    for (const duel_layout::Row& r : duel_layout::table().rows) {
        SCOPED_TRACE(r.name);
        QWidget* c = r.kind == Kind::Window ? &w : w.findChild<QWidget*>(QString::fromStdString(r.name));
        ASSERT_NE(c, nullptr);
        inTable.insert(c);
        if (r.id != Control::Count) {
            EXPECT_EQ(w.control(r.id), c);
        }
        if (c == &w) {
            EXPECT_EQ(c->size(), QSize(r.rect.w, r.rect.h));
        } else {
            EXPECT_EQ(c->parentWidget()->objectName().toStdString(), controlName(r.parent));
            EXPECT_EQ(c->geometry(), QRect(r.rect.x, r.rect.y, r.rect.w, r.rect.h));
        }
        EXPECT_EQ(caption(c), r.text);
        EXPECT_EQ(c->isHidden(), r.hidden);
        EXPECT_EQ(c->isEnabled(), !r.disabled);
        EXPECT_EQ(c->font().pixelSize(), r.font.px);
        EXPECT_EQ(c->font().bold(), r.font.bold);
        EXPECT_EQ(c->font().italic(), r.font.italic);
        if (!r.accessibleName.empty()) {
            EXPECT_EQ(c->accessibleName().toStdString(), r.accessibleName);
        }
        if (r.kind == Kind::Label || r.kind == Kind::Message) {
            EXPECT_EQ(c->palette().color(QPalette::WindowText), QColor::fromRgb(r.colour));
            EXPECT_EQ(static_cast<QLabel*>(c)->wordWrap(), r.wrap);
        }
        if (r.kind == Kind::Number) {
            auto* spin = qobject_cast<QSpinBox*>(c);
            ASSERT_NE(spin, nullptr);
            EXPECT_EQ(spin->minimum(), r.min);
            EXPECT_EQ(spin->maximum(), r.max);
            EXPECT_EQ(spin->value(), r.value);
        }
        if (r.kind == Kind::Field) {
            auto* e = qobject_cast<QLineEdit*>(c);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->isReadOnly(), r.readOnly);
        }
        EXPECT_EQ(c->testAttribute(Qt::WA_TransparentForMouseEvents), r.passThrough);
        EXPECT_EQ(r.unit != 0, c->focusPolicy() == Qt::TabFocus);
    }
    // Whatever stands in the window or one of its boxes is in the table
    // (a number field's own parts are the number field's).
    for (QWidget* c : w.findChildren<QWidget*>()) {
        QWidget* parent = c->parentWidget();
        if (c->isWindow() || (parent != &w && !qobject_cast<QGroupBox*>(parent))) continue;
        EXPECT_TRUE(inTable.count(c)) << c->metaObject()->className() << " " << c->objectName().toStdString();
    }
}

TEST_F(DuelWindowTest, TheWindowOpensCentredAndTheBattleNumberFitsWithRoomOnBothSides) {
    requestAndStart();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Within a frame's width: the position given is the frame's.
    EXPECT_LE((window().geometry().center() - screen.center()).manhattanLength(), 8);

    // Every number a duel can show, drawn as the player sees it: no ink
    // touches the frame, none is cut at either end.
    DuelView& v = window().view();
    v.setVisible(Control::waza_box, true);
    v.setVisible(Control::waza_box2, false);
    v.setVisible(Control::battle_num_l, true);
    auto* field = control<QLineEdit>(Control::battle_num_l);
    window().setFocus();
    for (char d = '0'; d <= '9'; ++d) {
        const QString text = QStringLiteral("ターン%1／ＢＮ：%2").arg(QChar(d)).arg(QString(5, QChar(d)));
        field->setText(text);
        field->setCursorPosition(0);
        const QImage img = field->grab().toImage();
        int left = img.width(), right = -1;
        for (int x = 2; x < img.width() - 2; ++x) {
            for (int y = 3; y < img.height() - 3; ++y) {
                if (qGray(img.pixel(x, y)) < 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        ASSERT_GE(right, 0) << "nothing drawn";
        EXPECT_GE(left, 4) << text.toStdString();
        EXPECT_LE(right, img.width() - 5) << text.toStdString();
        // Shown from its first character to its last.
        EXPECT_GT(right - left, QFontMetrics(field->font()).horizontalAdvance(text) * 9 / 10) << text.toStdString();
    }
    // The copy button is whole, inside its box, clear of the field.
    QWidget* copy = window().control(Control::bn_copy_b);
    EXPECT_TRUE(window().control(Control::waza_box)->rect().contains(copy->geometry()));
    EXPECT_FALSE(copy->geometry().intersects(field->geometry()));
}

TEST_F(DuelWindowTest, ABoxStandsCentredOverTheWindowInFront) {
    // Real boxes, as the program shows them: over the duel window while it
    // shows, over the main window once the duel window has gone (the closing
    // "おつかれさまでした" after OK).
    DuelWindowServices s;
    s.my = &my();
    s.cat = &game_->data().cat;
    s.sound = sound_;
    s.random = &game_->random();
    s.host = &link().host();
    s.home = &game_->mainWindow();
    DuelWindow duelWindow(s);
    for (const bool duelShown : {true, false}) {
        duelWindow.move(0, 0);  // well away from the main window
        duelWindow.show();
        if (!duelShown) duelWindow.hide();
        QWidget* front = duelShown ? static_cast<QWidget*>(&duelWindow) : s.home;
        QRect box;
        QTimer::singleShot(0, [&box] {
            QWidget* shown = QApplication::activeModalWidget();
            ASSERT_NE(shown, nullptr);
            box = shown->frameGeometry();
            shown->close();
        });
        duelWindow.view().notice("おつかれさまでした、デュエル終了です★");
        EXPECT_LE((box.center() - front->frameGeometry().center()).manhattanLength(), 8)
            << (duelShown ? "duel window " : "main window ") << box.x() << "," << box.y();
    }
}

TEST_F(DuelWindowTest, ABuiltWindowStartsAsTheRecordingViewDoes) {
    // The logic's tests run on the recording view: it starts as a player's window does.
    const RecordingDuelView recorded;
    DuelView& v = window().view();
    auto check = [&](auto compare) {
        for (int i = 0; i < kControlCount; ++i) compare(static_cast<Control>(i));
    };
    check([&](Control c) {
        EXPECT_EQ(v.value(c), recorded.value(c)) << controlName(c);
        if (!control<QSpinBox>(c)) {
            EXPECT_EQ(v.text(c), recorded.text(c)) << controlName(c);
        }
        if (auto* e = control<QLineEdit>(c)) {
            EXPECT_EQ(e->isReadOnly(), recorded.state(c).readOnly) << controlName(c);
        }
    });
    window().show();  // the start of a duel shows the window itself
    check([&](Control c) {
        if (c != Control::Form2) {
            EXPECT_EQ(v.isVisible(c), recorded.isVisible(c)) << controlName(c);
        }
    });
}

// --- The message pane ----------------------------------------------------------

TEST_F(DuelWindowTest, MarkerPulsesAndAClickEndsEveryWait) {
    clicking_ = false;
    window().show();
    QtMessagePane& pane = window().pane();
    QWidget* marker = window().control(Control::click_l);
    // Every pulse step as the pane makes it, however busy the machine is:
    // three steps of the outer wait, then a wait inside it, which pulses from
    // its first step and is ended with the outer one by a single click.
    std::vector<std::pair<int, QPoint>> seen;
    bool innerDone = false;
    pane.onMarkerStep = [&](int size, QPoint corner) {
        EXPECT_TRUE(marker->isVisible());
        seen.emplace_back(size, corner);
        if (seen.size() == 3) {
            QTimer::singleShot(0, [&] {
                pane.waitClick();
                innerDone = true;
            });
        }
        if (seen.size() == 3 + 10) QTimer::singleShot(0, [&] { press(window().control(Control::moji_l)); });
    };
    sound_->calls.clear();
    pane.waitClick();
    pane.onMarkerStep = nullptr;
    EXPECT_TRUE(innerDone);
    EXPECT_FALSE(marker->isVisible());
    EXPECT_EQ(pane.waitFlag(), wait_flag::kIdle);
    ASSERT_EQ(sound_->calls.size(), 1u);
    EXPECT_EQ(sound_->calls[0].second, "1.wav");
    EXPECT_TRUE(sound_->calls[0].first == 2 || sound_->calls[0].first == 3);
    // 13, 15, 17 (outer) then 13, 15, 17, 19, 21, 19, 17, 15, 13 (inner).
    ASSERT_GE(seen.size(), 12u);
    const int sizes[] = {13, 15, 17, 13, 15, 17, 19, 21, 19, 17, 15, 13};
    const QPoint places[] = {{12, 388}, {10, 387}, {8, 386}, {12, 388}, {10, 387}, {8, 386},
                             {6, 385},  {4, 384},  {6, 385}, {8, 386},  {10, 387}, {12, 388}};
    for (std::size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(seen[i].first, sizes[i]) << i;
        EXPECT_EQ(seen[i].second, places[i]) << i;
    }

    // A click with no wait running plays nothing and leaves the flag idle.
    sound_->calls.clear();
    press(window().control(Control::moji_l));
    EXPECT_TRUE(sound_->calls.empty());
    EXPECT_EQ(pane.waitFlag(), wait_flag::kIdle);
}

TEST_F(DuelWindowTest, TheMessagePaneTellsEachMessageOnceItStandsAndWhatTheMarkerAwaits) {
    window().show();
    QtMessagePane& pane = window().pane();
    pane.setPace(1, 5);
    QAccessibleInterface* text = QAccessible::queryAccessibleInterface(window().control(Control::moji_l));
    ASSERT_NE(text, nullptr);
    // What a screen reader would find at any moment of the reveals.
    std::set<QString> seen;
    QTimer sampler;
    sampler.setInterval(0);
    QObject::connect(&sampler, &QTimer::timeout, [&] { seen.insert(text->text(QAccessible::Description)); });
    sampler.start();
    const QString first = QStringLiteral("１０のダメージ！"), both = first + QStringLiteral("\n訓練生は息絶えた....");
    pane.showLine("１０のダメージ！");
    EXPECT_EQ(text->text(QAccessible::Description), first);
    pane.addLine("訓練生は息絶えた....");
    EXPECT_EQ(text->text(QAccessible::Description), both);
    sampler.stop();
    EXPECT_GT(seen.size(), 1u);  // it did sample inside the reveals
    // The whole message or the one before, never a part of one; Qt sends
    // its change event with each new description.
    for (const QString& s : seen) EXPECT_TRUE(s.isEmpty() || s == first || s == both) << s.toStdString();
    EXPECT_EQ(text->text(QAccessible::Name), QStringLiteral("メッセージ"));
    QAccessibleInterface* marker = QAccessible::queryAccessibleInterface(window().control(Control::click_l));
    EXPECT_NE(marker->text(QAccessible::Description).indexOf(QStringLiteral("クリック")), -1);
}

TEST_F(DuelWindowTest, RevealEndsWithThePaddedTextAndClosedPaneDoesNothing) {
    window().show();
    QtMessagePane& pane = window().pane();
    pane.setPace(1, 5);
    pane.showLine("あいう1");
    EXPECT_EQ(pane.caption(), "あいう1 ");
    pane.addLine("ok");
    EXPECT_EQ(pane.caption(), "あいう1 \rok");
    EXPECT_EQ(control<QLabel>(Control::moji_l)->text(), QStringLiteral("あいう1 \nok"));
    pane.close();
    QElapsedTimer t;
    t.start();
    pane.showLine("消えない");
    pane.addLine("x");
    pane.waitClick();
    EXPECT_LT(t.elapsed(), 50);
    EXPECT_EQ(pane.caption(), "あいう1 \rok");
    EXPECT_FALSE(window().control(Control::click_l)->isVisible());
}

}  // namespace
