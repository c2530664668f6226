#pragma once
// The summon and sparkle animations over the battle area (the two unit
// boxes). A panel over the window draws one step per tick of its own timer,
// so the window's clicks and refresh go on meanwhile. It only draws: its
// random numbers are its own, and it reads nothing of the duel.
#include "duel/battle/duel_view.h"

#include <QImage>
#include <QPixmap>
#include <QRandomGenerator>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>

class QPainter;

namespace kolmar {

class BattleAnimation final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 337, kHeight = 285;
    static constexpr int kFrames = 41;
    static constexpr int kSparks = 70;
    static constexpr int kWipeSteps = 49;  // the summon's only

    struct Options {
        Animation kind = Animation::Sparkle;
        QPixmap picture;          // the summoned being's; null for none
        bool opponent = false;    // the opponent's side acts: its half of the area
        std::function<bool()> cancelled;       // asked at every tick: ends it at once
        std::function<void(int step)> onStep;  // after each step is drawn: frames 0-40, then the wipe
    };

    // Plays the animation over the window's top-left corner and returns when
    // it has ended or been cancelled (or the window is gone).
    static void play(QWidget* window, Options options);

    // Milliseconds between steps.
    static int frameMs(Animation a) { return a == Animation::Summon ? 10 : 5; }
    // The wipe has no pause of its own; this keeps it visible but brisk.
    static constexpr int kWipeMs = 2;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    BattleAnimation(QWidget* window, Options options);
    void tick();
    void drawFrame(int frame);
    void wipe(int k);
    void drawUnder(QPainter& p, const QRect& r);  // the area as it was, within r
    int sparksLeft() const { return o_.opponent ? 170 : 0; }
    int pictureLeft() const { return o_.opponent ? 183 : 17; }

    struct Spark {
        int x, y, speed;
    };

    Options o_;
    QRandomGenerator rng_;
    QImage under_;   // the area as it was
    QImage canvas_;  // what the panel shows
    QImage picture_;
    std::array<Spark, kSparks> sparks_{};
    int step_ = 0;
    int top_ = kHeight;  // of the picture before it grows
    QRect drawn_;        // around what the last frame drew
    QTimer timer_;
    std::function<void()> ended_;
};

}  // namespace kolmar
