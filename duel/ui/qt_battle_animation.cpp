#include "duel/ui/qt_battle_animation.h"

#include <QEventLoop>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>

namespace kolmar {
namespace {

struct SparkColours {
    QColor slow[2];  // speed 1
    QColor fast[2];  // speed 2
};

const SparkColours& coloursOf(Animation a) {
    static const SparkColours summon{{QColor(0, 255, 128), QColor(1, 220, 171)},
                                     {QColor(1, 165, 128), QColor(0, 123, 120)}};
    static const SparkColours sparkle{{QColor(0, 255, 255), QColor(0, 236, 255)},
                                      {QColor(0, 128, 255), QColor(0, 123, 120)}};
    return a == Animation::Summon ? summon : sparkle;
}

}  // namespace

BattleAnimation::BattleAnimation(QWidget* window, Options options)
    : QWidget(window), o_(std::move(options)), rng_(QRandomGenerator::global()->generate()) {
    setGeometry(0, 0, kWidth, kHeight);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    under_ = window->grab(QRect(0, 0, kWidth, kHeight)).toImage().convertToFormat(QImage::Format_RGB32);
    canvas_ = under_;
    if (!o_.picture.isNull()) picture_ = o_.picture.toImage();
    for (Spark& s : sparks_)
        s = {sparksLeft() + static_cast<int>(rng_.bounded(170)), kHeight + static_cast<int>(rng_.bounded(100)),
             1 + static_cast<int>(rng_.bounded(2))};
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(frameMs(o_.kind));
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
    const bool summon = o_.kind == Animation::Summon;
    const int last = summon ? kFrames + kWipeSteps : kFrames;
    if ((o_.cancelled && o_.cancelled()) || step_ >= last) {
        timer_.stop();
        hide();
        if (ended_) ended_();
        return;
    }
    if (step_ < kFrames) {
        drawFrame(step_);
        if (summon && step_ + 1 == kFrames) timer_.setInterval(kWipeMs);
    } else {
        wipe(step_ - kFrames);
    }
    if (o_.onStep) o_.onStep(step_);
    ++step_;
}

void BattleAnimation::drawFrame(int frame) {
    QPainter p(&canvas_);
    // Only the box around what the last frame drew is put back, and only
    // that box and this frame's go to the screen.
    drawUnder(p, drawn_);
    const QRect before = drawn_;
    drawn_ = QRect();
    const bool summon = o_.kind == Animation::Summon;
    if (summon && !picture_.isNull()) {
        // Rises 19, 18, ... 1, 0 pixels a frame, then drifts by 0 or 1.
        top_ -= frame < 20 ? 19 - frame : static_cast<int>(rng_.bounded(2));
        const int grow = frame / 2;
        const QRect r(pictureLeft() - grow, top_ - grow, 128 + 2 * grow, 128 + 2 * grow);
        p.drawImage(r, picture_);
        drawn_ |= r;
    }
    const SparkColours& colours = coloursOf(o_.kind);
    p.setPen(Qt::NoPen);
    for (Spark& s : sparks_) {
        s.y -= 16 * s.speed;
        const int w = summon ? 3 * s.speed + 1 : 2;
        const int h = summon ? 8 * s.speed : 16 * s.speed;
        const int pick = static_cast<int>(rng_.bounded(2));
        if (s.y + h <= 0) continue;  // gone above the area
        p.setBrush(s.speed == 1 ? colours.slow[pick] : colours.fast[pick]);
        const QRect r(s.x - 1, s.y, w, h);
        p.drawEllipse(r);
        drawn_ |= r;
    }
    drawn_ &= rect();
    update(before | drawn_);
}

void BattleAnimation::wipe(int k) {
    // A 4-pixel strip of the area as it was, 8k rows from the top and as
    // far from the bottom.
    QPainter p(&canvas_);
    for (int top : {8 * k, kHeight - 8 * k - 4}) {
        const QRect strip = QRect(0, top, kWidth, 4) & rect();
        if (strip.isEmpty()) continue;
        drawUnder(p, strip);
        update(strip);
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
