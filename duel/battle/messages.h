#pragma once
// The two ways every rule tells the player something and waits for the click.
#include "duel/battle/message_pane.h"

#include <string>

namespace kolmar {

// Replaces the pane's text by `text`, then waits (showLine + waitClick).
inline void showAndWait(MessagePane& pane, const std::string& text) {
    pane.showLine(text);
    pane.waitClick();
}
// Writes `text` on a new line under the pane's text, then waits (addLine + waitClick).
inline void addAndWait(MessagePane& pane, const std::string& text) {
    pane.addLine(text);
    pane.waitClick();
}

enum class Line { Add, Show };
inline void sayAndWait(MessagePane& pane, Line how, const std::string& text) {
    if (how == Line::Show) {
        showAndWait(pane, text);
    } else {
        addAndWait(pane, text);
    }
}

// A hit's final damage: d + "ダメージ与えた！" and its wait.
inline void reportDamage(MessagePane& pane, int damage, Line how = Line::Add) {
    sayAndWait(pane, how, std::to_string(damage) + "ダメージ与えた！");
}

}  // namespace kolmar
