#pragma once
// Physical attack skills: strikes with the acting unit's HP, answered by a
// counterattack.
namespace kolmar {

class Duel;

// Skill 10, でこぴん, with the variants chosen by the acting unit's name.
void skillDekopin(Duel& d);

}  // namespace kolmar
