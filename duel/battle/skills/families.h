#pragma once
// The skill families, one file each. Each lists its rows for the registry;
// a skill is a function under a one-line comment with its number and name.
#include "duel/battle/skills/skill_row.h"

#include <span>

namespace kolmar {

std::span<const SkillRow> physicalSkills();  // physical.cpp: strikes with a counterattack
std::span<const SkillRow> statusSkills();    // status.cpp: bad and good statuses
std::span<const SkillRow> magicSkills();     // magic.cpp: MP attacks and drains
std::span<const SkillRow> specialSkills();   // special.cpp: healing, exchanges, icons, money
std::span<const SkillRow> summonSkills();    // summons.cpp: 召喚
std::span<const SkillRow> swordSkills();     // sword.cpp: 魔剣 and its spirits

}  // namespace kolmar
