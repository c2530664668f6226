#include "duel/ui/qt_battle_animation.h"

#include <QEventLoop>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QRandomGenerator>

namespace kolmar {
BattleAnimation::BattleAnimation(QWidget* window, Options options)
    : QWidget(window),
      o_(std::move(options)),
      frames_(o_.kind, o_.opponent, !o_.picture.isNull(), QRandomGenerator::global()->generate()) {
    setGeometry(0, 0, kWidth, kHeight);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    under_ = window->grab(QRect(0, 0, kWidth, kHeight)).toImage().convertToFormat(QImage::Format_RGB32);
    canvas_ = under_;
    if (!o_.picture.isNull()) picture_ = o_.picture.toImage();
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(BattleFrames::frameMs(o_.kind));
    connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
}

void BattleAnimation::play(QWidget* window, Options options) {
    if (options.cancelled && options.cancelled()) return;
    QPointer<BattleAnimation> a = new BattleAnimation(window, std::move(options));
    QEventLoop loop;
    a->ended_ = [&loop] { loop.quit(); };
    // A window destroyed meanwhile takes its panel with it.
    QObject::connect(a, &QObject::destroyed, &loop, &QEventLoop::quit);
    a->show();
    a->raise();
    a->timer_.start();
    loop.exec();
    delete a.data();
}

void BattleAnimation::tick() {
    if ((o_.cancelled && o_.cancelled()) || step_ >= frames_.stepCount()) {
        timer_.stop();
        hide();
        if (ended_) ended_();
        return;
    }
    const FrameStep s = frames_.next();
    if (step_ < BattleFrames::kFrames) {
        drawFrame(s);
    } else {
        wipe(s);
    }
    timer_.setInterval(frames_.stepMs(step_));
    if (o_.onStep) o_.onStep(step_);
    ++step_;
}

void BattleAnimation::drawFrame(const FrameStep& s) {
    QPainter p(&canvas_);
    // Only the box around what the last frame drew is put back, and only
    // that box and this frame's go to the screen.
    drawUnder(p, drawn_);
    const QRect before = drawn_;
    drawn_ = QRect();
    if (s.picture.w > 0 && !picture_.isNull()) {
        const QRect r(s.picture.x, s.picture.y, s.picture.w, s.picture.h);
        p.drawImage(r, picture_);
        drawn_ |= r;
    }
    p.setPen(Qt::NoPen);
    for (const FrameShape& spark : s.sparks) {
        p.setBrush(QColor::fromRgb(spark.rgb));
        const QRect r(spark.x, spark.y, spark.w, spark.h);
        p.drawEllipse(r);
        drawn_ |= r;
    }
    drawn_ &= rect();
    update(before | drawn_);
}

void BattleAnimation::wipe(const FrameStep& s) {
    QPainter p(&canvas_);
    for (const FrameShape& strip : s.wipe) {
        const QRect r = QRect(strip.x, strip.y, strip.w, strip.h) & rect();
        if (r.isEmpty()) continue;
        drawUnder(p, r);
        update(r);
    }
}

void BattleAnimation::drawUnder(QPainter& p, const QRect& r) {
    if (r.isEmpty()) return;
    const qreal dpr = under_.devicePixelRatio();
    p.drawImage(r, under_, QRectF(QPointF(r.topLeft()) * dpr, QSizeF(r.size()) * dpr));
}

void BattleAnimation::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    const qreal dpr = canvas_.devicePixelRatio();
    const QRect r = e->rect();
    p.drawImage(r, canvas_, QRectF(QPointF(r.topLeft()) * dpr, QSizeF(r.size()) * dpr));
}

}  // namespace kolmar
