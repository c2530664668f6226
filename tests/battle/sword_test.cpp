// 魔剣 on the duel fixture: its strike, then each spirit the acting side
// holds. Own unit 1 strikes opponent unit 4 on the own turn.
#include "duel_fixture.h"

#include <functional>

namespace kolmar::test {
namespace {

using Lines = std::vector<std::string>;
using Flash = RecordingDuelView::Flash;
using Sounds = std::vector<std::pair<int, std::string>>;

struct StrikeCase {
    const char* what;
    std::function<void(DuelFixture&)> setup;  // on 兵1 (8 HP, 3 MP) and 兵4 (6 HP)
    int aHp, aMp, tHp;
    Lines lines;
};

TEST(MagicSword, TheStrike) {
    const StrikeCase cases[] = {
        {"HP - 1 each way", [](DuelFixture&) {}, 3, 2, 0,
         {"＞魔剣 (MP -1)", "7ダメージ与えた！", "反撃＞ 5ダメージ食らった！"}},
        {"exactly 1 MP", [](DuelFixture& f) { f.d.unit(1).mp = 1; }, 3, 0, 0,
         {"＞魔剣 (MP -1)", "7ダメージ与えた！", "反撃＞ 5ダメージ食らった！"}},
        {"0 MP: nothing but the message", [](DuelFixture& f) { f.d.unit(1).mp = 0; }, 8, 0, 6,
         {"ＭＰが足りなかった...."}},
        {"1 HP strikes for 0; against 1 HP the counter is 0",
         [](DuelFixture& f) {
             f.d.unit(1).hp = 1;
             f.d.unit(4).hp = 1;
         },
         1, 2, 1, {"＞魔剣 (MP -1)", "0ダメージ与えた！", "反撃＞ 0ダメージ食らった！"}},
        {"all six hit modifiers: strengthened against a shield and アキレス",
         [](DuelFixture& f) {
             f.d.unit(1).goodStatus = status::kStrong;
             f.d.unit(4).goodStatus = status::kShield;
             f.opponentIcons(92, -1);
         },
         3, 2, 2, {"＞魔剣 (MP -1)", "4ダメージ与えた！", "反撃＞ 5ダメージ食らった！"}},
        {"the judgement guard", [](DuelFixture& f) { f.opponentIcons(109, -1); }, 3, 2, 6,
         {"＞魔剣 (MP -1)", "0ダメージ与えた！", "反撃＞ 5ダメージ食らった！"}},
        {"the counter modifiers: icon 4 twice, icon 38 once",
         [](DuelFixture& f) {
             f.opponentIcons(4, 4);
             f.ownIcons(38, -1);
         },
         2, 2, 0, {"＞魔剣 (MP -1)", "7ダメージ与えた！", "反撃＞ 6ダメージ食らった！"}},
        {"a frozen target shatters; the counter is its HP before the strike",
         [](DuelFixture& f) { f.d.unit(4).badStatus = status::kFrozen; }, 3, 2, 0,
         {"＞魔剣 (MP -1)", "7ダメージ与えた！", "凍結した肉体が、バラバラと崩れてしまった！", "反撃＞ 5ダメージ食らった！"}},
    };
    for (const StrikeCase& c : cases) {
        DuelFixture f;
        f.d.unit(1).hp = 8;
        f.d.unit(1).mp = 3;
        f.d.unit(4).hp = 6;
        c.setup(f);
        f.ownAction(1, 4, 54, 0);
        f.runSkill();
        EXPECT_EQ(f.d.unit(1).hp, c.aHp) << c.what;
        EXPECT_EQ(f.d.unit(1).mp, c.aMp) << c.what;
        EXPECT_EQ(f.d.unit(4).hp, c.tHp) << c.what;
        EXPECT_EQ(f.lines(), c.lines) << c.what;
        EXPECT_TRUE(f.view.animations.empty()) << c.what;
        if (c.lines.size() == 1) {
            EXPECT_TRUE(f.sound.calls.empty()) << c.what;
            EXPECT_TRUE(f.view.flashes.empty()) << c.what;
        } else {
            EXPECT_EQ(f.sound.calls.front(), (std::pair<int, std::string>{3, "ken.wav"})) << c.what;
            EXPECT_EQ(f.view.flashes.front(), (Flash{4, FlashColour::Red})) << c.what;
        }
    }
}

// タキオニアン (6 HP, 3 MP) strikes 兵4 (20 HP, 4 MP) for 5 and takes no
// counter; the case's spirits follow. All of no element.
const tchar kStriker{"タキオニアン", 0, 0, kNone, 0, 6, 3};
const tchar kStruck{"兵4", 0, 0, kNone, 0, 20, 4};
const Lines kStrikeLines{"＞魔剣 (MP -1)", "5ダメージ与えた！", "反撃＞ 0ダメージ食らった！"};

struct SpiritCase {
    const char* what;
    int icon1, icon2;                         // the acting side's slots
    std::function<void(DuelFixture&)> setup;  // before the strike
    tchar a, t;                               // afterwards
    Lines lines;                              // after the strike's
    std::vector<Flash> flashes;               // after the strike's
    Sounds sounds;                            // after the strike's
};

tchar with(tchar u, std::function<void(tchar&)> change) {
    change(u);
    return u;
}
tchar hpMp(const tchar& u, int hp, int mp) {
    return with(u, [&](tchar& x) {
        x.hp = hp;
        x.mp = mp;
    });
}

const std::vector<SpiritCase>& spiritCases() {
    const Flash tWhite{4, FlashColour::White}, tRed{4, FlashColour::Red}, aWhite{1, FlashColour::White};
    const std::pair<int, std::string> maken{2, "maken.wav"}, ken2{0, "ken2.wav"};
    const tchar a = hpMp(kStriker, 6, 2);  // after the strike
    auto element = [](int e) { return [e](DuelFixture& f) { f.d.unit(4).element = e; }; };
    auto bad = [](int b) { return [b](tchar& u) { u.badStatus = b; }; };
    auto good = [](const tchar& u, int g) { return with(u, [g](tchar& x) { x.goodStatus = g; }); };
    auto statuses = [](int aBad, int aGood, int tBad, int tGood) {
        return [=](DuelFixture& f) {
            f.d.unit(1).badStatus = aBad;
            f.d.unit(1).goodStatus = aGood;
            f.d.unit(4).badStatus = tBad;
            f.d.unit(4).goodStatus = tGood;
        };
    };
    const Lines monoLines{"精霊効果＞相手の有効ステータスと、自分のバッドステータスを交換", "都合よくステータスが入れ替わった！"};
    static const std::vector<SpiritCase> cases{
        {"アポロン on no element: 1", 154, -1, nullptr, a, hpMp(kStruck, 14, 4),
         {"精霊効果＞火属性追加攻撃", "兵4に 1ダメージ！"}, {tWhite, tRed}, {maken, ken2}},
        {"アポロン on water: 4", 154, -1, element(kWater), a,
         with(hpMp(kStruck, 11, 4), [](tchar& u) { u.element = kWater; }),
         {"精霊効果＞火属性追加攻撃", "兵4に 4ダメージ！"}, {tWhite, tRed}, {maken, ken2}},
        {"アポロン on fire: 0", 154, -1, element(kFire), a,
         with(hpMp(kStruck, 15, 4), [](tchar& u) { u.element = kFire; }),
         {"精霊効果＞火属性追加攻撃", "兵4に 0ダメージ！"}, {tWhite, tRed}, {maken, ken2}},
        {"青龍 on fire: 4", -1, 155, element(kFire), a,
         with(hpMp(kStruck, 11, 4), [](tchar& u) { u.element = kFire; }),
         {"精霊効果＞水属性追加攻撃", "兵4に 4ダメージ！"}, {tWhite, {4, FlashColour::Blue}}, {maken, ken2}},
        {"青龍 on water: 0", -1, 155, element(kWater), a,
         with(hpMp(kStruck, 15, 4), [](tchar& u) { u.element = kWater; }),
         {"精霊効果＞水属性追加攻撃", "兵4に 0ダメージ！"}, {tWhite, {4, FlashColour::Blue}}, {maken, ken2}},
        {"ヘラ: the target's MP becomes A's HP", 156, -1, nullptr, hpMp(kStriker, 10, 2), hpMp(kStruck, 15, 0),
         {"精霊効果＞相手のＭＰを、我がＨＰに転化", "兵4のMP 4をHPとして吸収した！"},
         {tWhite, {4, FlashColour::Fuchsia}, {1, FlashColour::Blue}}, {maken, ken2}},
        {"アテナ: A's HP and MP one up", 157, -1, nullptr, hpMp(kStriker, 7, 3), hpMp(kStruck, 15, 4),
         {"精霊効果＞回復", "タキオニアンのHP・MPが 1ずつ回復した！"}, {aWhite, {1, FlashColour::Blue}}, {maken, ken2}},
        {"アテナ in both slots acts once", 157, 157, nullptr, hpMp(kStriker, 7, 3), hpMp(kStruck, 15, 4),
         {"精霊効果＞回復", "タキオニアンのHP・MPが 1ずつ回復した！"}, {aWhite, {1, FlashColour::Blue}}, {maken, ken2}},
        {"a spirit counts by the catalogue name of its icon", 5, -1,
         [](DuelFixture& f) { f.cat.icons[5].name = "精霊・アテナ"; }, hpMp(kStriker, 7, 3), hpMp(kStruck, 15, 4),
         {"精霊効果＞回復", "タキオニアンのHP・MPが 1ずつ回復した！"}, {aWhite, {1, FlashColour::Blue}}, {maken, ken2}},
        {"スキャナー against two icons: 6", 158, -1, [](DuelFixture& f) { f.opponentIcons(10, 20); }, a,
         hpMp(kStruck, 9, 4), {"精霊効果＞相手の装備アイコン数×3ダメージ", "兵4に 6ダメージ与えた！"},
         {tWhite, tRed}, {maken, ken2}},
        {"スキャナー against no icons: 0", 158, -1, nullptr, a, hpMp(kStruck, 15, 4),
         {"精霊効果＞相手の装備アイコン数×3ダメージ", "兵4に 0ダメージ与えた！"}, {tWhite, tRed}, {maken, ken2}},
        {"スキャナー takes HP below 0", 158, -1,
         [](DuelFixture& f) {
             f.d.unit(4).hp = 3;
             f.opponentIcons(-1, 10);
         },
         a, hpMp(kStruck, -3, 4), {"精霊効果＞相手の装備アイコン数×3ダメージ", "兵4に 3ダメージ与えた！"},
         {tWhite, tRed}, {maken, ken2}},
        {"ほしくず: 占星術 after its title", 159, -1, nullptr, hpMp(kStriker, 4, 0), hpMp(kStruck, 15, 3),
         {"精霊効果＞占星術同時発動", "MPを1削った！", "0ダメージ与えた！", "反撃＞MPを4削られた！", "2ダメージ食らった！"},
         {{4, FlashColour::Yellow}, {1, FlashColour::Yellow}}, {maken, {3, "magic.wav"}, {3, "magic.wav"}}},
        {"毒蛾", 160, -1, nullptr, a, with(hpMp(kStruck, 15, 4), bad(status::kDeadlyPoison)),
         {"精霊効果＞猛毒化", "猛毒化した！"}, {{4, FlashColour::Green}}, {maken, {3, "awa.wav"}}},
        {"ﾌﾟﾛﾒﾃｳｽ", 161, -1, nullptr, a, with(hpMp(kStruck, 15, 4), bad(status::kJail)),
         {"精霊効果＞<牢>化", "巨大な鎖にはばまれた！"}, {tWhite}, {maken, {3, "sleep.wav"}}},
        {"ポイペー gives <牢>, whatever its title says", 162, -1, nullptr, a,
         with(hpMp(kStruck, 15, 4), bad(status::kJail)), {"精霊効果＞<病気>化", "病におかされた！"}, {tWhite},
         {maken, {3, "down.wav"}}},
        {"コイオス", 164, -1, nullptr, a, with(hpMp(kStruck, 15, 4), bad(status::kFrozen)),
         {"精霊効果＞<凍結>化", "凍りついた！"}, {tWhite}, {maken, {3, "bli.wav"}}},
        {"メディア", 165, -1, nullptr, a, with(hpMp(kStruck, 15, 4), bad(status::kConfusion)),
         {"精霊効果＞<混乱>化", "心がおかしくなった！"}, {tWhite}, {maken, {3, "cat.wav"}}},
        {"モノ: A's bad status to the target, the target's good status to A", 163, -1,
         statuses(status::kCurse, status::kRegen, status::kPoison, status::kStrong), good(a, status::kStrong),
         with(hpMp(kStruck, 15, 4), bad(status::kCurse)), monoLines, {tWhite, aWhite}, {maken, {3, "e.wav"}}},
        {"モノ: A without a bad status clears the target's", 163, -1,
         statuses(0, 0, status::kPoison, status::kStrong), good(a, status::kStrong), hpMp(kStruck, 15, 4), monoLines,
         {tWhite, aWhite}, {maken, {3, "e.wav"}}},
        {"モノ: a target without a good status clears A's", 163, -1,
         statuses(status::kCurse, status::kRegen, 0, 0), a, with(hpMp(kStruck, 15, 4), bad(status::kCurse)),
         monoLines, {tWhite, aWhite}, {maken, {3, "e.wav"}}},
        {"インプ: 吸血 after its title", 166, -1, nullptr, hpMp(kStriker, 0, 0), hpMp(kStruck, 13, 4),
         {"精霊効果＞吸血同時発動", "MPを2使って、HPを2吸い取った！", "反撃＞ 15ダメージ食らった！"},
         {tRed, {1, FlashColour::Red}}, {maken, {3, "blood.wav"}, {3, "punch.wav"}}},
        {"インプ refused by icon 34", 166, -1, [](DuelFixture& f) { f.opponentIcons(34, -1); }, a,
         hpMp(kStruck, 15, 4), {"精霊効果＞吸血同時発動", "無効化した...."}, {}, {maken}},
        {"インプ after アポロン, whatever the slots' order", 166, 154, element(kWater), hpMp(kStriker, 0, 0),
         with(hpMp(kStruck, 9, 4), [](tchar& u) { u.element = kWater; }),
         {"精霊効果＞火属性追加攻撃", "兵4に 4ダメージ！", "精霊効果＞吸血同時発動", "MPを2使って、HPを2吸い取った！",
          "反撃＞ 11ダメージ食らった！"},
         {tWhite, tRed, tRed, {1, FlashColour::Red}}, {maken, ken2, maken, {3, "blood.wav"}, {3, "punch.wav"}}},
        {"インプ after ほしくず drains the MP its counter left", 159, 166,
         [](DuelFixture& f) { f.d.unit(4).mp = 1; }, hpMp(kStriker, 0, 0), hpMp(kStruck, 14, 0),
         {"精霊効果＞占星術同時発動", "MPを1削った！", "0ダメージ与えた！", "反撃＞MPを1削られた！", "0ダメージ食らった！",
          "精霊効果＞吸血同時発動", "MPを1使って、HPを1吸い取った！", "反撃＞ 15ダメージ食らった！"},
         {{4, FlashColour::Yellow}, {1, FlashColour::Yellow}, tRed, {1, FlashColour::Red}},
         {maken, {3, "magic.wav"}, {3, "magic.wav"}, maken, {3, "blood.wav"}, {3, "punch.wav"}}},
        // -6 HP, +2 for icon 4: a counter of -4 would heal A.
        {"インプ after スキャナー took the target below 0: the counter is 0", 166, 158,
         [](DuelFixture& f) {
             f.d.unit(4).hp = 3;
             f.opponentIcons(4, 4);
         },
         hpMp(kStriker, 8, 0), hpMp(kStruck, 0, 4),
         {"精霊効果＞相手の装備アイコン数×3ダメージ", "兵4に 6ダメージ与えた！", "精霊効果＞吸血同時発動",
          "MPを2使って、HPを2吸い取った！", "反撃＞ 0ダメージ食らった！"},
         {tWhite, tRed, tRed, {1, FlashColour::Red}}, {maken, ken2, maken, {3, "blood.wav"}, {3, "punch.wav"}}},
        {"the defending side's spirits do not act", -1, -1, [](DuelFixture& f) { f.opponentIcons(154, 166); }, a,
         hpMp(kStruck, 15, 4), {}, {}, {}},
    };
    return cases;
}

TEST(MagicSword, EachSpiritTheActingSideHoldsActsInTheTablesOrder) {
    for (const SpiritCase& c : spiritCases()) {
        DuelFixture f;
        f.d.unit(1) = kStriker;
        f.d.unit(4) = kStruck;
        f.ownIcons(c.icon1, c.icon2);
        if (c.setup) c.setup(f);
        f.ownAction(1, 4, 54, 0);
        f.runSkill();
        EXPECT_EQ(f.d.unit(1), c.a) << c.what;
        EXPECT_EQ(f.d.unit(4), c.t) << c.what;

        Lines lines = kStrikeLines;
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        EXPECT_EQ(f.lines(), lines) << c.what;
        std::vector<Flash> flashes{{4, FlashColour::Red}, {1, FlashColour::Red}};
        flashes.insert(flashes.end(), c.flashes.begin(), c.flashes.end());
        EXPECT_EQ(f.view.flashes, flashes) << c.what;
        Sounds sounds{{3, "ken.wav"}, {3, "punch.wav"}};
        sounds.insert(sounds.end(), c.sounds.begin(), c.sounds.end());
        EXPECT_EQ(f.sound.calls, sounds) << c.what;
        // One sparkle for each spirit's title.
        const auto titles = std::count_if(c.lines.begin(), c.lines.end(),
                                          [](const std::string& l) { return l.starts_with("精霊効果＞"); });
        EXPECT_EQ(f.view.animations, std::vector<Animation>(static_cast<std::size_t>(titles), Animation::Sparkle))
            << c.what;
    }
}

TEST(MagicSword, OnTheOpponentsTurnItsSpiritsActAgainstTheOwnSide) {
    DuelFixture f;
    f.d.unit(5).mp = 3;
    f.d.unit(5).hp = 4;  // strikes 兵2 (10 HP) for 3
    f.opponentIcons(158, -1);
    f.ownIcons(10, -1);  // the defending side's one icon: 3
    f.opponentAction(5, 2, 54, 0);
    f.runSkill();
    EXPECT_EQ(f.d.unit(2).hp, 4);
    EXPECT_EQ(f.d.unit(5).hp, 0);  // counter 9
    EXPECT_EQ(f.lines().back(), "兵2に 3ダメージ与えた！");
}

}  // namespace
}  // namespace kolmar::test
