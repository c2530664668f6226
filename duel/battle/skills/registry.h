#pragma once
// Every skill by number: the battle phase runs the skill of the current
// battle number through this registry. A number without a skill does nothing.
#include "duel/battle/skills/skill_row.h"

#include <span>

namespace kolmar {

// All rows of all families, sorted by number.
std::span<const SkillRow> skillRegistry();
// The row of a skill number, or nullptr when the number has no skill.
const SkillRow* findSkill(int number);

// Runs the skill of the context's battle number.
void runSkill(const SkillContext& s);

}  // namespace kolmar
