#include "duel/setup/start_tables.h"

#include "data/wrap.h"

#include <algorithm>
#include <initializer_list>
#include <string>

namespace kolmar {
namespace {

using status::Bad;
using status::Good;

Side otherSide(Side s) { return s == Side::Own ? Side::Opponent : Side::Own; }

template <typename F>
void eachUnit(Duel& d, Side owner, F f) {
    for (int k : Duel::unitsOf(owner)) f(d.unit(k));
}

// hp/mp changes for the units of one element.
void byElement(Duel& d, Side owner, int element, int hp, int mp) {
    eachUnit(d, owner, [&](tchar& u) {
        if (u.element != element) return;
        u.hp = wrapAdd(u.hp, hp);
        u.mp = wrapAdd(u.mp, mp);
    });
}

bool named(const tchar& u, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return u.name == n; });
}

bool sameCards(const Duel& d, Side side) {
    auto k = Duel::unitsOf(side);
    return d.unit(k[0]).card == d.unit(k[1]).card && d.unit(k[1]).card == d.unit(k[2]).card;
}

bool sameElements(const Duel& d, Side side) {
    auto k = Duel::unitsOf(side);
    return d.unit(k[0]).element == d.unit(k[1]).element &&
           d.unit(k[1]).element == d.unit(k[2]).element;
}

bool isTrapIcon(int icon) { return (icon >= 68 && icon <= 77) || (icon >= 83 && icon <= 87); }

}  // namespace

void applySideIconEffects(Duel& d, Side owner) {
    auto has = [&](int n) { return d.sideHas(owner, n); };
    struct ElementIcon {
        int icon, element;
    };
    for (ElementIcon e : {ElementIcon{19, kFire}, {20, kWater}, {21, kLight}, {22, kDark}, {23, kNone}}) {
        if (has(e.icon)) eachUnit(d, owner, [&](tchar& u) { u.element = e.element; });
    }
    auto statusFor = [&](int icon, int element, int good, int hp, int mp) {
        if (!has(icon)) return;
        eachUnit(d, owner, [&](tchar& u) {
            if (u.element != element) return;
            u.goodStatus = good;
            u.hp = wrapAdd(u.hp, hp);
            u.mp = wrapAdd(u.mp, mp);
        });
    };
    statusFor(28, kFire, Good::kStrong, 0, 0);
    statusFor(29, kWater, Good::kRegen, 0, 0);
    statusFor(30, kLight, Good::kPromise, -1, -1);
    statusFor(31, kDark, Good::kCloud, 0, -1);
    statusFor(32, kNone, Good::kShield, -1, 0);
    for (int icon : {36, 37, 38, 40}) {
        if (has(icon)) eachUnit(d, owner, [](tchar& u) { u.hp = wrapSub(u.hp, 1); });
    }
    if (has(153)) {  // 背水の陣: both sides
        for (int k = 1; k <= 6; ++k) d.unit(k).badStatus = Bad::kTime3;
    }
    if (has(167)) {  // 平等
        int hp = 0, mp = 0;
        eachUnit(d, owner, [&](tchar& u) { hp = wrapAdd(hp, u.hp); });
        eachUnit(d, owner, [&](tchar& u) { u.hp = hp / 3; });
        eachUnit(d, owner, [&](tchar& u) { mp = wrapAdd(mp, u.mp); });
        eachUnit(d, owner, [&](tchar& u) { u.mp = mp / 3; });
    }
}

