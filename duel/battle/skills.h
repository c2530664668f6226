#pragma once
// The skills by number: the battle phase runs the skill of the current
// battle number through this table. A number without a skill does nothing.
namespace kolmar {

class Duel;

using SkillFunction = void (*)(Duel&);

// Runs skill `skill` (10 x skillHigh + skillLow) for the current action.
void runSkill(Duel& d, int skill);

// The skill's function, or nullptr when the number has none.
SkillFunction skillFunction(int skill);

}  // namespace kolmar
