#include "duel/battle/skills.h"

#include "duel/battle/skills_physical.h"

namespace kolmar {
namespace {

struct SkillRow {
    int skill;
    SkillFunction run;
};

// One row per skill; a new skill family adds its rows here.
constexpr SkillRow kSkills[] = {
    {10, skillDekopin},
};

}  // namespace

SkillFunction skillFunction(int skill) {
    for (const SkillRow& r : kSkills) {
        if (r.skill == skill) return r.run;
    }
    return nullptr;
}

void runSkill(Duel& d, int skill) {
    if (SkillFunction f = skillFunction(skill)) f(d);
}

}  // namespace kolmar
