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
    Battlefield& f = s.f;
    const bool prayer = s.A().name == "巫女" && s.digitIn({3, 7, 8});
    showAndWait(f.pane, prayer ? "＞聖なる祈り" : "＞数珠");
    for (int k : unitsOf(s.acting)) f.flashUnit(k, FlashColour::Blue);
    f.sound.PlayWaveCh3("kaifuku.wav");
    const int n = prayer ? 2 : 1;
    for (int k : f.livingUnits(s.acting)) {
        heal(f.unit(k), n);
        raise(f.unit(k).mp, n);
    }
    showAndWait(f.pane, prayer ? "全員のHPとMPを 2ずつ回復した！" : "全員のHPとMPを 1ずつ回復した！");
    if (prayer || !f.defendingSideHas(icon::kRosaryTrap)) return;
    f.flashUnit(s.a, FlashColour::Purple);
    defendersHealTrap(f);
}

// 22 エリス
void eris(const SkillContext& s) {
    Battlefield& f = s.f;
    showAndWait(f.pane, "＞エリス");
    bool anyDead = false;
    for (int k : unitsOf(s.acting)) {
        if (f.isAlive(k)) continue;
        anyDead = true;
        if (positionMiss(s, k, miss::kEris)) continue;
        tchar& u = reviveFromCard(s, k);
        u.hp = f.cat.card(u.card).hp / 2 + 1;
        if (f.actingSideHas(icon::kElixir)) {
            showCardPicture(f, k);
            addAndWait(f.pane, u.name + "は無事、蘇った!!");
            continue;
        }
        u.mp = 1;
        u.card = card::kZombie;
        u.element = cardElement(card::kZombie);
        showCardPicture(f, k);
        addAndWait(f.pane, u.name + "はゾンビとなって蘇った!!");
        u.name = "ゾンビ";
    }
    if (!anyDead) addAndWait(f.pane, "効果が無かった....");
}

// 64 集中
void concentration(const SkillContext& s) {
    Battlefield& f = s.f;
    showAndWait(f.pane, "＞集中");
    bool took = false;
    for (int k : sideMatesOf(s.a)) {
        if (!f.isAlive(k)) continue;
        took = true;
        tchar& ally = f.unit(k);
        f.flashUnit(k, FlashColour::Black);
        f.sound.PlayWaveCh3("death.wav");
        heal(s.A(), ally.hp);
        raise(s.A().mp, ally.mp);
        ally.hp = 0;
        ally.mp = 0;
        f.flashUnit(s.a, FlashColour::Blue);
        addAndWait(f.pane, ally.name + "の力をもらった！");
    }
    if (!took) addAndWait(f.pane, "なにも起きなかった...");
    f.sound.PlayWaveCh2("kaifuku.wav");
}

// Two thirds of x plus one, without the overflow of 2 x in 32 bits.
std::int32_t twoThirdsPlusOne(std::int32_t x) {
    return static_cast<std::int32_t>(static_cast<std::int64_t>(x) * 2 / 3 + 1);
}

// 43 憑依
void possession(const SkillContext& s) {
    Battlefield& f = s.f;
    tchar& A = s.A();
    showAndWait(f.pane, "＞憑依");
    const std::int32_t h = twoThirdsPlusOne(A.hp);
    const std::int32_t p = twoThirdsPlusOne(A.mp);
    f.flashUnit(s.a, FlashColour::Black);
    f.sound.PlayWaveCh3("death.wav");
    A.hp = 0;
    A.mp = 0;
    addAndWait(f.pane, A.name + "は吹き飛んだ");
    for (int k : sideMatesOf(s.a)) f.flashUnit(k, FlashColour::Blue);
    f.sound.PlayWaveCh2("kaifuku.wav");
    for (int k : f.livingUnits(s.acting)) {
        tchar& u = f.unit(k);
        if (u.hp <= 0) continue;
        heal(u, h);
        raise(u.mp, p);
    }
    addAndWait(f.pane, "生き残った仲間のHPが" + number(h) + "上昇した");
    addAndWait(f.pane, "生き残った仲間のMPが" + number(p) + "上昇した");
}

// 21 ドッペルゲンガー
void doppelganger(const SkillContext& s) {
    Battlefield& f = s.f;
    tchar& A = s.A();
    tchar& T = s.T();
    showAndWait(f.pane, "＞ドッペルゲンガー");
    f.flashUnit(s.a, FlashColour::White);
    f.flashUnit(s.t, FlashColour::White);
    f.sound.PlayWaveCh3("do.wav");
    if (f.actingSideHas(icon::kReverseDoppel)) {
        A.hp = T.hp;
        addAndWait(f.pane, "わが身のHPを相手と同じ値に変化させた!!");
        if (T.goodStatus == status::kNoGood) return;
        A.goodStatus = std::exchange(T.goodStatus, status::kNoGood);
        addAndWait(f.pane, "相手の強化ステータス効果を自分に転換させた!!");
        return;
    }
    T.hp = A.hp;
    addAndWait(f.pane, "HPをわが身と同じ値に変化させた!!");
    if (A.badStatus == status::kNoBad) return;
    T.badStatus = std::exchange(A.badStatus, status::kNoBad);
    addAndWait(f.pane, "ステータス異状を相手に転換させた!!");
}

