// Healing, revival, exchanges, icons, money and the skills of chance.
#include "duel/battle/cards.h"
#include "duel/battle/icons.h"
#include "duel/battle/messages.h"
#include "duel/battle/points.h"
#include "duel/battle/skills/blocks.h"
#include "duel/battle/skills/families.h"
#include "duel/battle/unit_pictures.h"

#include <algorithm>
#include <string>
#include <utility>

namespace kolmar {
namespace {

std::string number(std::int32_t n) { return std::to_string(n); }

// 80 数珠
void rosary(const SkillContext& s) {
    const bool prayer = s.A().name == "巫女" && s.digitIn({3, 7, 8});
    s.show(prayer ? "＞聖なる祈り" : "＞数珠");
    for (int k : unitsOf(s.acting)) s.flash(k, FlashColour::Blue);
    s.wave(3, "kaifuku.wav");
    const int n = prayer ? 2 : 1;
    for (int k : s.livingUnits(s.acting)) {
        heal(s.unit(k), n);
        raise(s.unit(k).mp, n);
    }
    s.show(prayer ? "全員のHPとMPを 2ずつ回復した！" : "全員のHPとMPを 1ずつ回復した！");
    if (!prayer && trapSprings(s, icon::kRosaryTrap)) healDefenders(s);
}

// 22 エリス
void eris(const SkillContext& s) {
    s.show("＞エリス");
    bool anyDead = false;
    for (int k : unitsOf(s.acting)) {
        if (s.isAlive(k)) continue;
        anyDead = true;
        if (positionMiss(s, k, miss::kEris)) continue;
        tchar& u = reviveFromCard(s, k);
        u.hp = s.cardOf(u).hp / 2 + 1;
        if (s.actingSideHas(icon::kElixir)) {
            showCardPicture(s.f, k);
            s.add(u.name + "は無事、蘇った!!");
            continue;
        }
        u.mp = 1;
        u.card = card::kZombie;
        u.element = cardElement(card::kZombie);
        showCardPicture(s.f, k);
        s.add(u.name + "はゾンビとなって蘇った!!");
        u.name = "ゾンビ";
    }
    if (!anyDead) s.add("効果が無かった....");
}

// 64 集中
void concentration(const SkillContext& s) {
    s.show("＞集中");
    bool took = false;
    for (int k : sideMatesOf(s.a)) {
        if (!s.isAlive(k)) continue;
        took = true;
        tchar& ally = s.unit(k);
        s.flash(k, FlashColour::Black);
        s.wave(3, "death.wav");
        heal(s.A(), ally.hp);
        raise(s.A().mp, ally.mp);
        ally.hp = 0;
        ally.mp = 0;
        s.flash(s.a, FlashColour::Blue);
        s.add(ally.name + "の力をもらった！");
    }
    if (!took) s.add("なにも起きなかった...");
    s.wave(2, "kaifuku.wav");
}

// Two thirds of x plus one, without the overflow of 2 x in 32 bits.
std::int32_t twoThirdsPlusOne(std::int32_t x) {
    return static_cast<std::int32_t>(static_cast<std::int64_t>(x) * 2 / 3 + 1);
}

// 43 憑依
void possession(const SkillContext& s) {
    tchar& A = s.A();
    s.show("＞憑依");
    const std::int32_t h = twoThirdsPlusOne(A.hp);
    const std::int32_t p = twoThirdsPlusOne(A.mp);
    s.flash(s.a, FlashColour::Black);
    s.wave(3, "death.wav");
    A.hp = 0;
    A.mp = 0;
    s.add(A.name + "は吹き飛んだ");
    for (int k : sideMatesOf(s.a)) s.flash(k, FlashColour::Blue);
    s.wave(2, "kaifuku.wav");
    for (int k : s.livingUnits(s.acting)) {
        tchar& u = s.unit(k);
        if (u.hp <= 0) continue;
        heal(u, h);
        raise(u.mp, p);
    }
    s.add("生き残った仲間のHPが" + number(h) + "上昇した");
    s.add("生き残った仲間のMPが" + number(p) + "上昇した");
}

// 21 ドッペルゲンガー
void doppelganger(const SkillContext& s) {
    tchar& A = s.A();
    tchar& T = s.T();
    s.show("＞ドッペルゲンガー");
    s.flash(s.a, FlashColour::White);
    s.flash(s.t, FlashColour::White);
    s.wave(3, "do.wav");
    if (s.actingSideHas(icon::kReverseDoppel)) {
        A.hp = T.hp;
        s.add("わが身のHPを相手と同じ値に変化させた!!");
        if (T.goodStatus == status::kNoGood) return;
        A.goodStatus = std::exchange(T.goodStatus, status::kNoGood);
        s.add("相手の強化ステータス効果を自分に転換させた!!");
        return;
    }
    T.hp = A.hp;
    s.add("HPをわが身と同じ値に変化させた!!");
    if (A.badStatus == status::kNoBad) return;
    T.badStatus = std::exchange(A.badStatus, status::kNoBad);
    s.add("ステータス異状を相手に転換させた!!");
}

// 60 いたずら
void prank(const SkillContext& s) {
    tchar& A = s.A();
    tchar& T = s.T();
    const bool rod = s.defendingSideHas(icon::kRod);
    if (A.name == "ぬらﾁｬﾝ") {
        s.show("＞いたずらﾁｬﾝ");
        if (!rod) {
            s.flash(s.a, FlashColour::Yellow);
            s.flash(s.t, FlashColour::Yellow);
            s.wave(3, "talk.wav");
            std::swap(A.hp, T.hp);
            std::swap(A.mp, T.mp);
            s.show("相手の" + T.name + "と、あなたの" + A.name + "のHPとMPを入れ替えちゃった！！");
            return;
        }
        // Blocked, the child still plays the plain prank, and is blocked again.
        s.add("無効化した....");
    }
    s.show("＞いたずら");
    if (rod) {
        s.add("無効化した....");
        return;
    }
    s.flash(s.t, FlashColour::Yellow);
    s.wave(3, "talk.wav");
    std::swap(T.hp, T.mp);
    s.show("HPとMPを入れ替えちゃった！！");
}

// 70 Ｍ法
void mMethod(const SkillContext& s) {
    const int q = 2 + s.actingSideCount(icon::kBookOfM);
    const std::string said = "敵のHPとMPを 1/" + number(q) + " にさせた！";
    auto divide = [&](int k) {
        s.flash(k, FlashColour::Fuchsia);
        s.wave(3, "m.wav");
        tchar& u = s.unit(k);
        u.hp /= q;
        u.mp /= q;
        s.show(said);
    };
    const bool heir = s.actingSideHas(icon::kSorrowOfM) || s.A().name == "Ｍ法継承者";
    if (heir && s.digitIn({3, 5, 7})) {
        s.show("＞マクベス");
        for (int k : s.livingUnits(s.defending)) divide(k);
        return;
    }
    s.show("＞Ｍ法");
    divide(s.t);
}

// 51 ユージュアル
void usual(const SkillContext& s) {
    s.show("＞ユージュアル");
    const bool shift = s.actingSideHas(icon::kDimensionShift);
    // Each program tells its own player who gave and who received.
    const char* shifted = s.acting == Side::Own ? "ステータス異状を相手側に転換させた！" : "ステータス異状を転換させられた！";
    for (int k : s.livingUnits(s.acting)) {
        tchar& u = s.unit(k);
        s.flash(k, FlashColour::Blue);
        if (shift) {
            const int m = mirrorIndex(k);
            s.flash(m, FlashColour::White);
            s.unit(m).badStatus = u.badStatus;  // a status of 0 is passed on too
            s.add(shifted);
        }
        u.badStatus = status::kNoBad;
    }
    s.wave(3, "kaifuku.wav");
    s.show("全員のステータス異状を解除した！");
}

// 34 セイントダンス
void saintDance(const SkillContext& s) {
    s.show("＞セイント・ダンス");
    for (int k : unitsOf(s.defending)) {
        tchar& u = s.unit(k);
        // Only the living are struck: a dead unit at 0 HP would come out of
        // the formula with 1 HP and keep its fallen side in the duel.
        if (!s.isAlive(k) || !(isAmong(u.name, kDarkBeings) || s.cardOf(u).rarity == card::kDarkClass)) {
            s.add("無効....");
            continue;
        }
        s.wave(1, "blood.wav");
        s.flash(k, FlashColour::White);
        s.flash(k, FlashColour::Black);
        std::int32_t d = wrapSub(u.hp, 1);
        if (d == 0) d = 1;
        dealDamage(u, d);
        s.reportDamage(d);
    }
}

// 44 青い風
void blueWind(const SkillContext& s) {
    s.show("＞青い風");
    for (int k : unitsOf(s.defending)) {
        if (!s.isAlive(k)) {
            s.add("無効....");
            continue;
        }
        s.wave(1, "down.wav");
        s.flash(k, FlashColour::Blue);
        s.flash(k, FlashColour::Black);
        s.unit(k).mp = 0;
        s.add("MPを０にした！");
    }
}

// 74 波動
void surge(const SkillContext& s) {
    s.show("＞波動");
    // The defending program empties its own slots and takes the icons back
    // into its stock; the acting program empties its view of them.
    for (int slot = 0; slot < 2; ++slot) s.f.releaseIcon(s.defending, slot);
}

// 3 盗む
void steal(const SkillContext& s) {
    if (s.defendingSideHas(icon::kProtector)) {
        s.add("Miss....");
        return;
    }
    s.flash(s.t, FlashColour::White);
    const std::int32_t amount = s.digit / 2 + 1;
    s.wave(3, "gya.wav");
    // Real money changes hands: each program changes its own player's.
    std::int32_t& money = s.f.my.money;
    if (s.acting == Side::Own) {
        raise(money, amount);
    } else {
        lowerClamped(money, amount);
    }
    s.add("お金を" + number(amount) + "円盗んだ!!（所持金：" + number(money) + "円）");
}

// 4 自殺
void suicide(const SkillContext& s) {
    s.show("＞自殺");
    s.wave(0, "bara.wav");
    s.flash(s.a, FlashColour::Red);
    s.A().hp = 0;
    s.show(s.A().name + "は自殺をはかった！");
    for (int k : s.livingUnits()) {
        if (k == s.a) continue;
        s.flash(k, FlashColour::Black);
        hurt(s.unit(k), 1);
        s.unit(k).badStatus = status::kWeak;
        s.wave(2, "d.wav");
        s.add("HP -1 ＆ <↓>");
    }
}

// 83 食べる
void eat(const SkillContext& s) {
    tchar& A = s.A();
    s.show("＞食べる");
    s.wave(0, "taberu.wav");
    s.flash(s.t, FlashColour::Red);
    dealDamage(s.T(), 2);
    s.add("2ダメージ与えた!!");
    const EatRow& row = kEatTable[static_cast<std::size_t>(std::clamp(s.digit, 0, 9))];
    s.add(std::string(row.first));
    s.wave(1, "e.wav");
    if (row.effect != EatEffect::Nothing) s.flash(s.a, row.flash);
    switch (row.effect) {
        case EatEffect::Heal2: heal(A, 2); break;
        case EatEffect::Regen: A.goodStatus = status::kRegen; break;
        case EatEffect::Promise: A.goodStatus = status::kPromise; break;
        case EatEffect::Poison: A.badStatus = status::kPoison; break;
        case EatEffect::Stone: A.badStatus = status::kStone; break;
        case EatEffect::Nothing: break;
        case EatEffect::Strong: A.goodStatus = status::kStrong; break;
    }
    s.add(std::string(row.second));
}

constexpr SkillRow kRows[] = {
    {3, steal, reaches::kMoney},
    {4, suicide},
    {21, doppelganger},
    {22, eris},
    {34, saintDance},
    {43, possession},
    {44, blueWind},
    {51, usual},
    {60, prank},
    {64, concentration},
    {70, mMethod},
    {74, surge, reaches::kIconStock | reaches::kEquipment},
    {80, rosary},
    {83, eat},
};

}  // namespace

std::span<const SkillRow> specialSkills() { return kRows; }

}  // namespace kolmar
