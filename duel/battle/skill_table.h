#pragma once
// Which skill buttons a unit offers: the 51 buttons with their captions and
// skill numbers, and the cards that offer each one.
#include "duel/battle/controls.h"

#include <array>
#include <bitset>
#include <string_view>
#include <vector>

namespace kolmar {

struct SkillButton {
    int skill;                 // 10 x high digit + low digit
    Control button;            // m1 .. m55
    std::string_view caption;  // the button's text
    std::string_view cards;    // the cards that offer it: "0-4 6 16"
};

inline constexpr int kSkillButtonCount = 51;
inline constexpr int kPassSkill = 72;
// The first 25 buttons, in the order the random offers draw from.
inline constexpr int kRandomButtonCount = 25;

const std::array<SkillButton, kSkillButtonCount>& skillButtons();

// The row of a button (nullptr for a control that is no skill button).
const SkillButton* skillButtonFor(Control button);

// Button m<k> for k = 1..25 (the list the random offers draw from).
Control randomPoolButton(int index0);

// The buttons a card offers by itself (empty for the random cards and for
// cards above 173).
std::vector<Control> buttonsOfCard(int card);

// Cards without fixed skills: two buttons drawn from m1..m25.
bool cardHasRandomSkills(int card);

}  // namespace kolmar
