#pragma once
// The summon and sparkle animations over the battle area (the two unit
// boxes). A panel over the window draws one step per tick of its own timer,
// so the window's clicks and refresh go on meanwhile. It only draws: its
// random numbers are its own, and it reads nothing of the duel.
#include "duel/battle/duel_view.h"
#include "duel/present/battle_frames.h"

#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <functional>

class QPainter;

namespace kolmar {

class BattleAnimation final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = BattleFrames::kWidth, kHeight = BattleFrames::kHeight;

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

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    BattleAnimation(QWidget* window, Options options);
    void tick();
    void drawFrame(const FrameStep& s);
    void wipe(const FrameStep& s);
    void drawUnder(QPainter& p, const QRect& r);  // the area as it was, within r

    Options o_;
    QImage under_;   // the area as it was
    QImage canvas_;  // what the panel shows
    QImage picture_;
    BattleFrames frames_;
    int step_ = 0;
    QRect drawn_;        // around what the last frame drew
    QTimer timer_;
    std::function<void()> ended_;
};

}  // namespace kolmar
