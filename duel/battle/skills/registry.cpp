#include "duel/battle/skills/registry.h"

#include "duel/battle/skills/families.h"
#include "duel/battle/skills/skill_context.h"

#include <algorithm>
#include <vector>

namespace kolmar {

std::span<const SkillRow> skillRegistry() {
    static const std::vector<SkillRow> rows = [] {
        std::vector<SkillRow> all;
        for (auto family : {physicalSkills(), statusSkills(), magicSkills(), specialSkills(),
                            summonSkills(), swordSkills()}) {
            all.insert(all.end(), family.begin(), family.end());
        }
        std::stable_sort(all.begin(), all.end(),
                         [](const SkillRow& x, const SkillRow& y) { return x.number < y.number; });
        return all;
    }();
    return rows;
}

const SkillRow* findSkill(int number) {
    const auto rows = skillRegistry();
    const auto it = std::lower_bound(rows.begin(), rows.end(), number,
                                     [](const SkillRow& r, int n) { return r.number < n; });
    return it != rows.end() && it->number == number ? &*it : nullptr;
}

void runSkill(const SkillContext& s) {
    if (const SkillRow* row = findSkill(s.f.st.skillNumber())) row->run(s);
}

}  // namespace kolmar
