#pragma once
// A skill's row: its number, its function and what of the player's own data
// it reaches. The families list their rows; the registry gathers them.
#include <cstddef>

namespace kolmar {

struct SkillContext;
using SkillFunction = void (*)(const SkillContext&);

// What of the player's own data (the save, beyond this duel) a skill
// changes, each program its own player's; the simulator keeps its books by
// it. Flags, combined with |.
namespace reaches {
inline constexpr unsigned kMoney = 1;      // money moves between the players
inline constexpr unsigned kIconStock = 2;  // icons go back into the stock
inline constexpr unsigned kEquipment = 4;  // equipped icons are taken off
}  // namespace reaches

// A skill's number and its function; its Japanese name is the caption of
// its button (skill_table.h), and the comment over the function.
struct SkillRow {
    int number;  // 10 x skillHigh + skillLow
    SkillFunction run;
    unsigned reaches = 0;  // none of the player's own data
};

// What a summoned being or a spirit of 魔剣 of a shape of its own does,
// found by its key in a table of such rows.
template <class Key>
struct OwnShapeRow {
    Key key;
    SkillFunction run;
};
// Runs the row of `key`, if the table has one.
template <class Key, std::size_t N>
void runOwnShape(const OwnShapeRow<Key> (&rows)[N], Key key, const SkillContext& s) {
    for (const OwnShapeRow<Key>& r : rows) {
        if (r.key == key) return r.run(s);
    }
}

}  // namespace kolmar
