#include "duel/battle/skills_physical.h"

#include "duel/battle/battle_blocks.h"
#include "duel/battle/duel.h"
#include "duel/battle/unit_pictures.h"

#include <string_view>

namespace kolmar {
namespace {

// --- でこぴん and its variants ----------------------------------------------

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

void poisonBlade(Duel& d) {
    announce(d, "＞毒刃");
    for (int k : d.defendingUnits()) {
        if (!d.isAlive(k)) continue;
        tchar& U = d.unit(k);
        d.flashUnit(k, FlashColour::Green);
        U.badStatus = status::kPoison;
        U.hp = clampAtZero(U.hp - 1);
        d.sound.PlayWaveCh3("do.wav");
        say(d, U.name + "を毒化させ、1ダメージ与えた!!");
    }
}

void awakening(Duel& d, int a) {
    announce(d, "＞覚醒");
    d.unit(a).hp = 11;
    d.flashUnit(a, FlashColour::White);
    say(d, d.unit(a).name + "はHPが11になった....!!");
}

void malfunction(Duel& d, int a) {
    announce(d, "＞バグ");
    d.flashUnit(a, FlashColour::White);
    say(d, d.unit(a).name + "は動作しなかった....");
}

void strongStrike(Duel& d, int a, int t, const VariantRow& v) {
    announce(d, std::string(v.title));
    d.flashUnit(t, FlashColour::Red);
    int c = d.unit(t).hp;
    int dmg = d.unit(a).hp + v.bonus;
    d.sound.PlayWaveCh3("punch.wav");
    dmg = clampAtZero(hitModifiers(d, a, t, dmg, 5));
    tchar& T = d.unit(t);
    T.hp -= dmg;
    if (T.hp < 0) T.hp = 0;
    reportDamage(d, dmg);
    counterattack(d, a, t, c, kIcon4Bonus);
}

void necromancy(Duel& d, int t) {
    announce(d, "＞ネクロマンス");
    d.flashUnit(t, FlashColour::Black);
    d.sound.PlayWaveCh3("blood.wav");
    if (d.defendingSideHas(81)) {
        say(d, "....無効化された");
        return;
    }
    tchar& T = d.unit(t);
    std::string former = T.name;
    T.name = "ゾンビ";
    T.card = 103;
    T.hp = 1;
    T.mp = 1;
    // The picture follows the card, as it does for every unit.
    showCardPicture(d, t);
    say(d, "なんと、" + former + "をゾンビにしてしまった!!");
}

// The rest of the plain strike after the hit: the trap icons of the
// defending side.
void dekopinTraps(Duel& d, int a, int t) {
    if (halvingTrap(d, 69, a)) {
        d.flashUnit(t, FlashColour::Blue);
        d.unit(t).hp += 1;
        say(d, d.unit(t).name + "のHP 1回復");
    }
    if (d.defendingSideHas(83) && positionOf(t) == 1) {
        d.flashUnit(a, FlashColour::Purple);
        announce(d, "<トラップ!!>");
        d.unit(a).badStatus = status::kStone;
        say(d, d.unit(a).name + "は石化してしまった!!");
        d.flashUnit(t, FlashColour::Blue);
        d.unit(t).hp += 1;
        say(d, d.unit(t).name + "のHP 1回復");
    }
}

void plainDekopin(Duel& d, int a, int t) {
    const Side acting = d.actingSide();
    const Side defending = d.defendingSide();
    const int rd = d.st.randomDigit;

    announce(d, "＞でこぴん");
    d.flashUnit(t, FlashColour::Red);
    int c = d.unit(t).hp;
    int dmg = d.unit(a).hp;
    d.sound.PlayWaveCh3("punch.wav");

    dmg = clampAtZero(hitModifiers(d, a, t, dmg));
    if (rd == 3 || d.sideHasIconNamed(acting, "でこぴんマスター")) {
        dmg += 2;
        say(d, "クリティカル!!");
    }
    if (rd == 4 && !d.sideHasIconNamed(acting, "でこぴん免許")) {
        dmg = 0;
        say(d, "Miss....");
    }
    dmg = physicalGuards(d, a, t, dmg, kNameGuard | kMagicWayGuard);
    if (d.sideHasIconNamed(defending, "でこぴんライバル")) dmg = 0;
    dmg = physicalGuards(d, a, t, dmg, kJudgementGuard);

    tchar& T = d.unit(t);
    T.hp -= dmg;
    if (T.hp < 0) T.hp = 0;
    reportDamage(d, dmg);

    tchar& A = d.unit(a);
    if (d.actingSideHas(37) || A.name == "Ｖ・Ｂ・Ｓ") {
        A.hp += 1;
        say(d, "吸血＞HPが 1回復した！");
    }
    if (d.actingSideHas(108)) {
        d.flashUnit(t, FlashColour::Green);
        T.badStatus = status::kPoison;
        say(d, "毒化させた！");
    }
    frozenShatter(d, t);
    counterattack(d, a, t, c, kAllCounterMods);
    dekopinTraps(d, a, t);
}

}  // namespace

void skillDekopin(Duel& d) {
    const int a = d.st.attacker;
    const int t = d.st.target;
    const VariantRow* v = variantFor(d.unit(a).name, d.st.randomDigit);
    if (!v) {
        plainDekopin(d, a, t);
        return;
    }
    switch (v->kind) {
        case Variant::PoisonBlade: poisonBlade(d); break;
        case Variant::Awakening: awakening(d, a); break;
        case Variant::Malfunction: malfunction(d, a); break;
        case Variant::StrongStrike: strongStrike(d, a, t, *v); break;
        case Variant::Necromancy: necromancy(d, t); break;
    }
}

}  // namespace kolmar
