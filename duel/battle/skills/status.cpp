// Status skills: bad statuses on enemies and good statuses on allies.
#include "duel/battle/skills/families.h"

namespace kolmar {

// None of this family's skills is written yet.
std::span<const SkillRow> statusSkills() { return {}; }

}  // namespace kolmar
