// 魔剣: a strike for 1 MP, then every spirit the acting side holds.
#include "duel/battle/skills/families.h"

namespace kolmar {

// None of this family's skills is written yet.
std::span<const SkillRow> swordSkills() { return {}; }

}  // namespace kolmar
