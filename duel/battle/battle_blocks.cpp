#include "duel/battle/battle_blocks.h"

#include "duel/battle/duel.h"

namespace kolmar {

bool elementBeats(int a, int b) {
    return (a == kLight && b == kDark) || (a == kDark && b == kLight) ||
           (a == kWater && b == kFire) || (a == kFire && b == kWater);
}

bool sharesElement(int a, int b) { return a == b && a != kNone; }

int hitModifiers(const Duel& d, int a, int t, int damage, int lastStep) {
    const tchar& A = d.unit(a);
    const tchar& D = d.unit(t);
    if (lastStep >= 1 && A.goodStatus == status::kStrong) damage += 2;
    if (lastStep >= 2 && D.badStatus == status::kWeak) damage += 2;
    if (lastStep >= 3 && elementBeats(A.element, D.element)) damage += 1;
    if (lastStep >= 4 && sharesElement(A.element, D.element)) damage -= 1;
    if (lastStep >= 5 && D.goodStatus == status::kShield) damage -= 3;
    if (lastStep >= 6 && D.goodStatus == status::kShield) damage -= 2 * d.defendingSideCount(92);
    return damage;
}

int magicModifiers(const Duel& d, int a, int t, int m) {
    const tchar& A = d.unit(a);
    const tchar& D = d.unit(t);
    if (A.goodStatus == status::kStrong) m += 2;
    if (D.badStatus == status::kWeak) m += 2;
    if (elementBeats(A.element, D.element)) m += 1;
    if (sharesElement(A.element, D.element)) m -= 1;
    if (D.element == kNone) m -= 1;
    if (D.goodStatus == status::kCloud) m -= 3 + 2 * d.defendingSideCount(93);
    m = clampAtZero(m);
    if (D.name == "ｵｸﾀﾋﾞｱﾝ妃" || D.name == "閻魔") m = 0;
    return m;
}

bool nameGuard(const Duel& d, int t) {
    const std::string& n = d.unit(t).name;
    return n == "ｵｸﾀﾋﾞｱﾝ妃" || n == "堕ちるｶﾙﾛ";
}

bool magicWayGuard(const Duel& d, int t) {
    const tchar& D = d.unit(t);
    return D.goodStatus == status::kMagicWay && D.hp < D.mp;
}

bool judgementGuard(const Duel& d, int a, int t) {
    bool book = d.sideHas(Side::Own, 109) || d.sideHas(Side::Opponent, 109);
    return book && d.unit(t).hp < d.unit(a).hp;
}

int physicalGuards(const Duel& d, int a, int t, int damage, unsigned guards) {
    if ((guards & kNameGuard) && nameGuard(d, t)) return 0;
    if ((guards & kMagicWayGuard) && magicWayGuard(d, t)) return 0;
    if ((guards & kJudgementGuard) && judgementGuard(d, a, t)) return 0;
    return damage;
}

int mpDamageWithOverflow(Duel& d, int t, int m) {
    tchar& D = d.unit(t);
    D.mp -= m;
    int overflow = 0;
    if (D.mp < 0) {
        overflow = -D.mp;
        D.mp = 0;
    }
    D.hp -= overflow;
    return overflow;
}

void frozenShatter(Duel& d, int t, int channel) {
    tchar& D = d.unit(t);
    if (D.badStatus != status::kFrozen) return;
    d.sound.PlayWave(channel, "bara.wav");
    d.flashUnit(t, FlashColour::White);
    D.hp = 0;
    say(d, "凍結した肉体が、バラバラと崩れてしまった！");
    if (D.element == kWater) {
        D.badStatus = status::kNoBad;
        D.hp = 1;
        say(d, D.name + "はなんとか持ちこたえた!!");
    }
}

int counterattack(Duel& d, int a, int t, int c, unsigned mods) {
    tchar& A = d.unit(a);
    d.flashUnit(a, FlashColour::Red);
    if ((mods & kIcon4Bonus) && d.unit(t).element == kNone) c += d.defendingSideCount(4);
    if (mods & kIcon38Reduction) c -= d.actingSideCount(38);
    if ((mods & kTachyonRule) && A.name == "タキオニアン") c = 0;
    if (mods & kClampCounter) c = clampAtZero(c);
    A.hp -= c;
    d.sound.PlayWaveCh3("punch.wav");
    d.pane.addLine("反撃＞ " + std::to_string(c) + "ダメージ食らった！");
    if (A.hp < 0) A.hp = 0;
    d.pane.waitClick();
    return c;
}

bool halvingTrap(Duel& d, int n, int a) {
    if (!d.defendingSideHas(n)) return false;
    tchar& A = d.unit(a);
    d.flashUnit(a, FlashColour::Purple);
    announce(d, "<トラップ!!>");
    A.hp = A.hp / 2;
    say(d, A.name + "のHPが半減した!!");
    return true;
}

MissDigits::MissDigits(std::initializer_list<int> p1, std::initializer_list<int> p2,
                       std::initializer_list<int> p3) {
    const std::initializer_list<int>* lists[] = {&p1, &p2, &p3};
    for (std::size_t p = 0; p < 3; ++p) {
        for (int digit : *lists[p]) {
            if (digit >= 0 && digit <= 9) mask[p] = static_cast<std::uint16_t>(mask[p] | (1u << digit));
        }
    }
}

bool positionMiss(Duel& d, int k, const MissDigits& digits) {
    int rd = d.st.randomDigit;
    if (rd < 0 || rd > 9) return false;
    if (!(digits.mask[static_cast<std::size_t>(positionOf(k) - 1)] & (1u << rd))) return false;
    say(d, "Miss....");
    return true;
}

void say(Duel& d, const std::string& text) {
    d.pane.addLine(text);
    d.pane.waitClick();
}

void announce(Duel& d, const std::string& text) {
    d.pane.showLine(text);
    d.pane.waitClick();
}

void reportDamage(Duel& d, int damage, bool show) {
    std::string text = std::to_string(damage) + "ダメージ与えた！";
    if (show) {
        announce(d, text);
    } else {
        say(d, text);
    }
}


}  // namespace kolmar
