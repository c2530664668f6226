#pragma once
// The duel window as the logic sees it. The Qt window maps each Control to
// its widget; the recording view keeps the state for tests and the tools.
#include "duel/battle/controls.h"
#include "duel/battle/units.h"

#include <array>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace kolmar {

// The button of a box that copies the line it asks the player to post.
inline constexpr const char* kCopyLineCaption = "この一行をコピー";

// Visual-only animations over the battle area; they change no duel data.
enum class Animation { Summon, Sparkle };

class DuelView {
public:
    virtual ~DuelView() = default;
    virtual void setVisible(Control c, bool visible) = 0;
    virtual bool isVisible(Control c) const = 0;
    virtual void setText(Control c, const std::string& text) = 0;
    virtual std::string text(Control c) const = 0;
    virtual void setReadOnly(Control c, bool readOnly) = 0;
    virtual void setFocus(Control c) = 0;
    // Spin edits num1..num5.
    virtual void setValue(Control c, int value) = 0;
    virtual int value(Control c) const = 0;
    // A picture box; file relative to the program folder ("cg/unit7.bmp"),
    // "" clears it. copyFrom shows another control's picture (pic1..pic7).
    virtual void setPicture(Control c, const std::string& file) = 0;
    virtual void copyPicture(Control to, Control from) = 0;
    virtual void move(Control c, int left, int top) = 0;
    // The flash rectangle over unit k's picture (blocks ~160 ms in a window).
    virtual void flash(int unit, FlashColour colour) = 0;
    virtual void setWindowHeight(int height) = 0;
    virtual int windowHeight() const = 0;
    virtual void repaint() = 0;
    // picture: the summoned being's ("cg/s_jil.bmp"); "" for none.
    virtual void playAnimation(Animation a, const std::string& picture) = 0;
    void playAnimation(Animation a) { playAnimation(a, std::string()); }
    // Modal questions and notices of the duel window.
    virtual bool askYesNo(const std::string& text) = 0;
    virtual void notice(const std::string& text) = 0;
    // A notice ending in a line the player is to post in the chat: a window
    // offers to copy it.
    virtual void noticeToPost(const std::string& text, const std::string& line) { notice(text + "\n" + line); }
    // Hide the duel window and bring the main window back.
    virtual void closeToMain() = 0;
};

// How a control stands when the duel window has been built, before any duel:
// shown or not (within its box), its caption or text, a spin edit's value,
// read-only. The Qt window is built from it and the recording view starts
// from it, so a test sees what a player sees.
struct InitialControlState {
    bool visible = true;
    bool readOnly = false;
    std::string_view text;
    int value = 0;
};
const InitialControlState& initialState(Control c);

// Keeps every control's state in memory; records flashes, notices and
// questions, and answers questions from a script (Yes when it runs out).
class RecordingDuelView : public DuelView {
public:
    RecordingDuelView();
    void setVisible(Control c, bool visible) override { state(c).visible = visible; }
    bool isVisible(Control c) const override { return state(c).visible; }
    void setText(Control c, const std::string& text) override { state(c).text = text; }
    std::string text(Control c) const override { return state(c).text; }
    void setReadOnly(Control c, bool readOnly) override { state(c).readOnly = readOnly; }
    void setFocus(Control c) override { focused = c; }
    void setValue(Control c, int value) override { state(c).value = value; }
    int value(Control c) const override { return state(c).value; }
    void setPicture(Control c, const std::string& file) override { state(c).picture = file; }
    void copyPicture(Control to, Control from) override { state(to).picture = state(from).picture; }
    void move(Control c, int left, int top) override {
        state(c).left = left;
        state(c).top = top;
    }
    void flash(int unit, FlashColour colour) override { flashes.push_back({unit, colour}); }
    void setWindowHeight(int height) override { height_ = height; }
    int windowHeight() const override { return height_; }
    void repaint() override {}
    using DuelView::playAnimation;
    void playAnimation(Animation a, const std::string& picture) override {
        animations.push_back(a);
        animationPictures.push_back(picture);
    }
    bool askYesNo(const std::string& text) override;
    void notice(const std::string& text) override { notices.push_back(text); }
    void closeToMain() override { closedToMain = true; }

    struct ControlState {
        bool visible = true;
        bool readOnly = false;
        std::string text;
        std::string picture;
        int value = 0;
        int left = 0, top = 0;
    };
    struct Flash {
        int unit;
        FlashColour colour;
        bool operator==(const Flash&) const = default;
    };
    const ControlState& state(Control c) const { return controls_[static_cast<std::size_t>(c)]; }
    ControlState& state(Control c) { return controls_[static_cast<std::size_t>(c)]; }

    std::vector<Flash> flashes;
    std::vector<Animation> animations;
    std::vector<std::string> animationPictures;  // one for each animation
    std::vector<std::string> notices;
    std::vector<std::string> questions;
    std::deque<bool> answers;
    Control focused = Control::Count;
    bool closedToMain = false;

private:
    std::array<ControlState, kControlCount> controls_{};
    int height_ = 431;
};

}  // namespace kolmar
