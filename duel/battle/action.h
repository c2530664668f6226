#pragma once
// Choosing the acting unit, the target and the skill, or passing; then the
// battle number that carries the choice to the other program.
#include "duel/battle/controls.h"

namespace kolmar {
class Duel;
void chooseActingUnit(Duel& d, int k);  // press on my_cg1..3 (k = 1..3)
void chooseTarget(Duel& d, int k);      // press on e_cg1..3 (k = 4..6)
void skillButtonClick(Duel& d, Control button);  // m1..m55
void passTurn(Duel& d);                 // pass_b

// The skill offer of the acting unit (own random source for the random
// offers: they only decide which buttons appear).
void showSkillButtons(Duel& d);
// Draws the own random digit and shows the number to post; ends the choice.
void showBattleNumber(Duel& d);
}  // namespace kolmar
