#pragma once
// What a skill may use, filled once by the battle phase: the battlefield
// (units, state, icon slots, catalogue, player data, sound, pane, window)
// and the action being resolved. The player's own random source is not
// reachable from here; the random digit is the only chance a skill has.
#include "duel/battle/battlefield.h"

#include <initializer_list>

namespace kolmar {

struct SkillContext {
    explicit SkillContext(Battlefield& field)
        : f(field),
          acting(field.actingSide()),
          defending(field.defendingSide()),
          a(field.st.attacker),
          t(field.st.target),
          digit(field.st.randomDigit) {}

    Battlefield& f;
    const Side acting;     // the side whose battle number this is
    const Side defending;  // the other side
    const int a;           // acting unit
    const int t;           // target
    const int digit;       // the random digit of the battle number, 0..9

    tchar& A() const { return f.unit(a); }
    tchar& T() const { return f.unit(t); }
    // The digit is one of `digits`.
    bool digitIn(std::initializer_list<int> digits) const {
        for (int x : digits) {
            if (x == digit) return true;
        }
        return false;
    }
};

}  // namespace kolmar