// 60 いたずら
void prank(const SkillContext& s) {
    Battlefield& f = s.f;
    tchar& A = s.A();
    tchar& T = s.T();
    const bool rod = f.defendingSideHas(icon::kRod);
    if (A.name == "ぬらﾁｬﾝ") {
        showAndWait(f.pane, "＞いたずらﾁｬﾝ");
        if (!rod) {
            f.flashUnit(s.a, FlashColour::Yellow);
            f.flashUnit(s.t, FlashColour::Yellow);
            f.sound.PlayWaveCh3("talk.wav");
            std::swap(A.hp, T.hp);
            std::swap(A.mp, T.mp);
            showAndWait(f.pane, "相手の" + T.name + "と、あなたの" + A.name + "のHPとMPを入れ替えちゃった！！");
            return;
        }
        // Blocked, the child still plays the plain prank, and is blocked again.
        addAndWait(f.pane, "無効化した....");
    }
    showAndWait(f.pane, "＞いたずら");
    if (rod) {
        addAndWait(f.pane, "無効化した....");
        return;
    }
    f.flashUnit(s.t, FlashColour::Yellow);
    f.sound.PlayWaveCh3("talk.wav");
    std::swap(T.hp, T.mp);
    showAndWait(f.pane, "HPとMPを入れ替えちゃった！！");
}

// 70 Ｍ法
void mMethod(const SkillContext& s) {
    Battlefield& f = s.f;
    const int q = 2 + f.actingSideCount(icon::kBookOfM);
    const std::string said = "敵のHPとMPを 1/" + number(q) + " にさせた！";
    auto divide = [&](int k) {
        f.flashUnit(k, FlashColour::Fuchsia);
        f.sound.PlayWaveCh3("m.wav");
        tchar& u = f.unit(k);
        u.hp /= q;
        u.mp /= q;
        showAndWait(f.pane, said);
    };
    const bool heir = f.actingSideHas(icon::kSorrowOfM) || s.A().name == "Ｍ法継承者";
    if (heir && s.digitIn({3, 5, 7})) {
        showAndWait(f.pane, "＞マクベス");
        for (int k : f.livingUnits(s.defending)) divide(k);
        return;
    }
    showAndWait(f.pane, "＞Ｍ法");
    divide(s.t);
}

// 51 ユージュアル
void usual(const SkillContext& s) {
    Battlefield& f = s.f;
    showAndWait(f.pane, "＞ユージュアル");
    const bool shift = f.actingSideHas(icon::kDimensionShift);
    // Each program tells its own player who gave and who received.
    const char* shifted = s.acting == Side::Own ? "ステータス異状を相手側に転換させた！" : "ステータス異状を転換させられた！";
    for (int k : f.livingUnits(s.acting)) {
        tchar& u = f.unit(k);
        f.flashUnit(k, FlashColour::Blue);
        if (shift) {
            const int m = mirrorIndex(k);
            f.flashUnit(m, FlashColour::White);
            f.unit(m).badStatus = u.badStatus;  // a status of 0 is passed on too
            addAndWait(f.pane, shifted);
        }
        u.badStatus = status::kNoBad;
    }
    f.sound.PlayWaveCh3("kaifuku.wav");
    showAndWait(f.pane, "全員のステータス異状を解除した！");
}

// Runs `effect` on each of the three defending units that `struck` accepts,
// in index order; any other unit says "無効....".
template <class Struck, class Effect>
void eachDefender(const SkillContext& s, Struck struck, Effect effect) {
    for (int k : unitsOf(s.defending)) {
        if (struck(k)) {
            effect(k);
        } else {
            addAndWait(s.f.pane, "無効....");
        }
    }
}

// 34 セイントダンス
void saintDance(const SkillContext& s) {
    Battlefield& f = s.f;
    showAndWait(f.pane, "＞セイント・ダンス");
    // Only the living are struck: a dead unit at 0 HP would come out of the
    // formula with 1 HP and keep its fallen side in the duel.
    auto dark = [&](int k) {
        const tchar& u = f.unit(k);
        return f.isAlive(k) && (isAmong(u.name, kDarkBeings) || f.cat.card(u.card).rarity == card::kDarkClass);
    };
    eachDefender(s, dark, [&](int k) {
        tchar& u = f.unit(k);
        f.sound.PlayWaveCh1("blood.wav");
        f.flashUnit(k, FlashColour::White);
        f.flashUnit(k, FlashColour::Black);
        std::int32_t d = wrapSub(u.hp, 1);
        if (d == 0) d = 1;
        dealDamage(u, d);
        reportDamage(f.pane, d);
    });
}

