#pragma once
// Choosing the acting unit, the target and the skill, or passing.
#include "duel/battle/controls.h"

namespace kolmar {
class Duel;
void chooseActingUnit(Duel& d, int k);  // press on my_cg1..3 (k = 1..3)
void chooseTarget(Duel& d, int k);      // press on e_cg1..3 (k = 4..6)
void skillButtonClick(Duel& d, Control button);  // m1..m55
void passTurn(Duel& d);                 // pass_b
}  // namespace kolmar