void applySlotIconEffects(Duel& d, Side owner, int slot) {
    const int icon = d.icon(owner, slot);
    const Side other = otherSide(owner);
    const auto units = Duel::unitsOf(owner);
    tchar& first = d.unit(units[0]);
    auto every = [&](int hp, int mp, int bad) {
        eachUnit(d, owner, [&](tchar& u) {
            u.hp = wrapAdd(u.hp, hp);
            u.mp = wrapAdd(u.mp, mp);
            if (bad >= 0) u.badStatus = bad;
        });
    };
    switch (icon) {
        case 0: byElement(d, owner, kFire, 1, 0); break;
        case 1: byElement(d, owner, kWater, 1, 0); break;
        case 2: byElement(d, owner, kLight, 1, 0); break;
        case 3: byElement(d, owner, kDark, 1, 0); break;
        case 6: byElement(d, owner, kFire, 0, 1); break;
        case 7: byElement(d, owner, kWater, 0, 1); break;
        case 8: byElement(d, owner, kLight, 0, 1); break;
        case 9: byElement(d, owner, kDark, 0, 1); break;
        case 10: byElement(d, owner, kNone, 1, 1); break;
        case 11: byElement(d, owner, kFire, 2, 0); byElement(d, owner, kWater, -1, 0); break;
        case 12: byElement(d, owner, kWater, 2, 0); byElement(d, owner, kFire, -1, 0); break;
        case 13: byElement(d, owner, kLight, 2, 0); byElement(d, owner, kDark, -1, 0); break;
        case 14: byElement(d, owner, kDark, 2, 0); byElement(d, owner, kLight, -1, 0); break;
        case 15: byElement(d, owner, kFire, 0, 2); byElement(d, owner, kWater, 0, -1); break;
        case 16: byElement(d, owner, kWater, 0, 2); byElement(d, owner, kFire, 0, -1); break;
        case 17: byElement(d, owner, kLight, 0, 2); byElement(d, owner, kDark, 0, -1); break;
        case 18: byElement(d, owner, kDark, 0, 2); byElement(d, owner, kLight, 0, -1); break;
        case 39:
            eachUnit(d, owner, [](tchar& u) {
                if (u.name == "ｶｶｯﾃｺﾝｶｲ") u.hp = wrapAdd(u.hp, 3);
            });
            break;
        case 43:  // 訓練生バッチ
            eachUnit(d, owner, [](tchar& u) {
                if (named(u, {"訓練生", "訓練生２年", "訓練生３年", "訓練卒業生", "暗殺訓練生"}))
                    u.mp = wrapAdd(u.mp, 3);
            });
            break;
        case 47: every(3, 0, Bad::kPoison); break;    // 聖痕
        case 48: every(4, 0, Bad::kCurse); break;     // 呪十字
        case 49: every(5, 0, Bad::kStone); break;     // ｶﾞﾆｭﾒｰﾄ･ｽﾚﾄｽ
        case 50:                                      // 死の約束
            eachUnit(d, owner, [](tchar& u) {
                u.hp = wrapSub(u.hp, 5);
                u.goodStatus = Good::kPromise;
            });
            break;
        case 54: every(2, 0, Bad::kWeak); break;      // 印籠
        case 58:                                      // Ｄ＆Ｄ
            eachUnit(d, owner, [&](tchar& u) {
                if (d.cat.card(u.card).hp == 0) u.hp = wrapAdd(u.hp, 3);
            });
            break;
        case 64:                                      // Ｄ＆Ｄ２
            eachUnit(d, owner, [&](tchar& u) {
                if (d.cat.card(u.card).mp == 0) u.mp = wrapAdd(u.mp, 3);
            });
            break;
        case 65: {                                    // ユージ
            int filled = 0;
            for (int s = 0; s < 2; ++s) filled += d.icon(other, s) != -1 ? 1 : 0;
            every(0, 2 * filled, -1);
            break;
        }
        case 77: {                                    // アンチトラップ
            int traps = 0;
            for (int s = 0; s < 2; ++s) traps += isTrapIcon(d.icon(other, s)) ? 1 : 0;
            every(2 * traps, 0, -1);
            break;
        }
        case 96:                                      // crop
            first.hp = wrapAdd(first.hp, 3);
            d.unit(units[1]).hp = wrapSub(d.unit(units[1]).hp, 3);
            break;
        case 112: first.hp = wrapAdd(first.hp, 1); break;   // ｽﾃｨｯｸﾊﾟﾝ
        case 113: first.mp = wrapAdd(first.mp, 1); break;   // 蛍草
        case 114: first.goodStatus = Good::kPromise; break; // ぬらたま
        case 115: first.goodStatus = Good::kRegen; break;   // 林ライス
        case 147:                                     // おさげ入団試験
            eachUnit(d, owner, [](tchar& u) {
                if (named(u, {"ﾌﾟﾚﾘｭｰﾀﾞ", "巫女", "ルナステッパー", "ｼｭｰﾃｨﾝｸﾞ･ｽﾀｰ", "占い士"}))
                    u.hp = wrapAdd(u.hp, 2);
            });
            break;
        case 41:
            if (sameCards(d, owner)) every(1, 0, -1);
            break;
        case 60:                                      // エレメンタル
            if (sameElements(d, other)) every(2, 0, -1);
            break;
        default:
            break;
    }
}

const std::array<Transformation, 9>& transformations() {
    static const std::array<Transformation, 9> table{{
        {62, -1, "ゴッド", 4, 20, Good::kMagicWay, "cg/god.bmp", Control::pic1, FlashColour::White},
        {52, -1, "ハデス", 23, 8, Good::kPromise, "cg/hades.bmp", Control::pic1, FlashColour::Black},
        {0, 99, "実戦兵", 13, 0, Good::kCloud, nullptr, Control::pic2, FlashColour::Black},
        {19, 100, "フィガロ", 15, 10, Good::kShield, nullptr, Control::pic1, FlashColour::White},
        {9, 101, "呪術士マグマ", 13, 1, Good::kBerserk, nullptr, Control::pic3, FlashColour::Red},
        {48, 102, "右腕ｦ失ｯﾀﾋﾞﾝﾀｷﾝｸﾞ", 18, 3, Good::kPromise, nullptr, Control::pic4, FlashColour::White},
        {27, 104, "ﾚﾌﾄｷﾝｸﾞ", 15, 1, Good::kStrong, nullptr, Control::pic6, FlashColour::White},
        {20, 103, "オクタビー兵", 10, 8, Good::kRegen, nullptr, Control::pic5, FlashColour::Yellow},
        {14, 105, "南極老人星", 10, 13, Good::kMagicWay, nullptr, Control::pic7, FlashColour::Fuchsia},
    }};
    return table;
}

}  // namespace kolmar
