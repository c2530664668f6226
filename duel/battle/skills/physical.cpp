// Physical strikes: the acting unit's HP (or a fixed amount) against the
// target, answered by a counterattack.
#include "duel/battle/cards.h"

#include "duel/battle/icons.h"
#include "duel/battle/messages.h"
#include "duel/battle/points.h"
#include "duel/battle/skills/blocks.h"
#include "duel/battle/skills/families.h"

#include <array>
#include <string_view>

namespace kolmar {
namespace {

// --- でこぴん and the variants its users' names bring ---------------------------

enum class Variant { PoisonBlade, Awakening, Malfunction, StrongStrike, Necromancy };

struct VariantRow {
    std::string_view name;  // the acting unit's name
    DigitSet digits;        // random digits that choose the variant
    Variant kind;
    std::string_view title;  // strong strikes
    int bonus;               // strong strikes
};

constexpr VariantRow kVariants[] = {
    {"毒使い", {3}, Variant::PoisonBlade, "", 0},
    {"ガーディアン", {6, 7}, Variant::Awakening, "", 0},
    {"ハジメロボ覚醒", {1, 5}, Variant::Malfunction, "", 0},
    {"ハジメロボ", {1, 5}, Variant::Malfunction, "", 0},
    {"ロボット", {1, 5}, Variant::Malfunction, "", 0},
    {"ｶｶｯﾃｺﾝｶｲ", {1, 3, 4}, Variant::StrongStrike, "＞ヌンチャク!!", 10},
    {"ゴート兵", {8, 9}, Variant::StrongStrike, "＞ヘルメットブーメラン", 2},
    {"ぱと", {8, 9}, Variant::StrongStrike, "＞くるっく～", 3},
    {"ちかユッカ", {8, 9}, Variant::StrongStrike, "＞機械トンボ", 3},
    {"ガムっ子", {8, 9}, Variant::StrongStrike, "＞チューインガム", 3},
    {"死せる騎士", {6, 8}, Variant::StrongStrike, "＞死のでこぴん", 2},
    {"ﾈｸﾛﾏﾝｻｰ", {1, 2, 3, 4}, Variant::Necromancy, "", 0},
};

const VariantRow* variantFor(const std::string& name, int digit) {
    for (const VariantRow& v : kVariants) {
        if (v.name == name && v.digits.has(digit)) return &v;
    }
    return nullptr;
}

void poisonBlade(const SkillContext& s) {
    s.show("＞毒刃");
    for (int k : s.livingUnits(s.defending)) {
        tchar& U = s.unit(k);
        s.flash(k, FlashColour::Green);
        U.badStatus = status::kPoison;
        dealDamage(U, 1);
        s.wave(3, "do.wav");
        s.add(U.name + "を毒化させ、1ダメージ与えた!!");
    }
}

void awakening(const SkillContext& s) {
    s.show("＞覚醒");
    s.A().hp = 11;
    s.flash(s.a, FlashColour::White);
    s.add(s.A().name + "はHPが11になった....!!");
}

void malfunction(const SkillContext& s) {
    s.show("＞バグ");
    s.flash(s.a, FlashColour::White);
    s.add(s.A().name + "は動作しなかった....");
}

void strongStrike(const SkillContext& s, const VariantRow& v) {
    s.show(std::string(v.title));
    s.flash(s.t, FlashColour::Red);
    const int c = s.T().hp;
    int d = wrapAdd(s.A().hp, v.bonus);
    s.wave(3, "punch.wav");
    d = clampAtZero(hitModifiers(s, s.t, d, kAllHitSteps & ~kAchillesStep));
    dealDamage(s.T(), d);
    s.reportDamage(d);
    counterattack(s, s.t, c, kCounterStanceBonus);
}

void necromancy(const SkillContext& s) {
    s.show("＞ネクロマンス");
    const auto former = turnTarget(s, FlashColour::Black, "ゾンビ", card::kZombie);
    if (!former) return;
    s.T().hp = 1;
    s.T().mp = 1;
    s.add("なんと、" + *former + "をゾンビにしてしまった!!");
}

// The trap icons of the defending side after a plain でこぴん.
void dekopinTraps(const SkillContext& s) {
    if (halvingTrap(s, icon::kDekopinTrap)) trapHealsTarget(s);
    if (trapSprings(s, icon::kCockatriceTrap, 1)) {
        s.A().badStatus = status::kStone;
        s.add(s.A().name + "は石化してしまった!!");
        trapHealsTarget(s);
    }
}

void plainDekopin(const SkillContext& s) {
    s.show("＞でこぴん");
    s.flash(s.t, FlashColour::Red);
    const int c = s.T().hp;
    int d = s.A().hp;
    s.wave(3, "punch.wav");

    d = clampAtZero(hitModifiers(s, s.t, d));
    if (s.digit == 3 || s.actingSideHasIconNamed(icon_name::kDekopinMaster)) {
        raise(d, 2);
        s.add("クリティカル!!");
    }
    if (s.digit == 4 && !s.actingSideHasIconNamed(icon_name::kDekopinLicence)) {
        d = 0;
        s.add("Miss....");
    }
    d = physicalGuards(s, s.t, d, kNameGuard | kMagicWayGuard);
    if (s.defendingSideHasIconNamed(icon_name::kDekopinRival)) d = 0;
    d = physicalGuards(s, s.t, d, kJudgementGuard);

    dealDamage(s.T(), d);
    s.reportDamage(d);

    if (s.actingSideHas(icon::kBloodRing) || s.A().name == "Ｖ・Ｂ・Ｓ") {
        heal(s.A(), 1);
        s.add("吸血＞HPが 1回復した！");
    }
    if (s.actingSideHas(icon::kIlia)) {
        s.flash(s.t, FlashColour::Green);
        s.T().badStatus = status::kPoison;
        s.add("毒化させた！");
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

// --- Blows at the target answered with its whole HP ---------------------------

struct Blow {
    FlashColour flash;  // on the target
    bool soundFirst;    // ken.wav before the flash
};

// d at the target, which strikes back with its HP from before the blow.
void blowAtTarget(const SkillContext& s, int d, Blow b, const Strike& k) {
    const int c = s.T().hp;
    if (!b.soundFirst) s.flash(s.t, b.flash);
    s.wave(3, "ken.wav");
    if (b.soundFirst) s.flash(s.t, b.flash);
    landStrike(s, s.t, d, c, k);
}

// Every living defending unit in turn, flashed red, takes the damage `base`
// gives at that moment and strikes back with half its HP plus counterPlus.
template <class Base>
void strikeEachDefender(const SkillContext& s, int counterPlus, unsigned guards, Base base) {
    for (int u : s.livingUnits(s.defending)) {
        s.flash(u, FlashColour::Red);
        const int c = s.unit(u).hp / 2 + counterPlus;
        landStrike(s, u, base(), c,
                   {.guards = guards, .lateMissDigit = 5, .sound = "ken.wav", .report = Line::Show});
    }
}

// The acting side's dead units.
int deadActingUnits(const SkillContext& s) { return 3 - s.livingUnits(s.acting).size(); }

// --- 弓矢狼 ----------------------------------------------------------------------

// One arrow at u: half of each one's HP plus 1, and the archer's own bonuses.
void arrow(const SkillContext& s, int u, bool first, const Strike& k) {
    s.flash(u, FlashColour::Red);
    const int c = s.unit(u).hp / 2 + 1;
    int d = s.A().hp / 2 + 1;
    s.wave(3, "lazer.wav");
    if (s.A().name == "弓矢狼") raise(d, 1);
    raise(d, s.actingSideCount(icon::kWolfFang));
    if (first && s.A().name == "魔矢" && s.digit == 6) {
        raise(d, 2);
        s.add("魔気が弓矢に宿った!!");
    }
    landStrike(s, u, d, c, k);
}

// 11 弓矢狼
void bowWolf(const SkillContext& s) {
    s.show("＞弓矢狼");
    const unsigned guards = kMagicWayGuard | kNameGuard;
    arrow(s, s.t, true, {.criticalDigit = 7, .missDigit = 8, .guards = guards, .shatter = true});
    // The second arrow flies at the target's neighbour, with A's HP after the counter.
    const int u = nextOnSide(s.t);
    if (!s.isAlive(u)) {
        s.add("２発目は外れた....");
        return;
    }
    arrow(s, u, false, {.criticalDigit = 9, .missDigit = 2, .guards = guards, .shatter = true});
}

// 14 ドラゴンバスター
void dragonBuster(const SkillContext& s) {
    s.show("＞ドラゴンバスター");
    if (!isAmong(s.T().name, kDragons)) {
        s.add("無効....");
        return;
    }
    s.wave(1, "ryu.wav");
    s.flash(s.t, FlashColour::Green);
    const int d = s.T().hp;
    hurt(s.T(), d);
    s.reportDamage(d);
}

// 30 シルヴィア剣
void sylviaSword(const SkillContext& s) {
    s.show("＞シルヴィア剣");
    strikeEachDefender(s, 0, kAllGuards, [&] { return s.A().hp / 2; });
    halvingTrap(s, icon::kSylviaTrap);
}

// --- 自爆 -------------------------------------------------------------------------

void allOrNothing(const SkillContext& s) {
    s.show("＞ALLorNothing!!");
    s.flash(s.a, FlashColour::White);
    s.wave(3, "baku.wav");
    if (s.digit <= 4) {
        s.add("億万長者！");
        s.flash(s.t, FlashColour::Red);
        s.wave(2, "punch.wav");
        const int d = s.T().hp;
        hurt(s.T(), d);
        s.reportDamage(d);
    } else {
        s.wave(2, "no.wav");
        s.A().hp = 0;
        s.add("無一文！");
    }
}

// 31 自爆
void selfDestruct(const SkillContext& s) {
    if (s.A().name == "ｷﾞｬﾝﾌﾞﾗｰ") {
        allOrNothing(s);
        return;
    }
    s.show("＞自爆");
    s.flash(s.a, FlashColour::White);
    s.wave(3, "baku.wav");
    s.A().hp = 0;
    s.show("吹き飛んだ！");
    if (trapSprings(s, icon::kSelfDestructTrap)) {
        s.add("自爆は無意味に終わった....");
        return;
    }
    int d = s.T().hp;
    if (s.T().element == kLight) lower(d, 1);
    d = clampAtZero(hitModifiers(s, s.t, d, kShieldSteps));
    if (s.digit == 4) {
        d = 0;
        s.add("Miss....");
    }
    s.flash(s.t, FlashColour::Red);
    s.wave(2, "punch.wav");
    hurt(s.T(), d);
    s.reportDamage(d, Line::Show);
}

// 33 暗黒剣
void darkSword(const SkillContext& s) {
    s.show("＞暗黒剣");
    if (s.defendingSideHas(icon::kHolyRobe) || s.T().element == kNone) {
        s.add("無効....");
        return;
    }
    blowAtTarget(s, s.A().hp, {FlashColour::Black, false},
                 {.bonus = 2, .guards = kAllGuards, .counterBonus = 2, .counterMods = kClampCounter});
}

// 73 ヴァイスクロイツ
void weissKreuz(const SkillContext& s) {
    s.show("＞ヴァイスクロイツ");
    if (s.defendingSideHas(icon::kBlackRobe) || s.T().element != kNone) {
        s.add("無効....");
        return;
    }
    blowAtTarget(s, s.A().hp, {FlashColour::White, false},
                 {.bonus = 2, .guards = kAllGuards, .counterMods = kClampCounter});
}

// 53 時間剣
void timeSword(const SkillContext& s) {
    const int turn = s.f.st.turn;
    if (s.actingSideHas(icon::kTimeScroll)) {
        s.show("＞タイムパラドックス");
        strikeEachDefender(s, 1, kNameGuard | kMagicWayGuard, [&] { return turn / 2 + 1; });
        return;
    }
    s.show("＞時間剣");
    blowAtTarget(s, turn, {FlashColour::White, true},
                 {.guards = kNameGuard | kMagicWayGuard, .counterMods = kClampCounter});
}

// 90 タマネギ斬り
void onionSlash(const SkillContext& s) {
    s.show("＞タマネギ斬り");
    blowAtTarget(s, s.digit + 1, {FlashColour::Red, false},
                 {.criticalDigit = 5, .missDigit = 6, .guards = kNameGuard | kMagicWayGuard});
    if (trapSprings(s, icon::kOnionTrap, 3)) {
        s.A().hp = 1;
        s.add(s.A().name + "はHPが 1になった!!");
    }
}

// --- 解放 -------------------------------------------------------------------------

// By acting side (the own one first) and slot.
constexpr std::array<std::array<std::string_view, 2>, 2> kIconBroken{{
    {"アイコン1が砕けた！", "アイコン2が砕けた！"},
    {"相手のアイコン1が砕けた！", "相手のアイコン2が砕けた！"},
}};

// 55 解放
void release(const SkillContext& s) {
    s.show("＞解放");
    int d = 0;
    // The acting side breaks its own icons. The local player's are the
    // equipment itself: gone for good, not back into the collection.
    const auto& broken = kIconBroken[s.acting == Side::Own ? 0 : 1];
    for (int slot = 0; slot < 2; ++slot) {
        if (s.f.icon(s.acting, slot) == icon::kNone) continue;
        s.f.setIcon(s.acting, slot, icon::kNone);
        s.add(std::string(broken[static_cast<std::size_t>(slot)]));
        raise(d, 3);
    }
    for (int u : s.livingUnits(s.defending)) {
        s.flash(u, FlashColour::Yellow);
        // d runs on from unit to unit with each one's adjustments in it.
        d = clampAtZero(hitModifiers(s, u, d, kElementAndShieldSteps));
        if (s.digit == 5) {
            d = 0;
            s.add("Miss....");
        }
        dealDamage(s.unit(u), d);
        s.wave(3, "baku.wav");
        s.reportDamage(d, Line::Show);
    }
}

// 82 ビンタ
void slap(const SkillContext& s) {
    s.show("＞ビンタ");
    for (int position : kSlapTable[static_cast<std::size_t>(s.digit)]) {
        const int u = unitAt(s.defending, position);
        if (!s.isAlive(u)) {
            s.add("Miss....");
            continue;
        }
        s.flash(u, FlashColour::Red);
        const int c = s.unit(u).hp / 2 + 1;
        landStrike(s, u, s.A().hp / 2, c,
                   {.criticalDigit = 4, .criticalBonus = 1, .missDigit = 3, .digitLine = Line::Show,
                    .guards = kNameGuard | kMagicWayGuard, .lateMissDigit = 5, .sound = "ken.wav",
                    .report = Line::Show, .shatter = true, .counterMods = kCounterStanceBonus | kClampCounter});
    }
}

// 84 弱さは強さ
void weaknessIsStrength(const SkillContext& s) {
    const int dead = deadActingUnits(s);
    if (s.actingSideHas(icon::kWeakHeart) || s.A().name == "弱者") {
        s.show("＞ウィークネス・ボム");
        strikeEachDefender(s, 1, kNameGuard, [&] { return (s.A().hp <= 1 ? 2 : 1) + 2 * dead; });
        return;
    }
    s.show("＞弱さは強さ");
    const int d = 1 + 3 * dead + (s.A().hp <= 1 ? 2 : 0);
    blowAtTarget(s, d, {FlashColour::White, true}, {.guards = kNameGuard, .counterMods = kClampCounter});
}

// 94 メテオ
void meteor(const SkillContext& s) {
    s.show("＞メテオ");
    for (int n : kMeteorTable[static_cast<std::size_t>(s.digit)]) {
        // The table counts from the acting side: its own units are 1-3.
        const int u = s.acting == Side::Own ? n : mirrorIndex(n);
        if (!s.isAlive(u)) {
            s.add("Miss....");
            continue;
        }
        s.flash(u, FlashColour::Red);
        int d = s.unit(u).goodStatus == status::kCloud ? 0 : 2;
        if (s.digit == 9) {
            raise(d, 1);
            s.show("クリティカル!!");
        }
        d = clampAtZero(physicalGuards(s, u, d, kNameGuard));
        dealDamage(s.unit(u), d);
        s.wave(3, "baku.wav");
        s.reportDamage(d, Line::Show);
    }
}

constexpr SkillRow kRows[] = {
    {10, dekopin},
    {11, bowWolf},
    {14, dragonBuster},
    {30, sylviaSword},
    {31, selfDestruct},
    {33, darkSword},
    {53, timeSword},
    {55, release, reaches::kEquipment},
    {73, weissKreuz},
    {82, slap},
    {84, weaknessIsStrength},
    {90, onionSlash},
    {94, meteor},
};

}  // namespace

std::span<const SkillRow> physicalSkills() { return kRows; }

}  // namespace kolmar
