// 召喚: the being the acting side has equipped comes.
#include "duel/battle/skills/families.h"

namespace kolmar {

// None of this family's skills is written yet.
std::span<const SkillRow> summonSkills() { return {}; }

}  // namespace kolmar
