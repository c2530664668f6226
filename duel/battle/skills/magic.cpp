// MP attacks and drains.
#include "duel/battle/skills/families.h"

namespace kolmar {

// None of this family's skills is written yet.
std::span<const SkillRow> magicSkills() { return {}; }

}  // namespace kolmar