// 44 青い風
void blueWind(const SkillContext& s) {
    Battlefield& f = s.f;
    showAndWait(f.pane, "＞青い風");
    eachDefender(s, [&](int k) { return f.isAlive(k); }, [&](int k) {
        f.sound.PlayWaveCh1("down.wav");
        f.flashUnit(k, FlashColour::Blue);
        f.flashUnit(k, FlashColour::Black);
        f.unit(k).mp = 0;
        addAndWait(f.pane, "MPを０にした！");
    });
}

// 74 波動
void surge(const SkillContext& s) {
    showAndWait(s.f.pane, "＞波動");
    // The defending program empties its own slots and takes the icons back
    // into its stock; the acting program empties its view of them.
    for (int slot = 0; slot < 2; ++slot) s.f.releaseIcon(s.defending, slot);
}

// 3 盗む
void steal(const SkillContext& s) {
    Battlefield& f = s.f;
    if (f.defendingSideHas(icon::kProtector)) {
        addAndWait(f.pane, "Miss....");
        return;
    }
    f.flashUnit(s.t, FlashColour::White);
    const std::int32_t amount = s.digit / 2 + 1;
    f.sound.PlayWaveCh3("gya.wav");
    // Real money changes hands: each program changes its own player's.
    std::int32_t& money = f.my.money;
    if (s.acting == Side::Own) {
        raise(money, amount);
    } else {
        lowerClamped(money, amount);
    }
    addAndWait(f.pane, "お金を" + number(amount) + "円盗んだ!!（所持金：" + number(money) + "円）");
}

// 4 自殺
void suicide(const SkillContext& s) {
    Battlefield& f = s.f;
    showAndWait(f.pane, "＞自殺");
    f.sound.PlayWaveCh0("bara.wav");
    f.flashUnit(s.a, FlashColour::Red);
    s.A().hp = 0;
    showAndWait(f.pane, s.A().name + "は自殺をはかった！");
    for (int k = 1; k <= 6; ++k) {
        if (k == s.a || !f.isAlive(k)) continue;
        f.flashUnit(k, FlashColour::Black);
        hurt(f.unit(k), 1);
        f.unit(k).badStatus = status::kWeak;
        f.sound.PlayWaveCh2("d.wav");
        addAndWait(f.pane, "HP -1 ＆ <↓>");
    }
}

// 83 食べる
void eat(const SkillContext& s) {
    Battlefield& f = s.f;
    tchar& A = s.A();
    showAndWait(f.pane, "＞食べる");
    f.sound.PlayWaveCh0("taberu.wav");
    f.flashUnit(s.t, FlashColour::Red);
    dealDamage(s.T(), 2);
    addAndWait(f.pane, "2ダメージ与えた!!");
    const EatRow& row = kEatTable[static_cast<std::size_t>(std::clamp(s.digit, 0, 9))];
    addAndWait(f.pane, std::string(row.first));
    f.sound.PlayWaveCh1("e.wav");
    if (row.effect != EatEffect::Nothing) f.flashUnit(s.a, row.flash);
    switch (row.effect) {
        case EatEffect::Heal2: heal(A, 2); break;
        case EatEffect::Regen: A.goodStatus = status::kRegen; break;
        case EatEffect::Promise: A.goodStatus = status::kPromise; break;
        case EatEffect::Poison: A.badStatus = status::kPoison; break;
        case EatEffect::Stone: A.badStatus = status::kStone; break;
        case EatEffect::Nothing: break;
        case EatEffect::Strong: A.goodStatus = status::kStrong; break;
    }
    addAndWait(f.pane, std::string(row.second));
}

constexpr SkillRow kRows[] = {
    {3, "盗む", steal},
    {4, "自殺", suicide},
    {21, "ドッペルゲンガー", doppelganger},
    {22, "エリス", eris},
    {34, "セイントダンス", saintDance},
    {43, "憑依", possession},
    {44, "青い風", blueWind},
    {51, "ユージュアル", usual},
    {60, "いたずら", prank},
    {64, "集中", concentration},
    {70, "Ｍ法", mMethod},
    {74, "波動", surge},
    {80, "数珠", rosary},
    {83, "食べる", eat},
};

}  // namespace

std::span<const SkillRow> specialSkills() { return kRows; }

}  // namespace kolmar
