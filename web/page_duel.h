#pragma once
// The game page's duel window: the duel's view and message pane kept in
// memory and drawn by the page's script, whose clicks the duel's waits
// await (Asyncify) as the desktop's wait in a nested event loop.
#include "duel/battle/duel.h"
#include "duel/battle/duel_view.h"
#include "duel/battle/message_pane.h"
#include "game/dialogs.h"
#include "game/session.h"

#include <functional>
#include <string>

namespace kolmar {

class PageMessagePane final : public MessagePane {
public:
    void showLine(const std::string& text) override;
    void addLine(const std::string& text) override;
    void waitClick() override;
    std::string caption() const override { return caption_; }

    bool waiting() const { return waiting_; }
    // 0 reveals at once and lets a wait pulse fast (the browser tests).
    void setPace(int revealMs, int markerMs);

    std::function<void()> beforeWait;         // draws the window
    std::function<void(int coin)> clicked;    // the click that ended a wait
    std::function<bool()> shown;              // a hidden window reveals at once

private:
    void reveal(const std::string& old, const std::string& text);
    std::string caption_;
    bool waiting_ = false;
    int revealMs_;
    int markerMs_;

public:
    PageMessagePane();
};

class PageDuelView final : public RecordingDuelView {
public:
    PageDuelView(DuelHost& host, Dialogs& dialogs) : host_(host), dialogs_(dialogs) {}
    std::string text(Control c) const override;
    void move(Control c, int left, int top) override;
    void flash(int unit, FlashColour colour) override;
    void repaint() override;
    using DuelView::playAnimation;
    void playAnimation(Animation a, const std::string& picture) override;
    bool askYesNo(const std::string& text) override;
    void notice(const std::string& text) override;
    void closeToMain() override { host_.returnToMain(); }

    bool moved(Control c) const { return moved_[static_cast<std::size_t>(c)]; }
    std::function<void()> draw;
    std::function<bool()> closed;
    std::function<bool()> opponentActs;  // whose half an animation covers

private:
    DuelHost& host_;
    Dialogs& dialogs_;
    std::array<bool, kControlCount> moved_{};
};

class PageDuelWindow final : public DuelWindowPort {
public:
    // noChat, badChat: what the chat button says while the page knows no
    // address, or one it cannot open.
    PageDuelWindow(GameSession& session, Dialogs& dialogs, std::string noChat, std::string badChat);

    void prepare(int role) override;
    void begin() override;
    void hide() override;
    bool showing() const override { return shown_; }
    void close() override;

    Duel& duel() { return duel_; }
    PageDuelView& view() { return view_; }
    PageMessagePane& pane() { return pane_; }

    // The player's input, by the controls' names. A control not shown
    // takes nothing (a press that came in while a sequence ran). press:
    // the chat page's address when Button3 gives one, else "".
    std::string press(Control c);
    void click();  // the message area, a label or a box
    void edited(Control c, const std::string& text);
    void valueEdited(Control c, int value);
    bool pasted(Control c, const std::string& text);
    std::string entered(Control c, bool readOnly);

    // What the script draws: every control's state, the skill buttons'
    // places, the message, the height and whether a click is awaited.
    std::string stateJson();
    // Sends the state to the script now.
    void draw();

private:
    GameSession& session_;
    std::string noChat_;
    std::string badChat_;
    PageDuelView view_;
    PageMessagePane pane_;
    Duel duel_;
    bool shown_ = false;
};

}  // namespace kolmar
