#pragma once
// The building blocks every skill is made of: damage modifiers, guards, the
// frozen shatter, the counterattack, the traps, the per-position misses and
// the messages that go with them. A skill only composes these.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace kolmar {

class Duel;
enum class FlashColour;

// Position 1..3 of a unit within its side.
inline int positionOf(int k) { return (k - 1) % 3 + 1; }
// The unit at position p (1..3) of the side unit k belongs to.
inline int unitAtPosition(int sideUnit, int p) { return sideUnit <= 3 ? p : p + 3; }

// Light and darkness beat each other, and so do fire and water.
bool elementBeats(int attacker, int defender);
// Same element, other than none.
bool sharesElement(int a, int b);

inline int clampAtZero(int v) { return v < 1 ? 0 : v; }

// Physical damage d by acting unit a against unit t: steps 1..lastStep of
// strengthened, weakened, element beats, shared element, shield, icon 92.
int hitModifiers(const Duel& d, int a, int t, int damage, int lastStep = 6);

// MP damage m by a against t, clamped, 0 against the two immune names.
int magicModifiers(const Duel& d, int a, int t, int m);

// The guards that set physical damage to 0.
bool nameGuard(const Duel& d, int t);                // "ｵｸﾀﾋﾞｱﾝ妃", "堕ちるｶﾙﾛ"
bool magicWayGuard(const Duel& d, int t);            // <魔道> with hp below mp
bool judgementGuard(const Duel& d, int a, int t);    // icon 109 anywhere, t's hp below a's

enum Guard : unsigned {
    kNameGuard = 1u << 0,
    kMagicWayGuard = 1u << 1,
    kJudgementGuard = 1u << 2,
    kAllGuards = kNameGuard | kMagicWayGuard | kJudgementGuard,
};
// 0 when one of the named guards holds, else the damage unchanged.
int physicalGuards(const Duel& d, int a, int t, int damage, unsigned guards);

// Subtracts m from t's MP; what MP cannot take comes off the HP. Returns the
// overflow that hit the HP.
int mpDamageWithOverflow(Duel& d, int t, int m);

// After a physical hit (also after a miss): a frozen unit shatters to 0 HP;
// a water unit survives with 1 HP and loses the status.
void frozenShatter(Duel& d, int t, int channel = 0);

enum CounterMod : unsigned {
    kIcon4Bonus = 1u << 0,       // +1 per defending slot with icon 4, t of no element
    kIcon38Reduction = 1u << 1,  // -1 per acting slot with icon 38
    kTachyonRule = 1u << 2,      // 0 when a is "タキオニアン"
    kClampCounter = 1u << 3,     // below 1 becomes 0
    kAllCounterMods = kIcon4Bonus | kIcon38Reduction | kTachyonRule | kClampCounter,
};
// The struck unit t strikes back at a with counter value c (taken before
// the hit landed). Returns the damage a took.
int counterattack(Duel& d, int a, int t, int c, unsigned mods);

// If the defending side has trap icon n: a's HP is halved. Returns whether
// it fired (some skills continue after it).
bool halvingTrap(Duel& d, int n, int a);

// Digits that miss the unit in position 1, 2, 3 of a group skill.
struct MissDigits {
    std::array<std::uint16_t, 3> mask{};
    MissDigits(std::initializer_list<int> p1, std::initializer_list<int> p2,
               std::initializer_list<int> p3);
};
// True (after "Miss...." and a wait) when the random digit misses unit k.
bool positionMiss(Duel& d, int k, const MissDigits& digits);

// Message helpers: a line and its wait.
void say(Duel& d, const std::string& text);    // addLine + waitClick
void announce(Duel& d, const std::string& text);  // showLine + waitClick
// d + "ダメージ与えた！" and its wait; showLine when `show`, else addLine.
void reportDamage(Duel& d, int damage, bool show = false);


}  // namespace kolmar
