#pragma once
// The duel window's message area: text written out a byte at a time on a
// clock, and click waits in a nested event loop (an idle wait costs no CPU).
#include "duel/battle/message_pane.h"
#include "duel/present/message_reveal.h"

#include <QLabel>
#include <QPixmap>

#include <functional>
#include <string>
#include <vector>

class QEventLoop;

namespace kolmar {

// The message label; its wrapped text is laid out once per change, not at
// every repaint (the pulsing marker over it repaints it several times a
// second while the player reads).
class MessageLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QPixmap cache_;
    QString cachedText_;
    QSize cachedSize_;
};

// The "▽" of a click wait. It keeps one fixed rectangle and draws the
// triangle at the size and place of the pulse step, so a step repaints a
// few pixels and lays nothing out.
class WaitMarker : public QWidget {
public:
    explicit WaitMarker(QWidget* parent);
    // Font size in pixels and the top-left corner in the parent.
    void place(int size, int left, int top);
    int fontSize() const { return size_; }
    QPoint corner() const { return {left_, top_}; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    static constexpr int kLeft = 0, kTop = 378;  // the rectangle all steps fit in
    int size_ = 17, left_ = 8, top_ = 383;
};

class QtMessagePane final : public MessagePane {
public:
    // text: moji_l; marker: click_l.
    QtMessagePane(QLabel* text, WaitMarker* marker);

    void showLine(const std::string& text) override;
    void addLine(const std::string& text) override;
    void waitClick() override;
    std::string caption() const override { return caption_; }

    // The end of every wait in progress (the click handler sets the flag).
    void endWaits();
    // The window is closed: the flag becomes closed and every reveal and wait
    // in progress returns at once.
    void close();

    // Milliseconds per revealed byte and per marker step; 0 reveals at once.
    void setPace(int revealMs, int markerMs);
    int markerFontSize() const { return marker_->fontSize(); }
    QPoint markerCorner() const { return marker_->corner(); }
    bool waiting() const { return !waits_.empty(); }

    // Told every message as it starts (a transcript of the duel).
    std::function<void(const std::string& text)> onText;
    // Told every pulse step of the wait marker (font size, top-left corner).
    std::function<void(int size, QPoint corner)> onMarkerStep;

private:
    void reveal(const std::string& old, const std::string& text);
    void setCaption(const std::string& caption);
    void announce();
    void stepMarker();

    QLabel* text_;
    WaitMarker* marker_;
    std::string caption_;
    int revealMs_ = kRevealMs;
    int markerMs_ = kMarkerMs;
    int markerStep_ = 0;  // steps of the running wait
    std::vector<QEventLoop*> waits_;
    std::vector<QEventLoop*> reveals_;
};

}  // namespace kolmar
