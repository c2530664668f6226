#pragma once
// The duel window as the duel last set it. Every change the duel makes to
// its window passes through here on its way to the real one, so going one
// battle back can put each control back as it stood, in any front end.
#include "duel/battle/duel_view.h"

#include <array>
#include <optional>
#include <string>
#include <utility>

namespace kolmar {

class KeptView final : public DuelView {
public:
    explicit KeptView(DuelView& shown);

    struct ControlLook {
        bool visible = true;
        bool readOnly = false;
        std::string text;                   // as built, until the duel sets it
        std::string picture;                // none, until the duel sets one
        int value = 0;
        std::optional<std::pair<int, int>> place;  // unset: where the window put it
    };
    struct Look {
        std::array<ControlLook, kControlCount> controls{};
        int height = 0;
    };
    const Look& look() const { return look_; }
    // Sets every control of the real window as `look` has it.
    void restore(const Look& look);

    void setVisible(Control c, bool visible) override;
    bool isVisible(Control c) const override { return shown_.isVisible(c); }
    void setText(Control c, const std::string& text) override;
    std::string text(Control c) const override { return shown_.text(c); }
    void setReadOnly(Control c, bool readOnly) override;
    void setFocus(Control c) override { shown_.setFocus(c); }
    void setValue(Control c, int value) override;
    int value(Control c) const override { return shown_.value(c); }
    void setPicture(Control c, const std::string& file) override;
    void copyPicture(Control to, Control from) override;
    void move(Control c, int left, int top) override;
    void flash(int unit, FlashColour colour) override { shown_.flash(unit, colour); }
    void setWindowHeight(int height) override;
    int windowHeight() const override { return shown_.windowHeight(); }
    void repaint() override { shown_.repaint(); }
    using DuelView::playAnimation;
    void playAnimation(Animation a, const std::string& picture) override { shown_.playAnimation(a, picture); }
    bool askYesNo(const std::string& text) override { return shown_.askYesNo(text); }
    void notice(const std::string& text) override { shown_.notice(text); }
    void noticeToPost(const std::string& text, const std::string& line) override { shown_.noticeToPost(text, line); }
    void closeToMain() override { shown_.closeToMain(); }

private:
    ControlLook& at(Control c) { return look_.controls[static_cast<std::size_t>(c)]; }

    DuelView& shown_;
    Look look_;
};

}  // namespace kolmar
