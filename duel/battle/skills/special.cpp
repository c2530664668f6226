// Healing, revival, exchanges, icons, money and the skills of chance.
#include "duel/battle/skills/families.h"

namespace kolmar {

// None of this family's skills is written yet.
std::span<const SkillRow> specialSkills() { return {}; }

}  // namespace kolmar
