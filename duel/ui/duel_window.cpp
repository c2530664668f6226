#include "duel/ui/duel_window.h"

#include "duel/battle/action.h"
#include "duel/battle/battle_phase.h"
#include "duel/battle/close_penalty.h"
#include "duel/battle/skill_table.h"
#include "duel/battle/game_set.h"
#include "duel/battle/unit_pictures.h"
#include "duel/setup/party_draw.h"
#include "duel/setup/verification.h"
#include "duel/ui/qt_battle_animation.h"
#include "duel/ui/qt_style.h"
#include "duel/present/options.h"
#include "duel/present/status_display.h"
#include "duel/present/window_input.h"
#include "widgets/accessibility.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QSpinBox>

#include <algorithm>
#include <optional>
#include <vector>

namespace kolmar {
namespace {

// Client area of the 515 x 431 window.
constexpr int kClientW = 515 - 6;
constexpr int kClientH = 431 - QtDuelView::kFrameHeight;
constexpr int kUnitTops[] = {20, 88, 156};

// Keeps a copy button shown exactly while its field is.
class FollowVisibility final : public QObject {
public:
    FollowVisibility(QWidget* field, QWidget* follower) : QObject(field), follower_(follower) {
        field->installEventFilter(this);
        follower_->setVisible(!field->isHidden());
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::ShowToParent) follower_->show();
        if (e->type() == QEvent::HideToParent) follower_->hide();
        return false;
    }

private:
    QWidget* follower_;
};

void setColour(QWidget* w, QPalette::ColorRole role, const QColor& c) {
    QPalette pal = w->palette();
    pal.setColor(role, c);
    w->setPalette(pal);
}

}  // namespace

template <class W>
W* DuelWindow::make(Control c, QWidget* parent) {
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(controlName(c).data(),
                                         static_cast<int>(controlName(c).size())));
    view_->bind(c, w);
    return w;
}

DuelWindow::DuelWindow(const DuelWindowServices& s, QWidget* parent) : QWidget(parent), s_(s) {
    installAccessibility();
    QtDuelView::Hooks hooks;
    hooks.yesNo = s_.yesNo;
    hooks.notice = s_.notice;
    hooks.home = s_.home;
    hooks.skillButtonsChanged = [this] { layoutSkillButtons(); };
    hooks.animation = [this](Animation a, const QPixmap& picture) { runAnimation(a, picture); };
    view_ = std::make_unique<QtDuelView>(this, s_.root, *s_.host, std::move(hooks));
    view_->bind(Control::Form2, this);
    buildWindow();
}

DuelWindow::~DuelWindow() = default;

