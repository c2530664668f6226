#include "duel/ui/qt_message_pane.h"

#include "duel/present/message_reveal.h"
#include "duel/ui/qt_style.h"
#include "widgets/ui_style.h"

#include <QEventLoop>
#include <QPainter>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <map>

namespace kolmar {

void MessageLabel::paintEvent(QPaintEvent*) {
    const qreal dpr = devicePixelRatioF();
    if (cachedText_ != text() || cachedSize_ != size() || cache_.devicePixelRatio() != dpr) {
        cache_ = QPixmap(size() * dpr);
        cache_.setDevicePixelRatio(dpr);
        cache_.fill(Qt::transparent);
        QPainter p(&cache_);
        p.setFont(font());
        int flags = static_cast<int>(alignment());
        if (wordWrap()) flags |= Qt::TextWordWrap;
        style()->drawItemText(&p, contentsRect(), flags, palette(), isEnabled(), text(),
                              foregroundRole());
        cachedText_ = text();
        cachedSize_ = size();
    }
    QPainter(this).drawPixmap(0, 0, cache_);
}

WaitMarker::WaitMarker(QWidget* parent) : QWidget(parent) {
    setGeometry(kLeft, kTop, 36, 26);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void WaitMarker::place(int size, int left, int top) {
    size_ = size;
    left_ = left;
    top_ = top;
    update();
}

void WaitMarker::paintEvent(QPaintEvent*) {
    // One glyph picture per size, drawn once.
    static std::map<int, QPixmap> glyphs;
    const qreal dpr = devicePixelRatioF();
    QPixmap& g = glyphs[size_];
    if (g.isNull() || g.devicePixelRatio() != dpr) {
        QFont f = duelFont(size_, true, false);
        const QSize box = QFontMetrics(f).size(0, QStringLiteral("▽"));
        g = QPixmap(box * dpr);
        g.setDevicePixelRatio(dpr);
        g.fill(Qt::transparent);
        QPainter p(&g);
        p.setFont(f);
        p.setPen(QColor(0xC0, 0xC0, 0xC0));
        p.drawText(QRect(QPoint(0, 0), box), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("▽"));
    }
    QPainter(this).drawPixmap(left_ - kLeft, top_ - kTop, g);
}

QtMessagePane::QtMessagePane(QLabel* text, WaitMarker* marker) : text_(text), marker_(marker) {}

void QtMessagePane::setPace(int revealMs, int markerMs) {
    revealMs_ = std::max(0, revealMs);
    markerMs_ = std::max(1, markerMs);
}

void QtMessagePane::setCaption(const std::string& caption) {
    caption_ = caption;
    text_->setText(captionText(caption));
}

void QtMessagePane::showLine(const std::string& text) {
    if (closed()) return;
    reveal(std::string(), text);
}

void QtMessagePane::addLine(const std::string& text) {
    if (closed()) return;
    reveal(caption_, text);
}

void QtMessagePane::reveal(const std::string& old, const std::string& text) {
    if (onText) onText(text);
    const std::vector<std::string> steps = revealCaptions(old, text);
    if (revealMs_ == 0 || !text_->isVisible()) {
        setCaption(steps.back());
        announce();
        return;
    }
    std::size_t k = 0;
    setCaption(steps[0]);
    text_->repaint();
    QEventLoop loop;
    QTimer clock;
    clock.setTimerType(Qt::PreciseTimer);
    clock.setInterval(revealMs_);
    QObject::connect(&clock, &QTimer::timeout, &loop, [&] {
        if (closed() || ++k >= steps.size()) {
            loop.quit();
            return;
        }
        setCaption(steps[k]);
        text_->repaint();
        if (k + 1 == steps.size()) loop.quit();
    });
    reveals_.push_back(&loop);
    clock.start();
    loop.exec();
    reveals_.erase(std::find(reveals_.begin(), reveals_.end(), &loop));
    if (closed()) return;
    setCaption(steps.back());
    announce();
}

void QtMessagePane::announce() {
    // Screen readers get the whole message once it stands, not every byte
    // of its reveal (the description's change event tells them).
    text_->setAccessibleDescription(captionText(caption_));
}

void QtMessagePane::stepMarker() {
    const MarkerStep& row = kMarkerSteps[markerStep_++ % kMarkerStepCount];
    marker_->place(row.size, row.left, row.top);
    if (onMarkerStep) onMarkerStep(row.size, QPoint(row.left, row.top));
}

void QtMessagePane::waitClick() {
    if (closed()) return;
    waitFlag_ = wait_flag::kWaiting;
    marker_->show();
    marker_->raise();
    QEventLoop loop;
    QTimer pulse;
    pulse.setInterval(markerMs_);
    // Each wait pulses from the first step; until then the marker keeps the
    // size and place the last wait left it in.
    markerStep_ = 0;
    QObject::connect(&pulse, &QTimer::timeout, &loop, [&] {
        // The flag may also be changed by code that does not end the loop.
        if (waitFlag_ != wait_flag::kWaiting) {
            loop.quit();
            return;
        }
        // Only the innermost wait pulses; an outer one is suspended under it.
        if (waits_.back() == &loop) stepMarker();
    });
    waits_.push_back(&loop);
    pulse.start();
    loop.exec();
    waits_.erase(std::find(waits_.begin(), waits_.end(), &loop));
    if (waits_.empty()) marker_->hide();
}

void QtMessagePane::endWaits() {
    for (QEventLoop* l : waits_) l->quit();
}

void QtMessagePane::close() {
    waitFlag_ = wait_flag::kClosed;
    for (QEventLoop* l : waits_) l->quit();
    for (QEventLoop* l : reveals_) l->quit();
    marker_->hide();
}

}  // namespace kolmar
