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
#include "widgets/ui_style.h"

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
#include <QScreen>
#include <QSpinBox>

#include <vector>

namespace kolmar {
namespace {

using duel_layout::Kind;
using duel_layout::Row;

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

void setColour(QWidget* w, QPalette::ColorRole role, std::uint32_t rgb) {
    const QColor c = QColor::fromRgb(rgb);
    if (w->palette().color(role) == c) return;  // as its box has it
    QPalette pal = w->palette();
    pal.setColor(role, c);
    w->setPalette(pal);
}

Qt::Alignment alignmentOf(const Row& r) {
    const Qt::Alignment h = r.halign == duel_layout::HAlign::Centre  ? Qt::AlignHCenter
                            : r.halign == duel_layout::HAlign::Right ? Qt::AlignRight
                                                                     : Qt::AlignLeft;
    const Qt::Alignment v = r.valign == duel_layout::VAlign::Top      ? Qt::AlignTop
                            : r.valign == duel_layout::VAlign::Bottom ? Qt::AlignBottom
                                                                      : Qt::AlignVCenter;
    return h | v;
}

QString qtext(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

DuelWindow::DuelWindow(const DuelWindowServices& s, QWidget* parent) : QWidget(parent), s_(s) {
    installAccessibility();
    QtDuelView::Hooks hooks;
    hooks.yesNo = s_.yesNo;
    hooks.notice = s_.notice;
    hooks.noticeToPost = s_.noticeToPost;
    hooks.home = s_.home;
    hooks.skillButtonsChanged = [this] { layoutSkillButtons(); };
    hooks.animation = [this](Animation a, const QPixmap& picture) { runAnimation(a, picture); };
    view_ = std::make_unique<QtDuelView>(this, s_.root, *s_.host, std::move(hooks));
    buildWindow();
}

DuelWindow::~DuelWindow() = default;

void DuelWindow::buildWindow() {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    const duel_layout::Table& table = duel_layout::table();
    std::vector<Control> onTop;
    for (const Row& r : table.rows) {
        build(r);
        if (r.onTop) onTop.push_back(r.id);
    }
    setFixedSize(table.client.w, table.client.h);
    view_->keepOnTop(std::move(onTop));

    pane_ = std::make_unique<QtMessagePane>(static_cast<QLabel*>(control(Control::moji_l)),
                                            static_cast<WaitMarker*>(control(Control::click_l)));
    view_->setPane(pane_.get());
    duel_ = std::make_unique<Duel>(DuelServices{s_.my, s_.cat, s_.sound, pane_.get(), view_.get(),
                                                s_.random, s_.host});
    pane_->setWaitFlag(wait_flag::kIdle);

    // Every press anywhere in the window passes through eventFilter first.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);

    timer1_.setInterval(50);
    connect(&timer1_, &QTimer::timeout, this, [this] {
        refreshStatusDisplay(*duel_);
        updateAccessibleNames();
    });
}

QWidget* DuelWindow::build(const Row& r) {
    QWidget* parent = r.kind == Kind::Window ? nullptr : control(r.parent);
    QWidget* w = nullptr;
    switch (r.kind) {
    case Kind::Window: w = this; break;
    case Kind::Box: w = new QGroupBox(parent); break;
    case Kind::Label:
    case Kind::Message: {
        QLabel* l = r.kind == Kind::Message ? new MessageLabel(parent) : new QLabel(parent);
        l->setWordWrap(r.wrap);
        l->setAlignment(alignmentOf(r));
        if (r.border == duel_layout::Border::Panel) l->setFrameShape(QFrame::StyledPanel);
        if (r.namedAfterBox) nameAfterScreenWhenEmpty(l);
        w = l;
        break;
    }
    case Kind::Picture: {
        QLabel* l = r.unit ? new UnitPicture(parent) : new QLabel(parent);
        l->setScaledContents(true);
        if (r.border == duel_layout::Border::Line) {
            l->setFrameShape(QFrame::Box);
            setColour(l, QPalette::WindowText, r.lineColour);
        }
        w = l;
        break;
    }
    case Kind::Flash: w = new QWidget(parent); break;
    case Kind::Frame: {
        auto* f = new QFrame(parent);
        f->setFrameShape(QFrame::Box);
        f->setLineWidth(r.lineWidth);
        setColour(f, QPalette::WindowText, r.lineColour);
        w = f;
        break;
    }
    case Kind::Marker: w = new WaitMarker(parent); break;
    case Kind::Button: {
        auto* b = new QPushButton(parent);
        connect(b, &QPushButton::clicked, this, [this, c = r.id] { pressed(c); });
        w = b;
        break;
    }
    case Kind::CopyButton: {
        auto* field = qobject_cast<QLineEdit*>(control(r.target));
        w = makeCopyButton(field, parent, r.name.c_str(), r.rect.x, r.rect.y, r.rect.w, r.rect.h);
        if (r.follows) new FollowVisibility(field, w);
        break;
    }
    case Kind::Field: {
        auto* e = new SelectAllLineEdit(parent);
        e->setTextMargins(r.textMargin, 0, r.textMargin, 0);
        if (r.enter != Control::Count)
            connect(e, &QLineEdit::returnPressed, this, [this, e, c = r.id] { pressOnEnter(c, e->isReadOnly()); });
        w = e;
        break;
    }
    case Kind::Number: {
        auto* spin = new QSpinBox(parent);
        spin->setRange(r.min, r.max);
        // num1Change, num2Change (num2, num4), num3Change (num3, num5): a key
        // click for every change the player makes.
        connect(spin, &QSpinBox::valueChanged, this, [this] { numberFieldEdited(*duel_); });
        w = spin;
        break;
    }
    }
    w->setObjectName(qtext(r.name));
    if (w != this) w->setGeometry(r.rect.x, r.rect.y, r.rect.w, r.rect.h);
    if (const QFont f = duelFont(r.font.px, r.font.bold, r.font.italic); w->font() != f) w->setFont(f);
    if (r.kind != Kind::Picture && r.kind != Kind::Frame) setColour(w, QPalette::WindowText, r.colour);
    if (r.paper) {
        w->setAutoFillBackground(true);
        setColour(w, QPalette::Window, r.paper);
    }
    if (r.passThrough) w->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (r.disabled) w->setEnabled(false);
    if (!r.accessibleName.empty()) w->setAccessibleName(qtext(r.accessibleName));
    if (!r.description.empty()) w->setAccessibleDescription(qtext(r.description));
    if (!r.tip.empty() && r.kind != Kind::CopyButton) w->setToolTip(qtext(r.tip));
    if (r.id == Control::Count) {
        // A fixed text.
        if (auto* l = qobject_cast<QLabel*>(w)) l->setText(captionText(r.text));
    } else {
        view_->bind(r.id, w);
        if (!r.text.empty() && r.kind != Kind::CopyButton) view_->setText(r.id, r.text);
        if (r.readOnly) view_->setReadOnly(r.id, true);
        view_->setValue(r.id, r.value);
        if (!r.picture.empty()) view_->setPicture(r.id, r.picture);
    }
    // The window itself is shown by the start of a duel.
    if (r.hidden && w != this) w->hide();
    return w;
}

void DuelWindow::layoutSkillButtons() {
    for (const ButtonPlace& p : skillButtonPlaces(*view_)) control(p.button)->setGeometry(p.x, p.y, p.w, p.h);
}

void DuelWindow::pressOnEnter(Control field, bool readOnly) {
    const Control button = enterPresses(*view_, field, readOnly);
    if (button != Control::Count && control(button)->isVisible()) static_cast<QPushButton*>(control(button))->click();
}

void DuelWindow::pressed(Control c) {
    const Pressed p = controlPressed(*duel_, *pane_, c, {s_.chatAddress, {}});
    if (p.story) pane_->endWaits();
    if (p.address.empty()) return;
    const QUrl url(QString::fromStdString(p.address), QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return;
    if (s_.openUrl) {
        s_.openUrl(url);
    } else {
        QDesktopServices::openUrl(url);
    }
}

Control DuelWindow::controlOf(const QWidget* w) const {
    for (int i = 0; i < kControlCount; ++i) {
        if (control(static_cast<Control>(i)) == w) return static_cast<Control>(i);
    }
    return Control::Form2;
}

void DuelWindow::updateAccessibleNames() {
    for (int k : kAllUnits) {
        // Runs with the 50-ms refresh: build a name only when the unit's changed.
        const std::string& unit = duel_->unit(k).name;
        std::string& named = accessibleUnitNames_[static_cast<std::size_t>(k - 1)];
        QWidget* w = control(unitPictureControl(k));
        if (named == unit && !w->accessibleName().isEmpty()) continue;
        named = unit;
        const QString name = QString::fromStdString(unitPictureName(*duel_, k));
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

void DuelWindow::mousePressEvent(QMouseEvent* e) {
    pressed(Control::Form2);
    e->accept();
}

bool DuelWindow::pasteWarriorNumber() {
    return kolmar::pasteWarriorNumber(*duel_, QGuiApplication::clipboard()->text().toStdString());
}

bool DuelWindow::unitPictureKey(Control picture, const QKeyEvent& key) {
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter || key.key() == Qt::Key_Space) {
        pressed(picture);
        return true;
    }
    const duel_layout::Arrows& a = duel_layout::row(picture).arrows;
    Control to = Control::Count;
    switch (key.key()) {
    case Qt::Key_Up: to = a.up; break;
    case Qt::Key_Down: to = a.down; break;
    case Qt::Key_Left: to = a.left; break;
    case Qt::Key_Right: to = a.right; break;
    default: return false;
    }
    if (to != Control::Count && control(to)->isVisible()) {
        // Shown as Tab shows it.
        setAttribute(Qt::WA_KeyboardFocusChange);
        control(to)->setFocus(Qt::TabFocusReason);
    }
    return true;
}

bool DuelWindow::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (dynamic_cast<UnitPicture*>(watched)) return unitPictureKey(controlOf(static_cast<QWidget*>(watched)), *key);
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
    // Labels, pictures and boxes are pressed here; a button when it is
    // clicked, a field as it takes the focus.
    if (qobject_cast<QLabel*>(w) || qobject_cast<QGroupBox*>(w)) {
        pressed(controlOf(w));
        return true;
    }
    windowPressed(*duel_);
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
