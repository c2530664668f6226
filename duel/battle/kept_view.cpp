#include "duel/battle/kept_view.h"

namespace kolmar {

KeptView::KeptView(DuelView& shown) : shown_(shown) {
    for (int i = 0; i < kControlCount; ++i) {
        const InitialControlState& s = initialState(static_cast<Control>(i));
        ControlLook& c = look_.controls[static_cast<std::size_t>(i)];
        c.visible = s.visible;
        c.readOnly = s.readOnly;
        c.value = s.value;
        c.text = std::string(s.text);
    }
    look_.height = shown.windowHeight();
}

void KeptView::setVisible(Control c, bool visible) {
    at(c).visible = visible;
    shown_.setVisible(c, visible);
}

void KeptView::setText(Control c, const std::string& text) {
    at(c).text = text;
    shown_.setText(c, text);
}

void KeptView::setReadOnly(Control c, bool readOnly) {
    at(c).readOnly = readOnly;
    shown_.setReadOnly(c, readOnly);
}

void KeptView::setValue(Control c, int value) {
    at(c).value = value;
    shown_.setValue(c, value);
}

void KeptView::setPicture(Control c, const std::string& file) {
    at(c).picture = file;
    shown_.setPicture(c, file);
}

void KeptView::copyPicture(Control to, Control from) {
    at(to).picture = at(from).picture;
    shown_.copyPicture(to, from);
}

void KeptView::move(Control c, int left, int top) {
    at(c).place = std::make_pair(left, top);
    shown_.move(c, left, top);
}

void KeptView::setWindowHeight(int height) {
    look_.height = height;
    shown_.setWindowHeight(height);
}

void KeptView::restore(const Look& look) {
    for (int i = 0; i < kControlCount; ++i) {
        const Control c = static_cast<Control>(i);
        const ControlLook& was = look.controls[static_cast<std::size_t>(i)];
        ControlLook& now = at(c);
        if (was.text != now.text) setText(c, was.text);
        if (was.picture != now.picture) setPicture(c, was.picture);
        if (was.place && was.place != now.place) move(c, was.place->first, was.place->second);
        if (was.readOnly != now.readOnly) setReadOnly(c, was.readOnly);
        if (was.value != now.value) setValue(c, was.value);
        // Only what the duel changed goes back: the window shows and hides
        // itself (Form2) on its own.
        if (was.visible != now.visible) setVisible(c, was.visible);
    }
    if (look.height != look_.height) setWindowHeight(look.height);
}

}  // namespace kolmar