void DuelWindow::buildWindow() {
    setObjectName(QStringLiteral("Form2"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    setColour(this, QPalette::Window, Qt::white);
    setColour(this, QPalette::WindowText, duelTextColour());
    setFont(duelFont(12));

    buildUnitBox(true);
    buildUnitBox(false);
    buildInputBox();
    buildWazaBox();
    buildEndBox();
    buildOptionBox();
    buildPane();
    buildSpectatorArea();
    buildHiddenImages();
    applyInitialStates();

    pane_ = std::make_unique<QtMessagePane>(static_cast<QLabel*>(control(Control::moji_l)),
                                            static_cast<WaitMarker*>(control(Control::click_l)));
    view_->setPane(pane_.get());
    duel_ = std::make_unique<Duel>(DuelServices{s_.my, s_.cat, s_.sound, pane_.get(), view_.get(),
                                                s_.random, s_.host});

    pane_->setWaitFlag(wait_flag::kIdle);
    control(Control::INPUT_box)->move(172, 0);
    control(Control::waza_box)->move(340, 0);
    control(Control::enemy_box)->move(172, 0);
    control(Control::my_box)->move(0, 0);
    control(Control::number_box)->move(8, 104);
    control(Control::end_box)->move(104, 96);
    setFixedSize(kClientW, kClientH);

    view_->keepOnTop({Control::pass_l, Control::pass_b, Control::click_l});
    // Every press anywhere in the window passes through eventFilter first.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);

    timer1_.setInterval(50);
    connect(&timer1_, &QTimer::timeout, this, [this] {
        refreshStatusDisplay(*duel_);
        updateAccessibleNames();
    });
}

void DuelWindow::applyInitialStates() {
    for (int i = 0; i < kControlCount; ++i) {
        const auto c = static_cast<Control>(i);
        QWidget* w = control(c);
        if (!w) continue;
        const InitialControlState& start = initialState(c);
        // The window itself is shown by the start of a duel.
        if (!start.visible && w != this) w->hide();
        if (!start.text.empty()) view_->setText(c, std::string(start.text));
        if (start.readOnly) view_->setReadOnly(c, true);
        view_->setValue(c, start.value);
    }
}

void DuelWindow::buildUnitBox(bool own) {
    auto* box = make<QGroupBox>(own ? Control::my_box : Control::enemy_box, this);
    box->setGeometry(own ? 0 : 172, 0, own ? 169 : 165, 285);
    box->setFont(duelFont(12));
    const int side = own ? 0 : 1;
    for (int k : unitsOf(own ? Side::Own : Side::Opponent)) {
        const int top = kUnitTops[positionOf(k) - 1];
        auto* pic = make<QLabel>(unitPictureControl(k), box);
        pic->setGeometry(8, top, 64, 64);
        pic->setScaledContents(true);
        pic->setFrameShape(QFrame::Box);
        setColour(pic, QPalette::WindowText, QColor(0xD0, 0xD0, 0xD0));
        pic->setCursor(Qt::PointingHandCursor);
        // Opaque, so the blinking marker over it repaints the picture alone
        // and not the whole box beneath.
        pic->setAutoFillBackground(true);
        pic->setAccessibleName(QString::fromStdString(unitLabel(k)));
        auto* l = make<QLabel>(unitStatusControl(k), box);
        l->setGeometry(76, top, own ? 90 : 86, 65);
        l->setFont(duelFont(11));
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    auto* flashRect = make<QWidget>(own ? Control::red_l : Control::red_l2, box);
    flashRect->setGeometry(8, kUnitTops[0], 64, 64);
    flashRect->setAutoFillBackground(true);
    flashRect->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* frame = make<QFrame>(own ? Control::squea_l : Control::squea_l2, box);
    frame->setGeometry(8, kUnitTops[0], 64, 64);
    frame->setFrameShape(QFrame::Box);
    frame->setLineWidth(3);
    setColour(frame, QPalette::WindowText, QColor(255, 0, 0));
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* mark = make<QLabel>(own ? Control::mark_l : Control::mark_l2, box);
    mark->setGeometry(32, 24, 20, 20);
    mark->setFont(duelFont(16, true, false));
    setColour(mark, QPalette::WindowText, QColor(255, 0, 0));
    mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    const Control icons[2][2] = {{Control::icon_l1, Control::icon_l2},
                                 {Control::icon_l3, Control::icon_l4}};
    for (int s = 0; s < 2; ++s) {
        auto* icon = make<QLabel>(icons[side][s], box);
        icon->setGeometry(8, 228 + 18 * s, own ? 153 : 149, 17);
        icon->setFont(duelFont(11));
        icon->setFrameShape(QFrame::StyledPanel);
        icon->setAccessibleDescription(QStringLiteral("アイコン%1").arg(s + 1));
    }
    auto* turn = make<QLabel>(own ? Control::side_l : Control::side_l2, box);
    turn->setGeometry(8, 265, own ? 153 : 149, 17);
    turn->setAlignment(Qt::AlignCenter);
    setColour(turn, QPalette::WindowText, own ? QColor(0x20, 0x60, 0xC0) : QColor(0xC0, 0x30, 0x30));
}

void DuelWindow::makeHint(QWidget* box, Control hint, QRect hintRect, Qt::Alignment vertical, Control arrow,
                          QRect arrowRect, int arrowSize) {
    // The player's next step in blue, with an arrow pointing at where to do it.
    const QColor blue(0x30, 0x70, 0xB0);
    auto* text = make<QLabel>(hint, box);
    text->setGeometry(hintRect);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | vertical);
    setColour(text, QPalette::WindowText, blue);
    auto* pointer = make<QLabel>(arrow, box);
    pointer->setGeometry(arrowRect);
    pointer->setFont(duelFont(arrowSize, true, false));
    setColour(pointer, QPalette::WindowText, blue);
}

SelectAllLineEdit* DuelWindow::makeField(QWidget* box, Control caption, int captionWidth, Control field,
                                         QRect fieldRect, const char* accessibleName) {
    // A number to copy or type, with its caption just above it.
    make<QLabel>(caption, box)->setGeometry(fieldRect.x(), fieldRect.y() - 16, captionWidth, 16);
    auto* edit = make<SelectAllLineEdit>(field, box);
    edit->setGeometry(fieldRect);
    edit->setAccessibleName(QString::fromUtf8(accessibleName));
    return edit;
}

void DuelWindow::buildInputBox() {
    auto* box = make<QGroupBox>(Control::INPUT_box, this);
    box->setGeometry(172, 0, 337, 285);
    box->setAutoFillBackground(true);

    makeHint(box, Control::hint_l, QRect(8, 20, 300, 38), Qt::AlignTop, Control::hint_l2, QRect(308, 40, 22, 34), 20);

    auto* own = makeField(box, Control::num_l22, 200, Control::num_l2, QRect(8, 74, 270, 22), "あなたの戦士No.");
    new FollowVisibility(own, makeCopyButton(own, box, "num_copy_b", 282, 74, 46, 22));

    auto* numbers = make<QGroupBox>(Control::number_box, box);
    numbers->setGeometry(8, 104, 321, 86);
    const Control spins[] = {Control::num1, Control::num2, Control::num3, Control::num4, Control::num5};
    const char* const captions[] = {"カード1", "カード2", "カード3", "アイコン1", "アイコン2"};
    const int lefts[] = {8, 66, 124, 188, 252};
    for (int i = 0; i < 5; ++i) {
        auto* caption = new QLabel(QString::fromUtf8(captions[i]), numbers);
        caption->setGeometry(lefts[i], 16, 62, 16);
        caption->setFont(duelFont(11));
        auto* spin = make<QSpinBox>(spins[i], numbers);
        spin->setGeometry(lefts[i], 32, i < 3 ? 54 : 60, 22);
        spin->setRange(numberFieldRange(spins[i]).min, numberFieldRange(spins[i]).max);
        spin->setFont(duelFont(12, true, false));
        spin->setAccessibleName(QStringLiteral("相手の") + QString::fromUtf8(captions[i]));
        // num1Change, num2Change (num2, num4), num3Change (num3, num5): a key
        // click for every change the player makes.
        connect(spin, &QSpinBox::valueChanged, this, [this] { numberFieldEdited(*duel_); });
    }
    auto* order = new QLabel(QStringLiteral("相手の戦士No.の順に入力"), numbers);
    order->setGeometry(8, 60, 200, 18);
    order->setFont(duelFont(11));
    setColour(order, QPalette::WindowText, QColor(0xA0, 0xA0, 0xA0));
    auto* done = make<QPushButton>(Control::Button1, numbers);
    done->setGeometry(216, 58, 97, 24);
    connect(done, &QPushButton::clicked, this, [this] { pressed(Control::Button1); });

    auto* ownId = makeField(box, Control::kensyou_ll, 100, Control::kensyou_l, QRect(8, 210, 170, 22), "検証ＩＤ");
    new FollowVisibility(ownId, makeCopyButton(ownId, box, "kensyou_copy_b", 182, 210, 44, 22));
    auto* tell = make<QLabel>(Control::kensyou_lll, box);
    tell->setGeometry(230, 196, 100, 36);
    tell->setWordWrap(true);
    tell->setFont(duelFont(11));
    setColour(tell, QPalette::WindowText, QColor(0x30, 0x70, 0xB0));

    auto* theirId = makeField(box, Control::aite_l, 100, Control::kensyou_l2, QRect(8, 252, 170, 22), "相手ＩＤ");
    auto* ask = make<QLabel>(Control::kensyou_lll2, box);
    ask->setGeometry(182, 244, 100, 36);
    ask->setWordWrap(true);
    ask->setFont(duelFont(11));
    setColour(ask, QPalette::WindowText, QColor(0x30, 0x70, 0xB0));
    auto* ok = make<QPushButton>(Control::input_b, box);
    ok->setGeometry(284, 250, 46, 26);
    connect(ok, &QPushButton::clicked, this, [this] { pressed(Control::input_b); });
    connect(theirId, &QLineEdit::returnPressed, this, [this, theirId] { pressOnEnter(Control::kensyou_l2, theirId->isReadOnly()); });
}

void DuelWindow::buildWazaBox() {
    auto* box = make<QGroupBox>(Control::waza_box, this);
    box->setGeometry(340, 0, 169, 285);

    const Control hints[] = {Control::bn_l, Control::bn_l3};
    const Control arrows[] = {Control::bn_l2, Control::bn_l4};
    for (int i = 0; i < 2; ++i) {
        makeHint(box, hints[i], QRect(6, 130, 157, 44), Qt::AlignBottom, arrows[i], QRect(140, 172, 22, 22), 18);
    }
    auto* field = makeField(box, Control::battle_num_l2, 130, Control::battle_num_l, QRect(6, 212, 115, 22), "BATTLE NUMBER");
    // The widest number of a duel fits with room on both sides, whatever
    // face stands in; the copy button goes beside it while there is room,
    // else to the right of the caption above it.
    field->setTextMargins(3, 0, 3, 0);
    QStringList widest;
    for (char d = '0'; d <= '9'; ++d) {
        widest << QStringLiteral("ターン%1／ＢＮ：%2").arg(QChar(d)).arg(QString(5, QChar(d)));
    }
    constexpr int kRight = 163, kCopyW = 42;
    const int fieldW = std::max(field->width(), lineEditWidthFor(*field, widest));
    auto* copy = makeCopyButton(field, box, "bn_copy_b", 0, 0, kCopyW, 22);
    if (6 + fieldW + 2 + kCopyW <= kRight) {
        field->resize(fieldW, field->height());
        copy->move(6 + fieldW + 2, 212);
    } else {
        control(Control::battle_num_l2)->resize(kRight - kCopyW - 8, 16);
        field->resize(kRight - 6, field->height());
        copy->setGeometry(kRight - kCopyW, 194, kCopyW, 17);
    }
    view_->bind(Control::bn_copy_b, copy);
    auto* battle = make<QPushButton>(Control::ba_b, box);
    battle->setGeometry(6, 240, 157, 28);
    connect(battle, &QPushButton::clicked, this, [this] { pressed(Control::ba_b); });
    connect(field, &QLineEdit::returnPressed, this, [this, field] { pressOnEnter(Control::battle_num_l, field->isReadOnly()); });

    auto* select = make<QGroupBox>(Control::waza_box2, box);
    select->setGeometry(4, 14, 161, 180);
    select->setAutoFillBackground(true);  // covers the hints of the other turn
    for (const SkillButton& b : skillButtons()) {
        auto* button = make<QPushButton>(b.button, select);
        button->setFont(duelFont(11));
        button->setToolTip(QStringLiteral("技 %1").arg(b.skill));
        const Control c = b.button;
        connect(button, &QPushButton::clicked, this, [this, c] { pressed(c); });
    }

    // The pass stands where BATTLE PHASE will: on its own in the local
    // turn, over the BATTLE box once a target is chosen.
    auto* passHint = make<QLabel>(Control::pass_l, this);
    passHint->setGeometry(346, 198, 157, 36);
    passHint->setWordWrap(true);
    passHint->setFont(duelFont(11));
    auto* pass = make<QPushButton>(Control::pass_b, this);
    pass->setGeometry(346, 240, 157, 28);
    connect(pass, &QPushButton::clicked, this, [this] { pressed(Control::pass_b); });
}

void DuelWindow::layoutSkillButtons() {
    for (const ButtonPlace& p : skillButtonPlaces(*view_)) control(p.button)->setGeometry(p.x, p.y, p.w, p.h);
}

void DuelWindow::pressOnEnter(Control field, bool readOnly) {
    const Control button = enterPresses(*view_, field, readOnly);
    if (button != Control::Count && control(button)->isVisible()) static_cast<QPushButton*>(control(button))->click();
}

void DuelWindow::buildEndBox() {
    auto* box = make<QGroupBox>(Control::end_box, this);
    box->setGeometry(104, 96, 236, 176);
    box->setAutoFillBackground(true);
    auto* picture = make<QLabel>(Control::end_cg, box);
    picture->setGeometry(10, 22, 64, 64);
    picture->setScaledContents(true);
    picture->setAccessibleName(QStringLiteral("手に入れたカード"));
    auto* info = make<QLabel>(Control::end_l, box);
    info->setGeometry(82, 22, 146, 48);
    info->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* isNew = make<QLabel>(Control::new_l, box);
    isNew->setGeometry(82, 70, 146, 16);
    setColour(isNew, QPalette::WindowText, QColor(255, 0, 0));
    auto* got = make<QLabel>(Control::end_l2, box);
    got->setGeometry(10, 92, 218, 40);
    got->setWordWrap(true);
    got->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* ok = make<QPushButton>(Control::end_b, box);
    ok->setGeometry(146, 140, 80, 26);
    connect(ok, &QPushButton::clicked, this, [this] { pressed(Control::end_b); });
}

void DuelWindow::buildOptionBox() {
    auto* box = make<QGroupBox>(Control::GroupBox1, this);
    box->setGeometry(340, 288, 169, 112);
    auto* turn = make<QLabel>(Control::turn_l, box);
    turn->setGeometry(8, 20, 153, 15);
    nameAfterScreenWhenEmpty(turn);
    auto* title = make<QLabel>(Control::music_l2, box);
    nameAfterScreenWhenEmpty(title);
    title->setGeometry(8, 35, 153, 15);
    title->setFont(duelFont(11));
    auto* music = make<QPushButton>(Control::music_l, box);
    music->setGeometry(8, 52, 76, 24);
    music->setFont(duelFont(11));
    connect(music, &QPushButton::clicked, this, [this] { pressed(Control::music_l); });
    auto* spectators = make<QPushButton>(Control::Button2, box);
    spectators->setGeometry(86, 52, 76, 24);
    spectators->setFont(duelFont(11));
    connect(spectators, &QPushButton::clicked, this, [this] { pressed(Control::Button2); });
    auto* chat = make<QPushButton>(Control::Button3, box);
    chat->setGeometry(8, 80, 153, 24);
    chat->setFont(duelFont(11));
    connect(chat, &QPushButton::clicked, this, [this] { pressed(Control::Button3); });

    // Never shown: a test of the sparkle and a reset of the expected ID.
    auto* b4 = make<QPushButton>(Control::Button4, this);
    auto* b5 = make<QPushButton>(Control::Button5, this);
    for (QPushButton* b : {b4, b5}) {
        b->setGeometry(420, 380, 75, 25);
        b->setEnabled(false);
    }
    connect(b4, &QPushButton::clicked, this, [this] { pressed(Control::Button4); });
    connect(b5, &QPushButton::clicked, this, [this] { pressed(Control::Button5); });
}

void DuelWindow::pressed(Control c) {
    std::string address;
    buttonPressed(*duel_, c, s_.chatAddress, &address);
    if (address.empty()) return;
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return;
    if (s_.openUrl) {
        s_.openUrl(url);
    } else {
        QDesktopServices::openUrl(url);
    }
}

void DuelWindow::buildPane() {
    auto* text = make<MessageLabel>(Control::moji_l, this);
    text->setGeometry(8, 292, 325, 105);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setFont(duelFont(13));
    setColour(text, QPalette::WindowText, duelTextColour());
    text->setAccessibleName(QStringLiteral("メッセージ"));
    auto* mode = make<QLabel>(Control::battle_l, this);
    mode->setGeometry(133, 384, 200, 17);
    mode->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setColour(mode, QPalette::WindowText, QColor(0xC0, 0x30, 0x30));
    auto* marker = make<WaitMarker>(Control::click_l, this);
    marker->setAccessibleName(QStringLiteral("クリック待ち"));
    marker->setAccessibleDescription(QStringLiteral("メッセージ欄をクリックすると次へ進みます"));
}

void DuelWindow::buildSpectatorArea() {
    const Control fields[] = {Control::jyoukyou1, Control::jyoukyou2};
    const char* const names[] = {"あなた", "相手"};
    for (int i = 0; i < 2; ++i) {
        auto* name = new QLabel(QString::fromUtf8(names[i]), this);
        name->setGeometry(8, 408 + 20 * i, 44, 17);
        auto* field = make<SelectAllLineEdit>(fields[i], this);
        field->setGeometry(52, 408 + 20 * i, 453, 17);
        field->setFont(duelFont(11, false, false));
        field->setAccessibleName(QString::fromUtf8(names[i]));
    }
    auto* hint = new QLabel(QStringLiteral("▲観戦者がいる場合などに、デュエルの状況を伝えたい場合にコピー＆ペーストしてご利用下さい"), this);
    hint->setGeometry(8, 448, 497, 16);
    hint->setFont(duelFont(11));
}

void DuelWindow::buildHiddenImages() {
    const Control images[] = {Control::pic1, Control::pic2, Control::pic3, Control::pic4,
                              Control::pic5, Control::pic6, Control::pic7};
    for (int i = 0; i < 7; ++i) {
        auto* image = make<QLabel>(images[i], this);
        image->setGeometry(0, 0, 64, 64);
        view_->setPicture(images[i], "cg/pic" + std::to_string(i + 1) + ".bmp");
    }
}

void DuelWindow::updateAccessibleNames() {
    for (int k : kAllUnits) {
        // Runs with the 50-ms refresh: build a name only when the unit's changed.
        const std::string& unit = duel_->unit(k).name;
        std::string& named = accessibleUnitNames_[static_cast<std::size_t>(k - 1)];
        QWidget* w = control(unitPictureControl(k));
        if (named == unit && !w->accessibleName().isEmpty()) continue;
        named = unit;
        QString name = QString::fromStdString(unitLabel(k));
        if (!unit.empty()) name += QStringLiteral("：") + QString::fromStdString(unit);
        if (w->accessibleName() != name) w->setAccessibleName(name);
    }
}

void DuelWindow::startDuelSetup() {
    // The first duel opens centred on the screen, as the main window does;
    // later ones where the player left the window.
    if (!placed_) {
        placed_ = true;
        if (QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
    show();
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        raise();
        activateWindow();
    }
    BeginDuelSetup(*duel_);
}

void DuelWindow::moji_lMouseDown() {
    messageAreaPressed(*duel_, *pane_, static_cast<int>(QRandomGenerator::global()->bounded(2)));
    pane_->endWaits();
}

void DuelWindow::mousePressEvent(QMouseEvent* e) {
    windowPressed(*duel_);
    moji_lMouseDown();
    e->accept();
}

bool DuelWindow::pasteWarriorNumber() {
    return kolmar::pasteWarriorNumber(*duel_, QGuiApplication::clipboard()->text().toStdString());
}

bool DuelWindow::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        // A whole warrior number pasted into any of the five fields fills all five.
        if (key->matches(QKeySequence::Paste) && qobject_cast<QSpinBox*>(watched) &&
            pasteWarriorNumber())
            return true;
        // Enter in a number field completes the entry.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && qobject_cast<QSpinBox*>(watched)) {
            const Control done = enterPresses(*view_, Control::num1, false);
            if (done == Control::Count || !control(done)->isVisible()) return false;
            static_cast<QPushButton*>(control(done))->click();
            return true;
        }
        return false;
    }
    if (e->type() != QEvent::MouseButtonPress) return QWidget::eventFilter(watched, e);
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->window() != this) return false;
    windowPressed(*duel_);
    for (int k : kAllUnits) {
        if (w != control(unitPictureControl(k))) continue;
        unitPicturePressed(*duel_, k);
        return true;
    }
    // Labels and boxes: the click that moves the story on.
    if (qobject_cast<QLabel*>(w) || qobject_cast<QGroupBox*>(w)) {
        moji_lMouseDown();
        return true;
    }
    return false;
}

void DuelWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    refreshStatusDisplay(*duel_);
    timer1_.start();
}

void DuelWindow::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    // Nothing to refresh on a hidden window.
    timer1_.stop();
}

void DuelWindow::closeEvent(QCloseEvent* e) {
    if (closing_ || pane_->closed()) {
        e->accept();
        return;
    }
    closing_ = true;
    FormClose(*duel_);
    // Every reveal and wait of a sequence still running returns at once.
    if (pane_->closed()) pane_->close();
    closing_ = false;
    e->accept();
}

void DuelWindow::runAnimation(Animation a, const QPixmap& picture) {
    BattleAnimation::Options o;
    o.kind = a;
    o.picture = picture;
    o.opponent = duel_->st.phase == phase::kOpponentTurn;
    o.cancelled = [this] { return pane_->closed(); };
    o.onStep = onAnimationStep;
    BattleAnimation::play(this, std::move(o));
}

}  // namespace kolmar
