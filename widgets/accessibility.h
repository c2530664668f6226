#pragma once
// What assistive technology sees of the game's windows is what a player
// sees: a hidden control is left out of the tree and cannot be pressed, and
// an empty label that stands for its screen is named after the screen.
class QLabel;

namespace kolmar {

// Once per process, before the first window is queried; later calls do nothing.
void installAccessibility();
// While `label` shows nothing, its accessible name is the title of the
// screen (group box) it stands in.
void nameAfterScreenWhenEmpty(QLabel* label);

}  // namespace kolmar
