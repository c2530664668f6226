#include "duel/ui/qt_duel_view.h"

#include "duel/battle/skill_table.h"
#include "duel/present/duel_layout.h"
#include "duel/present/window_input.h"
#include "duel/ui/qt_message_pane.h"
#include "duel/ui/qt_style.h"
#include "widgets/ui_style.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>

namespace kolmar {

QColor flashColour(FlashColour c) { return QColor::fromRgb(flashRgb(c)); }

QtDuelView::QtDuelView(QWidget* window, std::filesystem::path root, DuelHost& host, Hooks hooks)
    : window_(window), root_(std::move(root)), host_(host), hooks_(std::move(hooks)) {}

void QtDuelView::bind(Control c, QWidget* w) { widgets_[static_cast<std::size_t>(c)] = w; }

void QtDuelView::setVisible(Control c, bool visible) {
    QWidget* w = widget(c);
    if (!w || w->isHidden() == !visible) return;
    w->setVisible(visible);
    if (visible) {
        w->raise();
        for (Control top : onTop_) {
            QWidget* t = widget(top);
            if (t && t != w && t->parentWidget() == w->parentWidget() && !t->isHidden()) t->raise();
        }
    }
    if (hooks_.skillButtonsChanged && (skillButtonFor(c) || c == Control::waza_box2))
        hooks_.skillButtonsChanged();
}

bool QtDuelView::isVisible(Control c) const {
    const QWidget* w = widget(c);
    return w && !w->isHidden();
}

void QtDuelView::setText(Control c, const std::string& text) {
    QWidget* w = widget(c);
    if (!w) return;
    if (auto* l = qobject_cast<QLabel*>(w)) {
        // Nothing to convert when this view gave the same text last and the
        // label still shows it (nothing else has written to it since).
        LabelText& last = labelTexts_[static_cast<std::size_t>(c)];
        if (last.given == text && l->text() == last.shown) return;
        last.given = text;
        last.shown = captionText(text);
        if (l->text() != last.shown) l->setText(last.shown);
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        const QString q = QString::fromStdString(text);
        if (e->text() != q) e->setText(q);
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        b->setText(QString::fromStdString(text));
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
        g->setTitle(QString::fromStdString(text));
    } else if (w == window_) {
        window_->setWindowTitle(QString::fromStdString(text));
    }
}

std::string QtDuelView::text(Control c) const {
    const QWidget* w = widget(c);
    if (!w) return std::string();
    if (auto* l = qobject_cast<const QLabel*>(w)) return fromLabelText(l->text());
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text().toStdString();
    if (auto* s = qobject_cast<const QSpinBox*>(w)) return std::to_string(s->value());
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text().toStdString();
    if (auto* g = qobject_cast<const QGroupBox*>(w)) return g->title().toStdString();
    if (w == window_) return window_->windowTitle().toStdString();
    return std::string();
}

void QtDuelView::setReadOnly(Control c, bool readOnly) {
    if (auto* e = qobject_cast<QLineEdit*>(widget(c))) e->setReadOnly(readOnly);
}

void QtDuelView::setFocus(Control c) {
    QWidget* w = widget(c);
    if (!w) return;
    w->setFocus(Qt::OtherFocusReason);
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
}

void QtDuelView::setValue(Control c, int value) {
    if (auto* s = qobject_cast<QSpinBox*>(widget(c))) {
        // A value set by the program is no keystroke of the player's.
        QSignalBlocker quiet(s);
        s->setValue(value);
    }
}

int QtDuelView::value(Control c) const {
    if (auto* s = qobject_cast<const QSpinBox*>(widget(c))) return s->value();
    return 0;
}

QPixmap QtDuelView::loadPicture(const std::string& file) {
    auto it = pixmapCache_.find(file);
    if (it != pixmapCache_.end()) return it->second;
    QPixmap p(QString::fromStdString((root_ / file).string()));
    pixmapCache_.emplace(file, p);
    return p;
}

void QtDuelView::setPicture(Control c, const std::string& file) {
    auto* l = qobject_cast<QLabel*>(widget(c));
    if (!l) return;
    pictures_[static_cast<std::size_t>(c)] = file;
    if (file.empty()) {
        l->clear();
    } else {
        l->setPixmap(loadPicture(file));
    }
}

void QtDuelView::copyPicture(Control to, Control from) {
    auto* dst = qobject_cast<QLabel*>(widget(to));
    auto* src = qobject_cast<QLabel*>(widget(from));
    if (!dst || !src) return;
    pictures_[static_cast<std::size_t>(to)] = pictures_[static_cast<std::size_t>(from)];
    dst->setPixmap(src->pixmap());
}

std::string QtDuelView::pictureOf(Control c) const { return pictures_[static_cast<std::size_t>(c)]; }

void QtDuelView::move(Control c, int left, int top) {
    if (QWidget* w = widget(c)) w->move(left, top);
}

void QtDuelView::pause(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

void QtDuelView::flash(int unit, FlashColour colour) {
    if (unit < 1 || unit > 6 || (pane_ && pane_->closed())) return;
    QWidget* own = widget(Control::red_l);
    QWidget* opp = widget(Control::red_l2);
    if (!own || !opp) return;
    for (QWidget* r : {own, opp}) {
        QPalette pal = r->palette();
        pal.setColor(QPalette::Window, flashColour(colour));
        r->setPalette(pal);
    }
    const duel_layout::FlashPlace place = duel_layout::flashPlace(unit);
    QWidget* rect = widget(place.rect);
    QWidget* other = widget(place.other);
    rect->move(place.x, place.y);
    other->hide();
    rect->raise();
    for (int i = 0; i < kFlashBlinks && !(pane_ && pane_->closed()); ++i) {
        rect->show();
        rect->parentWidget()->repaint();
        pause(kFlashMs);
        rect->hide();
        rect->parentWidget()->repaint();
        pause(kFlashMs);
    }
}

void QtDuelView::setWindowHeight(int height) {
    window_->setFixedHeight(height - duel_layout::table().frameHeight);
}

int QtDuelView::windowHeight() const { return window_->height() + duel_layout::table().frameHeight; }

void QtDuelView::repaint() { window_->repaint(); }

void QtDuelView::playAnimation(Animation a, const std::string& picture) {
    if (!hooks_.animation || (pane_ && pane_->closed())) return;
    hooks_.animation(a, picture.empty() ? QPixmap() : loadPicture(picture));
}

QWidget* QtDuelView::boxOwner() const {
    return window_->isVisible() || !hooks_.home ? window_ : hooks_.home;
}

bool QtDuelView::askYesNo(const std::string& text) {
    if (hooks_.yesNo) return hooks_.yesNo(text);
    QMessageBox box(QMessageBox::Question, QStringLiteral("確認"), captionText(text),
                    QMessageBox::Yes | QMessageBox::No, boxOwner());
    box.button(QMessageBox::Yes)->setText(QStringLiteral("はい(&Y)"));
    box.button(QMessageBox::No)->setText(QStringLiteral("いいえ(&N)"));
    box.setTextFormat(Qt::PlainText);
    return box.exec() == QMessageBox::Yes;
}

void QtDuelView::notice(const std::string& text) {
    if (hooks_.notice) {
        hooks_.notice(text);
        return;
    }
    QWidget* owner = boxOwner();
    QMessageBox box(QMessageBox::Information, owner->windowTitle(), captionText(text), QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);  // card names and addresses are the data's, not markup
    box.exec();
}

void QtDuelView::noticeToPost(const std::string& text, const std::string& line) {
    if (hooks_.noticeToPost) {
        hooks_.noticeToPost(text, line);
        return;
    }
    if (hooks_.notice) {
        hooks_.notice(text + "\n" + line);
        return;
    }
    QWidget* owner = boxOwner();
    QMessageBox box(QMessageBox::Information, owner->windowTitle(), captionText(text + "\n" + line), QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    // The line is to go into the chat as it stands.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QPushButton* copy = box.addButton(QString::fromUtf8(kCopyLineCaption), QMessageBox::AcceptRole);
    box.setDefaultButton(copy);
    box.exec();
    if (box.clickedButton() == copy) QGuiApplication::clipboard()->setText(QString::fromStdString(line));
}

void QtDuelView::closeToMain() { host_.returnToMain(); }

}  // namespace kolmar
