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
    showAndWait(s.f.pane, "＞ネクロマンス");
    const auto former = turnTarget(s, FlashColour::Black, "ゾンビ", card::kZombie);
    if (!former) return;
    s.T().hp = 1;
    s.T().mp = 1;
    addAndWait(s.f.pane, "なんと、" + *former + "をゾンビにしてしまった!!");
}

// The trap icons of the defending side after a plain でこぴん.
void dekopinTraps(const SkillContext& s) {
    Battlefield& f = s.f;
    if (halvingTrap(s, icon::kDekopinTrap)) trapHealsTarget(s);
    if (f.defendingSideHas(icon::kCockatriceTrap) && positionOf(s.t) == 1) {
        f.flashUnit(s.a, FlashColour::Purple);
        showAndWait(f.pane, "<トラップ!!>");
        s.A().badStatus = status::kStone;
        addAndWait(f.pane, s.A().name + "は石化してしまった!!");
        trapHealsTarget(s);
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

// --- Blows at the target answered with its whole HP ---------------------------

struct Blow {
    FlashColour flash;  // on the target
    bool soundFirst;    // ken.wav before the flash
};

// d at the target, which strikes back with its HP from before the blow.
void blowAtTarget(const SkillContext& s, int d, Blow b, const Strike& k) {
    Battlefield& f = s.f;
    const int c = s.T().hp;
    if (!b.soundFirst) f.flashUnit(s.t, b.flash);
    f.sound.PlayWaveCh3("ken.wav");
    if (b.soundFirst) f.flashUnit(s.t, b.flash);
    landStrike(s, s.t, d, c, k);
}

// Every living defending unit in turn, flashed red, takes the damage `base`
// gives at that moment and strikes back with half its HP plus counterPlus.
template <class Base>
void strikeEachDefender(const SkillContext& s, int counterPlus, unsigned guards, Base base) {
    for (int u : s.f.livingUnits(s.defending)) {
        s.f.flashUnit(u, FlashColour::Red);
        const int c = s.f.unit(u).hp / 2 + counterPlus;
        landStrike(s, u, base(), c,
                   {.guards = guards, .lateMissDigit = 5, .sound = "ken.wav", .report = Line::Show});
    }
}

// The acting side's dead units.
int deadActingUnits(const SkillContext& s) { return 3 - s.f.livingUnits(s.acting).size(); }

// --- 弓矢狼 ----------------------------------------------------------------------

// One arrow at u: half of each one's HP plus 1, and the archer's own bonuses.
void arrow(const SkillContext& s, int u, bool first, const Strike& k) {
    Battlefield& f = s.f;
    f.flashUnit(u, FlashColour::Red);
    const int c = f.unit(u).hp / 2 + 1;
    int d = s.A().hp / 2 + 1;
    f.sound.PlayWaveCh3("lazer.wav");
    if (s.A().name == "弓矢狼") raise(d, 1);
    raise(d, f.actingSideCount(icon::kWolfFang));
    if (first && s.A().name == "魔矢" && s.digit == 6) {
        raise(d, 2);
        addAndWait(f.pane, "魔気が弓矢に宿った!!");
    }
    landStrike(s, u, d, c, k);
}

// 11 弓矢狼
void bowWolf(const SkillContext& s) {
    Battlefield& f = s.f;
    showAndWait(f.pane, "＞弓矢狼");
    const unsigned guards = kMagicWayGuard | kNameGuard;
    arrow(s, s.t, true, {.criticalDigit = 7, .missDigit = 8, .guards = guards, .shatter = true});
    // The second arrow flies at the target's neighbour, with A's HP after the counter.
    const int u = nextOnSide(s.t);
    if (!f.isAlive(u)) {
        addAndWait(f.pane, "２発目は外れた....");
        return;
    }
    arrow(s, u, false, {.criticalDigit = 9, .missDigit = 2, .guards = guards, .shatter = true});
}

// 14 ドラゴンバスター
void dragonBuster(const SkillContext& s) {
    Battlefield& f = s.f;
    showAndWait(f.pane, "＞ドラゴンバスター");
    if (!isAmong(s.T().name, kDragons)) {
        addAndWait(f.pane, "無効....");
        return;
    }
    f.sound.PlayWaveCh1("ryu.wav");
    f.flashUnit(s.t, FlashColour::Green);
    const int d = s.T().hp;
    hurt(s.T(), d);
    reportDamage(f.pane, d);
}

// 30 シルヴィア剣
void sylviaSword(const SkillContext& s) {
    showAndWait(s.f.pane, "＞シルヴィア剣");
    strikeEachDefender(s, 0, kAllGuards, [&] { return s.A().hp / 2; });
    halvingTrap(s, icon::kSylviaTrap);
}

// --- 自爆 -------------------------------------------------------------------------

void allOrNothing(const SkillContext& s) {
    Battlefield& f = s.f;
    showAndWait(f.pane, "＞ALLorNothing!!");
    f.flashUnit(s.a, FlashColour::White);
    f.sound.PlayWaveCh3("baku.wav");
    if (s.digit <= 4) {
        addAndWait(f.pane, "億万長者！");
        f.flashUnit(s.t, FlashColour::Red);
        f.sound.PlayWaveCh2("punch.wav");
        const int d = s.T().hp;
        hurt(s.T(), d);
        reportDamage(f.pane, d);
    } else {
        f.sound.PlayWaveCh2("no.wav");
        s.A().hp = 0;
        addAndWait(f.pane, "無一文！");
    }
}

// 31 自爆
void selfDestruct(const SkillContext& s) {
    if (s.A().name == "ｷﾞｬﾝﾌﾞﾗｰ") {
        allOrNothing(s);
        return;
    }
    Battlefield& f = s.f;
    showAndWait(f.pane, "＞自爆");
    f.flashUnit(s.a, FlashColour::White);
    f.sound.PlayWaveCh3("baku.wav");
    s.A().hp = 0;
    showAndWait(f.pane, "吹き飛んだ！");
    if (f.defendingSideHas(icon::kSelfDestructTrap)) {
        f.flashUnit(s.a, FlashColour::Purple);
        showAndWait(f.pane, "<トラップ!!>");
        addAndWait(f.pane, "自爆は無意味に終わった....");
        return;
    }
    int d = s.T().hp;
    if (s.T().element == kLight) lower(d, 1);
    d = clampAtZero(hitModifiers(s, s.t, d, 6, 5));  // the shield and icon 92 alone
    if (s.digit == 4) {
        d = 0;
        addAndWait(f.pane, "Miss....");
    }
    f.flashUnit(s.t, FlashColour::Red);
    f.sound.PlayWaveCh2("punch.wav");
    hurt(s.T(), d);
    reportDamage(f.pane, d, Line::Show);
}

// 33 暗黒剣
void darkSword(const SkillContext& s) {
    showAndWait(s.f.pane, "＞暗黒剣");
    if (s.f.defendingSideHas(icon::kHolyRobe) || s.T().element == kNone) {
        addAndWait(s.f.pane, "無効....");
        return;
    }
    blowAtTarget(s, s.A().hp, {FlashColour::Black, false},
                 {.bonus = 2, .guards = kAllGuards, .counterBonus = 2, .counterMods = kClampCounter});
}

// 73 ヴァイスクロイツ
void weissKreuz(const SkillContext& s) {
    showAndWait(s.f.pane, "＞ヴァイスクロイツ");
    if (s.f.defendingSideHas(icon::kBlackRobe) || s.T().element != kNone) {
        addAndWait(s.f.pane, "無効....");
        return;
    }
    blowAtTarget(s, s.A().hp, {FlashColour::White, false},
                 {.bonus = 2, .guards = kAllGuards, .counterMods = kClampCounter});
}

// 53 時間剣
void timeSword(const SkillContext& s) {
    const int turn = s.f.st.turn;
    if (s.f.actingSideHas(icon::kTimeScroll)) {
        showAndWait(s.f.pane, "＞タイムパラドックス");
        strikeEachDefender(s, 1, kNameGuard | kMagicWayGuard, [&] { return turn / 2 + 1; });
        return;
    }
    showAndWait(s.f.pane, "＞時間剣");
    blowAtTarget(s, turn, {FlashColour::White, true},
                 {.guards = kNameGuard | kMagicWayGuard, .counterMods = kClampCounter});
}

// 90 タマネギ斬り
void onionSlash(const SkillContext& s) {
    Battlefield& f = s.f;
    showAndWait(f.pane, "＞タマネギ斬り");
    blowAtTarget(s, s.digit + 1, {FlashColour::Red, false},
                 {.criticalDigit = 5, .missDigit = 6, .guards = kNameGuard | kMagicWayGuard});
    if (f.defendingSideHas(icon::kOnionTrap) && positionOf(s.t) == 3) {
        f.flashUnit(s.a, FlashColour::Purple);
        showAndWait(f.pane, "<トラップ!!>");
        s.A().hp = 1;
        addAndWait(f.pane, s.A().name + "はHPが 1になった!!");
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
    Battlefield& f = s.f;
    showAndWait(f.pane, "＞解放");
    int d = 0;
    // The acting side breaks its own icons. The local player's are the
    // equipment itself: gone for good, not back into the collection.
    const auto& broken = kIconBroken[s.acting == Side::Own ? 0 : 1];
    for (int slot = 0; slot < 2; ++slot) {
        if (f.icon(s.acting, slot) == icon::kNone) continue;
        f.setIcon(s.acting, slot, icon::kNone);
        addAndWait(f.pane, std::string(broken[static_cast<std::size_t>(slot)]));
        raise(d, 3);
    }
    for (int u : f.livingUnits(s.defending)) {
        f.flashUnit(u, FlashColour::Yellow);
        // d runs on from unit to unit with each one's adjustments in it.
        d = clampAtZero(hitModifiers(s, u, d, 6, 3));
        if (s.digit == 5) {
            d = 0;
            addAndWait(f.pane, "Miss....");
        }
        dealDamage(f.unit(u), d);
        f.sound.PlayWaveCh3("baku.wav");
        reportDamage(f.pane, d, Line::Show);
    }
}

// 82 ビンタ
void slap(const SkillContext& s) {
    Battlefield& f = s.f;
    showAndWait(f.pane, "＞ビンタ");
    for (int position : kSlapTable[static_cast<std::size_t>(s.digit)]) {
        const int u = unitAt(s.defending, position);
        if (!f.isAlive(u)) {
            addAndWait(f.pane, "Miss....");
            continue;
        }
        f.flashUnit(u, FlashColour::Red);
        const int c = f.unit(u).hp / 2 + 1;
        landStrike(s, u, s.A().hp / 2, c,
                   {.criticalDigit = 4, .criticalBonus = 1, .missDigit = 3, .digitLine = Line::Show,
                    .guards = kNameGuard | kMagicWayGuard, .lateMissDigit = 5, .sound = "ken.wav",
                    .report = Line::Show, .shatter = true, .counterMods = kIcon4Bonus | kClampCounter});
    }
}

// 84 弱さは強さ
void weaknessIsStrength(const SkillContext& s) {
    const int dead = deadActingUnits(s);
    if (s.f.actingSideHas(icon::kWeakHeart) || s.A().name == "弱者") {
        showAndWait(s.f.pane, "＞ウィークネス・ボム");
        strikeEachDefender(s, 1, kNameGuard, [&] { return (s.A().hp <= 1 ? 2 : 1) + 2 * dead; });
        return;
    }
    showAndWait(s.f.pane, "＞弱さは強さ");
    const int d = 1 + 3 * dead + (s.A().hp <= 1 ? 2 : 0);
    blowAtTarget(s, d, {FlashColour::White, true}, {.guards = kNameGuard, .counterMods = kClampCounter});
}

// 94 メテオ
void meteor(const SkillContext& s) {
    Battlefield& f = s.f;
    showAndWait(f.pane, "＞メテオ");
    for (int n : kMeteorTable[static_cast<std::size_t>(s.digit)]) {
        // The table counts from the acting side: its own units are 1-3.
        const int u = s.acting == Side::Own ? n : mirrorIndex(n);
        if (!f.isAlive(u)) {
            addAndWait(f.pane, "Miss....");
            continue;
        }
        f.flashUnit(u, FlashColour::Red);
        int d = f.unit(u).goodStatus == status::kCloud ? 0 : 2;
        if (s.digit == 9) {
            raise(d, 1);
            showAndWait(f.pane, "クリティカル!!");
        }
        d = clampAtZero(physicalGuards(s, u, d, kNameGuard));
        dealDamage(f.unit(u), d);
        f.sound.PlayWaveCh3("baku.wav");
        reportDamage(f.pane, d, Line::Show);
    }
}

constexpr SkillRow kRows[] = {
    {10, "でこぴん", dekopin},
    {11, "弓矢狼", bowWolf},
    {14, "ドラゴンバスター", dragonBuster},
    {30, "シルヴィア剣", sylviaSword},
    {31, "自爆", selfDestruct},
    {33, "暗黒剣", darkSword},
    {53, "時間剣", timeSword},
    {55, "解放", release},
    {73, "ヴァイスクロイツ", weissKreuz},
    {82, "ビンタ", slap},
    {84, "弱さは強さ", weaknessIsStrength},
    {90, "タマネギ斬り", onionSlash},
    {94, "メテオ", meteor},
};

}  // namespace

std::span<const SkillRow> physicalSkills() { return kRows; }

}  // namespace kolmar
