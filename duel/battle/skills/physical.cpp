// Physical strikes: the acting unit's HP (or a fixed amount) against the
// target, answered by a counterattack.
#include "duel/battle/cards.h"

#include "duel/battle/icons.h"
#include "duel/battle/messages.h"
#include "duel/battle/points.h"
#include "duel/battle/skills/blocks.h"
#include "duel/battle/skills/families.h"
#include "duel/battle/unit_pictures.h"

#include <array>
#include <string_view>

namespace kolmar {
namespace {

// --- でこぴん and the variants its users' names bring ---------------------------

enum class Variant { PoisonBlade, Awakening, Malfunction, StrongStrike, Necromancy };

struct VariantRow {
    std::string_view name;  // the acting unit's name
    std::uint16_t digits;   // random digits that choose the variant
    Variant kind;
    std::string_view title;  // strong strikes
    int bonus;               // strong strikes
};

constexpr std::uint16_t digitSet(std::initializer_list<int> ds) {
    std::uint16_t m = 0;
    for (int x : ds) m = static_cast<std::uint16_t>(m | (1u << x));
    return m;
}

constexpr VariantRow kVariants[] = {
    {"毒使い", digitSet({3}), Variant::PoisonBlade, "", 0},
    {"ガーディアン", digitSet({6, 7}), Variant::Awakening, "", 0},
    {"ハジメロボ覚醒", digitSet({1, 5}), Variant::Malfunction, "", 0},
    {"ハジメロボ", digitSet({1, 5}), Variant::Malfunction, "", 0},
    {"ロボット", digitSet({1, 5}), Variant::Malfunction, "", 0},
    {"ｶｶｯﾃｺﾝｶｲ", digitSet({1, 3, 4}), Variant::StrongStrike, "＞ヌンチャク!!", 10},
    {"ゴート兵", digitSet({8, 9}), Variant::StrongStrike, "＞ヘルメットブーメラン", 2},
    {"ぱと", digitSet({8, 9}), Variant::StrongStrike, "＞くるっく～", 3},
    {"ちかユッカ", digitSet({8, 9}), Variant::StrongStrike, "＞機械トンボ", 3},
    {"ガムっ子", digitSet({8, 9}), Variant::StrongStrike, "＞チューインガム", 3},
    {"死せる騎士", digitSet({6, 8}), Variant::StrongStrike, "＞死のでこぴん", 2},
    {"ﾈｸﾛﾏﾝｻｰ", digitSet({1, 2, 3, 4}), Variant::Necromancy, "", 0},
};

const VariantRow* variantFor(const std::string& name, int digit) {
    if (digit < 0 || digit > 9) return nullptr;
    for (const VariantRow& v : kVariants) {
        if (v.name == name && (v.digits & (1u << digit))) return &v;
    }
    return nullptr;
}

void poisonBlade(const SkillContext& s) {
    Battlefield& f = s.f;
    showAndWait(f.pane, "＞毒刃");
    for (int k : f.livingUnits(s.defending)) {
        tchar& U = f.unit(k);
        f.flashUnit(k, FlashColour::Green);
        U.badStatus = status::kPoison;
        dealDamage(U, 1);
        f.sound.PlayWaveCh3("do.wav");
        addAndWait(f.pane, U.name + "を毒化させ、1ダメージ与えた!!");
    }
}

void awakening(const SkillContext& s) {
    showAndWait(s.f.pane, "＞覚醒");
    s.A().hp = 11;
    s.f.flashUnit(s.a, FlashColour::White);
    addAndWait(s.f.pane, s.A().name + "はHPが11になった....!!");
}

void malfunction(const SkillContext& s) {
    showAndWait(s.f.pane, "＞バグ");
    s.f.flashUnit(s.a, FlashColour::White);
    addAndWait(s.f.pane, s.A().name + "は動作しなかった....");
}

void strongStrike(const SkillContext& s, const VariantRow& v) {
    Battlefield& f = s.f;
    showAndWait(f.pane, std::string(v.title));
    f.flashUnit(s.t, FlashColour::Red);
    const int c = s.T().hp;
    int d = wrapAdd(s.A().hp, v.bonus);
    f.sound.PlayWaveCh3("punch.wav");
    d = clampAtZero(hitModifiers(s, s.t, d, 5));
    dealDamage(s.T(), d);
    reportDamage(f.pane, d);
    counterattack(s, s.t, c, kIcon4Bonus);
}

void necromancy(const SkillContext& s) {
    Battlefield& f = s.f;
    showAndWait(f.pane, "＞ネクロマンス");
    f.flashUnit(s.t, FlashColour::Black);
    f.sound.PlayWaveCh3("blood.wav");
    if (f.defendingSideHas(icon::kProtector)) {
        addAndWait(f.pane, "....無効化された");
        return;
    }
    tchar& T = s.T();
    const std::string former = T.name;
    T.name = "ゾンビ";
    T.card = card::kZombie;
    T.hp = 1;
    T.mp = 1;
    // The picture follows the card, as it does for every unit.
    showCardPicture(f, s.t);
    addAndWait(f.pane, "なんと、" + former + "をゾンビにしてしまった!!");
}

// The trap icons of the defending side after a plain でこぴん.
void dekopinTraps(const SkillContext& s) {
    Battlefield& f = s.f;
    if (halvingTrap(s, icon::kDekopinTrap)) {
        f.flashUnit(s.t, FlashColour::Blue);
        heal(s.T(), 1);
        addAndWait(f.pane, s.T().name + "のHP 1回復");
    }
    if (f.defendingSideHas(icon::kCockatriceTrap) && positionOf(s.t) == 1) {
        f.flashUnit(s.a, FlashColour::Purple);
        showAndWait(f.pane, "<トラップ!!>");
        s.A().badStatus = status::kStone;
        addAndWait(f.pane, s.A().name + "は石化してしまった!!");
        f.flashUnit(s.t, FlashColour::Blue);
        heal(s.T(), 1);
        addAndWait(f.pane, s.T().name + "のHP 1回復");
    }
}

void plainDekopin(const SkillContext& s) {
    Battlefield& f = s.f;
    showAndWait(f.pane, "＞でこぴん");
    f.flashUnit(s.t, FlashColour::Red);
    const int c = s.T().hp;
    int d = s.A().hp;
    f.sound.PlayWaveCh3("punch.wav");

    d = clampAtZero(hitModifiers(s, s.t, d));
    if (s.digit == 3 || f.sideHasIconNamed(s.acting, icon_name::kDekopinMaster)) {
        raise(d, 2);
        addAndWait(f.pane, "クリティカル!!");
    }
    if (s.digit == 4 && !f.sideHasIconNamed(s.acting, icon_name::kDekopinLicence)) {
        d = 0;
        addAndWait(f.pane, "Miss....");
    }
    d = physicalGuards(s, s.t, d, kNameGuard | kMagicWayGuard);
    if (f.sideHasIconNamed(s.defending, icon_name::kDekopinRival)) d = 0;
    d = physicalGuards(s, s.t, d, kJudgementGuard);

    dealDamage(s.T(), d);
    reportDamage(f.pane, d);

    if (f.actingSideHas(icon::kBloodRing) || s.A().name == "Ｖ・Ｂ・Ｓ") {
        heal(s.A(), 1);
        addAndWait(f.pane, "吸血＞HPが 1回復した！");
    }
    if (f.actingSideHas(icon::kIlia)) {
        f.flashUnit(s.t, FlashColour::Green);
        s.T().badStatus = status::kPoison;
        addAndWait(f.pane, "毒化させた！");
    }
    frozenShatter(s, s.t);
    counterattack(s, s.t, c, kAllCounterMods);
    dekopinTraps(s);
}

// 10 でこぴん
void dekopin(const SkillContext& s) {
    const VariantRow* v = variantFor(s.A().name, s.digit);
    if (!v) {
        plainDekopin(s);
        return;
    }
    switch (v->kind) {
        case Variant::PoisonBlade: poisonBlade(s); break;
        case Variant::Awakening: awakening(s); break;
        case Variant::Malfunction: malfunction(s); break;
        case Variant::StrongStrike: strongStrike(s, *v); break;
        case Variant::Necromancy: necromancy(s); break;
    }
}

constexpr SkillRow kRows[] = {
    {10, "でこぴん", dekopin},
};

}  // namespace

std::span<const SkillRow> physicalSkills() { return kRows; }

}  // namespace kolmar
