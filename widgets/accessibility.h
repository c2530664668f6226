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
// A picture that is pressed (a click, Enter or Space) is a button to
// assistive technology, named as the picture is, pressable while shown; its
// press action is a Space key sent to it.
void pressableAsButton(QLabel* picture);

}  // namespace kolmar
