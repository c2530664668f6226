#pragma once
// The duel window's message area: text written out a byte at a time on a
// clock, and click waits in a nested event loop (an idle wait costs no CPU).
#include "duel/battle/message_pane.h"

#include <QLabel>

#include <string>
#include <vector>

class QEventLoop;

namespace kolmar {

class QtMessagePane final : public MessagePane {
public:
    // text: moji_l; marker: click_l.
    QtMessagePane(QLabel* text, QLabel* marker);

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
    int markerFontSize() const { return marker_->font().pixelSize(); }
    bool waiting() const { return !waits_.empty(); }

    struct MarkerRow {
        int size, left, top;
    };
    static constexpr MarkerRow kMarkerRows[8] = {{13, 12, 388}, {15, 10, 387}, {17, 8, 386},
                                                 {19, 6, 385},  {21, 4, 384},  {19, 6, 385},
                                                 {17, 8, 386},  {15, 10, 387}};

private:
    void reveal(const std::string& old, const std::string& text);
    void setCaption(const std::string& caption);
    void stepMarker();

    QLabel* text_;
    QLabel* marker_;
    std::string caption_;
    int revealMs_ = 6;
    int markerMs_ = 100;
    int markerStep_ = 0;  // steps of the running wait
    std::vector<QEventLoop*> waits_;
    std::vector<QEventLoop*> reveals_;
};

}  // namespace kolmar
