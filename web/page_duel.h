#pragma once
// The game page's duel window: the duel's view and message pane kept in
// memory and drawn by the page's script, whose clicks the duel's waits
// await (Asyncify) as the desktop's wait in a nested event loop.
#include "duel/battle/duel.h"
#include "duel/battle/duel_view.h"
#include "duel/battle/message_pane.h"
#include "duel/present/duel_layout.h"
#include "duel/present/window_input.h"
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

    std::function<void()> beforeWait;  // draws the window
    std::function<void()> clicked;     // the click that ended a wait
    std::function<bool()> shown;       // a hidden window reveals at once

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
    bool isVisible(Control c) const override;
    void setText(Control c, const std::string& text) override;
    std::string text(Control c) const override;
    void move(Control c, int left, int top) override;
    void flash(int unit, FlashColour colour) override;
    void repaint() override;
    using DuelView::playAnimation;
    void playAnimation(Animation a, const std::string& picture) override;
    bool askYesNo(const std::string& text) override;
    void notice(const std::string& text) override;
    void noticeToPost(const std::string& text, const std::string& line) override;
    void closeToMain() override { host_.returnToMain(); }

    bool moved(Control c) const { return moved_[static_cast<std::size_t>(c)]; }
    // How often the logic has written a control's text: the page keeps what
    // the player types in a field until the logic writes it.
    int writes(Control c) const { return writes_[static_cast<std::size_t>(c)]; }
    std::function<void()> draw;
    std::function<bool()> closed;
    std::function<bool()> shown;         // the window itself
    std::function<bool()> opponentActs;  // whose half an animation covers
    // While a press is handled inside a wait, a notice is shown without
    // being waited for (the wait is the one the page awaits).
    bool noticesWait = true;

private:
    DuelHost& host_;
    Dialogs& dialogs_;
    std::array<bool, kControlCount> moved_{};
    std::array<int, kControlCount> writes_{};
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

    // The player's input, by the controls' names, through the windows' one
    // dispatcher (controlPressed). A press carries the text of the field
    // its button reads, as the desktop's field holds it: `field` "" for
    // none. press: the chat page's address when Button3 gives one, else "".
    std::string press(Control c, Control field = Control::Count, const std::string& text = {});
    // A press on a button that acts during a wait (OPTION), made while the
    // duel waits or writes out a message: it may not wait itself.
    std::string pressDuringWait(Control c);
    void valueEdited(Control c, int value);
    bool pasted(Control c, const std::string& text);
    std::string entered(Control c, const std::string& text);

    // What the script draws: every control's state, the skill buttons'
    // places, the message, the height and whether a click is awaited.
    std::string stateJson();
    // The window's table, as the script builds the window from it.
    static std::string layoutJson(duel_layout::Arrangement a);
    // Sends the state to the script now.
    void draw();

private:
    void typed(Control field, const std::string& text);
    ChatPage chat() const;

    GameSession& session_;
    std::string noChat_;
    std::string badChat_;
    PageDuelView view_;
    PageMessagePane pane_;
    Duel duel_;
    bool shown_ = false;
};

}  // namespace kolmar
