// The MP attacks and drains on the duel fixture. Own unit 1 acts on the own
// turn; every unit starts with 10 HP, 2 MP and no element.
#include "duel_fixture.h"

#include <functional>

namespace kolmar::test {
namespace {

using Lines = std::vector<std::string>;
using Flash = RecordingDuelView::Flash;

struct Case {
    const char* what;
    int t;  // the target, 4-6
    std::function<void(DuelFixture&)> setup;
    int aHp, aMp, tHp, tMp;  // afterwards
    Lines lines;             // after the skill's title
};

void runCases(int skill, const std::string& title, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        DuelFixture f;
        c.setup(f);
        f.ownAction(1, c.t, skill, 0);
        f.runSkill();
        EXPECT_EQ(f.d.unit(1).hp, c.aHp) << c.what;
        EXPECT_EQ(f.d.unit(1).mp, c.aMp) << c.what;
        EXPECT_EQ(f.d.unit(c.t).hp, c.tHp) << c.what;
        EXPECT_EQ(f.d.unit(c.t).mp, c.tMp) << c.what;
        Lines expected{title};
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        EXPECT_EQ(f.lines(), expected) << c.what;
    }
}

void mp(DuelFixture& f, int k, int mp, int element = kNone) {
    f.d.unit(k).mp = mp;
    f.d.unit(k).element = element;
}

TEST(Astrology, MpDamageOverflowCounterAndTraps) {
    // A of aMp against 兵4 of no element with <雲>, icon 93 in both slots.
    auto clouded = [](int aMp) {
        return [aMp](DuelFixture& f) {
            mp(f, 1, aMp);
            f.d.unit(4).goodStatus = status::kCloud;
            f.opponentIcons(93, 93);
        };
    };
    runCases(20, "＞占星術", {
        {"fire on water: one more", 4, 
         [](DuelFixture& f) {
             mp(f, 1, 7, kFire);
             mp(f, 4, 2, kWater);
         },
         10, 5, 4, 0, {"MPを8削った！", "6ダメージ与えた！", "反撃＞MPを2削られた！", "0ダメージ食らった！"}},
        {"no element, <雲>, icon 93 in both slots: 1 + 3 + 2 + 2 less", 4, clouded(12),
         10, 10, 8, 0, {"MPを4削った！", "2ダメージ与えた！", "反撃＞MPを2削られた！", "0ダメージ食らった！"}},
        {"the same from 5 MP: clamped at 0", 4, clouded(5),
         10, 3, 10, 2, {"MPを0削った！", "0ダメージ与えた！", "反撃＞MPを2削られた！", "0ダメージ食らった！"}},
        {"the overflow takes the target below 0 HP", 4,
         [](DuelFixture& f) {
             mp(f, 1, 10, kLight);
             mp(f, 4, 1, kDark);
             f.d.unit(4).hp = 3;
         },
         10, 9, -7, 0, {"MPを11削った！", "10ダメージ与えた！", "反撃＞MPを1削られた！", "0ダメージ食らった！"}},
        {"icon 5 against no element; the counter's overflow off A's HP", 4,
         [](DuelFixture& f) {
             mp(f, 1, 3);
             mp(f, 4, 6);
             f.opponentIcons(5, 5);
         },
         5, 0, 10, 4, {"MPを2削った！", "0ダメージ与えた！", "反撃＞MPを8削られた！", "5ダメージ食らった！"}},
        {"no icon 5 against an element; A's HP clamped", 4,
         [](DuelFixture& f) {
             mp(f, 1, 3);
             mp(f, 4, 6, kFire);
             f.d.unit(1).hp = 2;
             f.opponentIcons(5, 5);
         },
         0, 0, 10, 3, {"MPを3削った！", "0ダメージ与えた！", "反撃＞MPを6削られた！", "3ダメージ食らった！"}},
        {"trap 70 halves A", 4,
         [](DuelFixture& f) {
             f.d.unit(1).hp = 9;
             f.opponentIcons(70, -1);
         },
         4, 0, 10, 1,
         {"MPを1削った！", "0ダメージ与えた！", "反撃＞MPを2削られた！", "0ダメージ食らった！", "<トラップ!!>",
          "兵1のHPが半減した!!"}},
        {"trap 84 strikes A by the counter, unclamped, over the middle unit", 5,
         [](DuelFixture& f) {
             f.d.unit(1).hp = 5;
             mp(f, 1, 20);
             mp(f, 5, 8);
             f.opponentIcons(-1, 84);
         },
         -3, 12, -1, 0,
         {"MPを19削った！", "11ダメージ与えた！", "反撃＞MPを8削られた！", "0ダメージ食らった！", "<トラップ!!>",
          "兵1は8のダメージを食らった!!"}},
        {"trap 84 does not guard the first unit", 4, [](DuelFixture& f) { f.opponentIcons(84, 84); },
         10, 0, 10, 1, {"MPを1削った！", "0ダメージ与えた！", "反撃＞MPを2削られた！", "0ダメージ食らった！"}},
        {"traps 70 and 84: halved first", 5,
         [](DuelFixture& f) {
             f.d.unit(1).hp = 9;
             f.opponentIcons(84, 70);
         },
         2, 0, 10, 1,
         {"MPを1削った！", "0ダメージ与えた！", "反撃＞MPを2削られた！", "0ダメージ食らった！", "<トラップ!!>",
          "兵1のHPが半減した!!", "<トラップ!!>", "兵1は2のダメージを食らった!!"}},
    });
}

TEST(Astrology, FlashesSoundsAndTheOpponentsTurn) {
    DuelFixture f;
    f.ownIcons(-1, 84);  // the defenders' trap on the opponent's turn
    f.opponentAction(4, 2, 20, 0);
    f.runSkill();
    EXPECT_EQ(f.view.flashes, (std::vector<Flash>{{2, FlashColour::Yellow}, {4, FlashColour::Yellow},
                                                  {4, FlashColour::Purple}}));
    EXPECT_EQ(f.sound.calls, (std::vector<std::pair<int, std::string>>{{3, "magic.wav"}, {3, "magic.wav"}}));
    EXPECT_EQ(f.lines().back(), "兵4は2のダメージを食らった!!");
    EXPECT_EQ(f.d.unit(4).hp, 8);
}

TEST(RedWind, StrikesEveryLivingDefenderThroughMpAndTrapsOnce) {
    DuelFixture f;
    mp(f, 1, 9);
    mp(f, 4, 2);
    f.kill(5);
    mp(f, 6, 1, kFire);
    f.d.unit(6).hp = 1;
    f.opponentIcons(71, -1);
    f.ownAction(1, 6, 50, 0);
    f.runSkill();
    // 兵4: 9/2 + 1 - 1 (no element) = 4 off 2 MP; 兵6: 8/2 + 1 = 5 off 1 MP.
    EXPECT_EQ(f.lines(), (Lines{"＞赤い風", "MPを4削った！", "2ダメージ与えた！", "反撃＞ MPを1削られた！",
                                "0ダメージ食らった！", "MPを5削った！", "4ダメージ与えた！", "反撃＞ MPを0削られた！",
                                "0ダメージ食らった！", "<トラップ!!>", "兵1のHPが半減した!!"}));
    EXPECT_EQ(f.d.unit(4).hp, 8);
    EXPECT_EQ(f.d.unit(4).mp, 0);
    EXPECT_EQ(f.d.unit(6).hp, 0);  // clamped
    EXPECT_EQ(f.d.unit(1).mp, 8);
    EXPECT_EQ(f.d.unit(1).hp, 5);
    EXPECT_EQ(f.view.flashes, (std::vector<Flash>{{4, FlashColour::Yellow}, {1, FlashColour::Yellow},
                                                  {6, FlashColour::Yellow}, {1, FlashColour::Yellow},
                                                  {1, FlashColour::Purple}}));
}

TEST(RedWind, TheCounterOverflowOffAsHpIsClamped) {
    DuelFixture f;
    f.d.unit(1).hp = 1;
    mp(f, 1, 0);
    for (int k : {4, 5, 6}) mp(f, k, 8);
    f.opponentIcons(5, -1);
    f.ownAction(1, 4, 50, 0);
    f.runSkill();
    EXPECT_EQ(f.count("反撃＞ MPを5削られた！"), 3);  // 8 / 2 + icon 5
    EXPECT_EQ(f.count("5ダメージ食らった！"), 3);
    EXPECT_EQ(f.d.unit(1).hp, 0);
    EXPECT_EQ(f.d.unit(1).mp, 0);
}

TEST(RedWind, A死霊OnDigits568BlowsTheBewitchingWind) {
    for (int digit = 0; digit <= 9; ++digit) {
        DuelFixture f;
        f.d.unit(1).name = "死霊";
        f.d.unit(1).hp = 4;
        mp(f, 1, 9);
        f.kill(5);
        f.d.unit(6).hp = 3;
        f.opponentIcons(71, 71);  // no trap after this variant
        f.ownAction(1, 4, 50, digit);
        f.runSkill();
        if (digit != 5 && digit != 6 && digit != 8) {
            EXPECT_EQ(f.lines().front(), "＞赤い風") << digit;
            continue;
        }
        // 兵4: 4 drained, counter 10 / 2; 兵6: 4 drained off 3 HP, counter 3 / 2.
        EXPECT_EQ(f.lines(), (Lines{"＞妖艶な風", "HPを4吸い取った！", "反撃＞ 5ダメージ食らった！", "HPを4吸い取った！",
                                    "反撃＞ 1ダメージ食らった！"}))
            << digit;
        EXPECT_EQ(f.d.unit(4).hp, 6);
        EXPECT_EQ(f.d.unit(6).hp, 0);
        EXPECT_EQ(f.d.unit(1).hp, 6);
        EXPECT_EQ(f.d.unit(1).mp, 9);  // no MP spent
        EXPECT_EQ(f.view.flashes, (std::vector<Flash>{{4, FlashColour::Fuchsia}, {1, FlashColour::Red},
                                                      {6, FlashColour::Fuchsia}, {1, FlashColour::Red}}));
        EXPECT_TRUE(f.played(3, "blood.wav"));
    }
    DuelFixture other;  // another name on digit 5
    other.ownAction(1, 4, 50, 5);
    other.runSkill();
    EXPECT_EQ(other.lines().front(), "＞赤い風");
}

TEST(Drain, DrainsAllOfAsMpAndIsCountered) {
    auto hp20mp6 = [](DuelFixture& f, int aElement, int tElement) {
        f.d.unit(1).hp = 20;
        mp(f, 1, 6, aElement);
        f.d.unit(4).element = tElement;
    };
    runCases(40, "＞吸血", {
        {"light on darkness: one more", 4, [&](DuelFixture& f) { hp20mp6(f, kLight, kDark); },
         17, 0, 3, 2, {"MPを6使って、HPを7吸い取った！", "反撃＞ 10ダメージ食らった！"}},
        {"0 MP against a beaten element drains 1", 4,
         [&](DuelFixture& f) {
             hp20mp6(f, kWater, kFire);
             f.d.unit(1).mp = 0;
         },
         11, 0, 9, 2, {"MPを0使って、HPを1吸い取った！", "反撃＞ 10ダメージ食らった！"}},
        {"0 MP against its own element drains 0", 4,
         [&](DuelFixture& f) {
             hp20mp6(f, kFire, kFire);
             f.d.unit(1).mp = 0;
         },
         10, 0, 10, 2, {"MPを0使って、HPを0吸い取った！", "反撃＞ 10ダメージ食らった！"}},
        {"悪魔: nothing drained, the MP spent all the same, the counter follows", 4,
         [&](DuelFixture& f) {
             hp20mp6(f, kLight, kDark);
             f.d.unit(4).name = "悪魔";
         },
         10, 0, 10, 2, {"無効化した....", "MPを6使って、HPを0吸い取った！", "反撃＞ 10ダメージ食らった！"}},
        {"A gains the whole drain even beyond T's HP", 4,
         [&](DuelFixture& f) {
             hp20mp6(f, kNone, kNone);
             f.d.unit(4).hp = 4;
         },
         22, 0, 0, 2, {"MPを6使って、HPを6吸い取った！", "反撃＞ 4ダメージ食らった！"}},
        {"icon 4 strengthens the counter of a unit of no element", 4,
         [&](DuelFixture& f) {
             hp20mp6(f, kNone, kNone);
             f.opponentIcons(4, 4);
         },
         14, 0, 4, 2, {"MPを6使って、HPを6吸い取った！", "反撃＞ 12ダメージ食らった！"}},
        {"icon 34 refuses: nothing spent", 4,
         [&](DuelFixture& f) {
             hp20mp6(f, kNone, kNone);
             f.opponentIcons(-1, 34);
         },
         20, 6, 10, 2, {"無効化した...."}},
        {"trap 73 halves A and gives the target 1 HP", 4,
         [&](DuelFixture& f) {
             hp20mp6(f, kNone, kNone);
             f.opponentIcons(73, -1);
         },
         8, 0, 5, 2,
         {"MPを6使って、HPを6吸い取った！", "反撃＞ 10ダメージ食らった！", "<トラップ!!>", "兵1のHPが半減した!!",
          "兵4のHP 1回復"}},
    });
}

TEST(Drain, TheOtherImmuneNames) {
    for (const char* name : {"ｳﾞｧﾝﾊﾟｲｱ", "Ｖ・Ｂ・Ｓ", "ｻｲﾚﾝﾄ･ｱｻｼﾝ", "ﾌﾞﾗｯﾃﾞｨｰ･ｽﾀｰ"}) {
        DuelFixture f;
        f.d.unit(4).name = name;
        f.ownAction(1, 4, 40, 0);
        f.runSkill();
        EXPECT_TRUE(f.said("無効化した....")) << name;
        EXPECT_EQ(f.d.unit(4).hp, 10) << name;
    }
}

TEST(Drain, AVampireOnDigits1235MakesTheTargetOne) {
    for (int digit = 0; digit <= 9; ++digit) {
        DuelFixture f;
        f.d.unit(1).name = "ｳﾞｧﾝﾊﾟｲｱ";
        mp(f, 1, 6);
        tchar& t = f.setUnit(4, "騎士", 12, 7, kFire, 13);
        t.badStatus = status::kCurse;
        t.goodStatus = status::kShield;
        f.ownAction(1, 4, 40, digit);
        f.runSkill();
        if (digit != 1 && digit != 2 && digit != 3 && digit != 5) {
            EXPECT_EQ(f.lines().front(), "＞吸血") << digit;
            continue;
        }
        EXPECT_EQ(f.d.unit(4), (tchar{"ｳﾞｧﾝﾊﾟｲｱ", status::kCurse, status::kShield, kFire, 100, 11, 7})) << digit;
        EXPECT_EQ(f.lines(), (Lines{"＞ヴァンパイアブロッド", "なんと、騎士をｳﾞｧﾝﾊﾟｲｱにしてしまった!!", "1ダメージ与えた!!"}));
        EXPECT_EQ(f.d.unit(1).mp, 6);   // nothing spent
        EXPECT_EQ(f.d.unit(1).hp, 10);  // no counter
        EXPECT_EQ(f.view.state(Control::e_cg1).picture, "cg/unit100.bmp");
        EXPECT_EQ(f.view.flashes, (std::vector<Flash>{{4, FlashColour::Fuchsia}}));
        EXPECT_TRUE(f.played(3, "blood.wav"));
    }
    DuelFixture guarded;
    guarded.d.unit(1).name = "ｳﾞｧﾝﾊﾟｲｱ";
    guarded.opponentIcons(81, -1);
    guarded.ownAction(1, 5, 40, 5);
    guarded.runSkill();
    EXPECT_EQ(guarded.d.unit(5).name, "兵5");
    EXPECT_EQ(guarded.d.unit(5).hp, 10);
    EXPECT_EQ(guarded.lines(), (Lines{"＞ヴァンパイアブロッド", "....無効化された"}));
}

TEST(DragonTongue, StrikesWithTheHpALostAndTheDragonTrapAnswers) {
    // 兵1 stands for a card of 15 HP.
    auto lost9 = [](DuelFixture& f) {
        f.cat.cards[7].hp = 15;
        f.d.unit(1).card = 7;
        f.d.unit(1).hp = 6;
        f.d.unit(4).hp = 20;
        f.d.unit(5).hp = 20;
    };
    runCases(52, "＞龍言語魔法", {
        {"the HP lost", 4, lost9, 6, 2, 11, 2, {"兵1のダメージ分9を与えた！"}},
        {"the target clamped at 0", 4,
         [&](DuelFixture& f) {
             lost9(f);
             f.d.unit(4).hp = 5;
         },
         6, 2, 0, 2, {"兵1のダメージ分9を与えた！"}},
        {"at full HP 0, and the dragon trap 0", 5,
         [&](DuelFixture& f) {
             lost9(f);
             f.d.unit(1).hp = 15;
             f.opponentIcons(85, -1);
         },
         15, 2, 20, 2, {"兵1のダメージ分0を与えた！", "<トラップ!!>", "兵1は0のダメージを食らった!!"}},
        {"above the card's HP 0", 4,
         [&](DuelFixture& f) {
             lost9(f);
             f.d.unit(1).hp = 18;
         },
         18, 2, 20, 2, {"兵1のダメージ分0を与えた！"}},
        {"icon 40 strikes again and the trap answers each, unclamped", 5,
         [&](DuelFixture& f) {
             lost9(f);
             f.ownIcons(40, -1);
             f.opponentIcons(-1, 85);
         },
         -12, 2, 2, 2,
         {"兵1のダメージ分9を与えた！", "<トラップ!!>", "兵1は9のダメージを食らった!!", "追加ダメージ 9を与えた！",
          "<トラップ!!>", "兵1は9のダメージを食らった!!"}},
        {"the dragon trap guards only the middle unit", 4,
         [&](DuelFixture& f) {
             lost9(f);
             f.opponentIcons(85, 85);
         },
         6, 2, 11, 2, {"兵1のダメージ分9を与えた！"}},
        {"ﾄﾞﾗｺﾞﾝﾊﾞｽﾀｰ is immune", 4,
         [&](DuelFixture& f) {
             lost9(f);
             f.d.unit(4).name = "ﾄﾞﾗｺﾞﾝﾊﾞｽﾀｰ";
         },
         6, 2, 20, 2, {"無効...."}},
    });
}

TEST(DragonTongue, FlashesAndSound) {
    DuelFixture f;
    f.ownIcons(-1, 40);
    f.ownAction(1, 4, 52, 0);
    f.runSkill();
    EXPECT_EQ(f.view.flashes,
              (std::vector<Flash>{{1, FlashColour::White}, {4, FlashColour::White}, {1, FlashColour::White}}));
    EXPECT_EQ(f.sound.calls, (std::vector<std::pair<int, std::string>>{{3, "ryu.wav"}}));
}

}  // namespace
}  // namespace kolmar::test
