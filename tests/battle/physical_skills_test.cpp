// The physical strikes besides でこぴん: each skill's main path worked out by
// hand (units, messages with how they are shown, flashes, sounds), then the
// cases where a digit, an icon, a name or a dead unit changes the course.
#include "duel_fixture.h"

#include <functional>
#include <map>
#include <utility>

namespace kolmar::test {
namespace {

using Flash = RecordingDuelView::Flash;
using Sound = std::pair<int, std::string>;
using Setup = std::function<void(DuelFixture&)>;
constexpr auto R = FlashColour::Red;
constexpr auto W = FlashColour::White;

// "show " or "add " and the text of each line, in order.
std::vector<std::string> said(const DuelFixture& f) {
    std::vector<std::string> out;
    for (const auto& e : f.pane.log) {
        if (e.kind == RecordingMessagePane::Entry::Wait || e.text.empty()) continue;
        out.push_back((e.kind == RecordingMessagePane::Entry::Show ? "show " : "add ") + e.text);
    }
    return out;
}
// Every line is read before the next one comes.
bool eachLineWaits(const DuelFixture& f) {
    const auto& log = f.pane.log;
    for (std::size_t i = 0; i < log.size(); ++i) {
        if (log[i].kind == RecordingMessagePane::Entry::Wait || log[i].text.empty()) continue;
        if (i + 1 == log.size() || log[i + 1].kind != RecordingMessagePane::Entry::Wait) return false;
    }
    return true;
}
std::string dealt(int d) { return std::to_string(d) + "ダメージ与えた！"; }
std::string counter(int c) { return "add 反撃＞ " + std::to_string(c) + "ダメージ食らった！"; }

// Runs skill from unit a at t on the own turn after setup (all units: 10 HP,
// no element, unless setup says otherwise).
DuelFixture& run(DuelFixture& f, int skill, int digit, const Setup& setup, int a = 1, int t = 4) {
    if (setup) setup(f);
    f.ownAction(a, t, skill, digit);
    f.runSkill();
    return f;
}

struct MainPath {
    const char* what;
    int skill, a, t, digit;
    Setup setup;
    std::map<int, int> hp;  // units whose HP the skill changes
    std::vector<std::string> lines;
    std::vector<Flash> flashes;
    std::vector<Sound> sounds;
};

TEST(PhysicalSkills, MainPathsWorkedOutByHand) {
    const MainPath cases[] = {
        {"弓矢狼: two arrows, the second with A's HP after the first counter", 11, 1, 4, 0,
         [](DuelFixture& f) {
             f.d.unit(1).name = "弓矢狼";  // + 1
             f.ownIcons(36, -1);         // + 1
             f.d.unit(4).hp = 8;
             f.d.unit(5).hp = 6;
         },
         {{1, 1}, {4, 0}, {5, 1}},
         {"show ＞弓矢狼", "add " + dealt(8), counter(5), "add " + dealt(5), counter(4)},
         {{4, R}, {1, R}, {5, R}, {1, R}},
         {{3, "lazer.wav"}, {3, "punch.wav"}, {3, "lazer.wav"}, {3, "punch.wav"}}},
        {"ドラゴンバスター slays a dragon", 14, 1, 5, 0, [](DuelFixture& f) { f.d.unit(5).name = "ﾄﾞﾗｺﾞﾝﾅｲﾄ"; },
         {{5, 0}, {1, 10}},
         {"show ＞ドラゴンバスター", "add " + dealt(10)},
         {{5, FlashColour::Green}},
         {{1, "ryu.wav"}}},
        {"シルヴィア剣: every living defender, then trap 72", 30, 1, 4, 0,
         [](DuelFixture& f) {
             f.kill(5);
             f.d.unit(6).hp = 4;
             f.d.unit(6).goodStatus = status::kShield;
             f.opponentIcons(72, -1);
         },
         {{4, 5}, {6, 4}, {1, 1}},
         {"show ＞シルヴィア剣", "show " + dealt(5), counter(5), "show " + dealt(0), counter(2), "show <トラップ!!>",
          "add 兵1のHPが半減した!!"},
         {{4, R}, {1, R}, {6, R}, {1, R}, {1, FlashColour::Purple}},
         {{3, "ken.wav"}, {3, "punch.wav"}, {3, "ken.wav"}, {3, "punch.wav"}}},
        {"自爆", 31, 2, 4, 0, [](DuelFixture& f) { f.d.unit(4).hp = 7; },
         {{2, 0}, {4, 0}},
         {"show ＞自爆", "show 吹き飛んだ！", "show " + dealt(7)},
         {{2, W}, {4, R}},
         {{3, "baku.wav"}, {2, "punch.wav"}}},
        {"暗黒剣: + 2 on the blow and on the counter", 33, 1, 4, 0,
         [](DuelFixture& f) {
             f.d.unit(1).hp = 6;
             f.d.unit(4).element = kFire;
         },
         {{4, 2}, {1, 0}},
         {"show ＞暗黒剣", "add " + dealt(8), counter(12)},
         {{4, FlashColour::Black}, {1, R}},
         {{3, "ken.wav"}, {3, "punch.wav"}}},
        {"ヴァイスクロイツ: + 2 on the blow only", 73, 1, 4, 0, [](DuelFixture& f) { f.d.unit(1).hp = 13; },
         {{4, 0}, {1, 3}},
         {"show ＞ヴァイスクロイツ", "add " + dealt(15), counter(10)},
         {{4, W}, {1, R}},
         {{3, "ken.wav"}, {3, "punch.wav"}}},
        {"時間剣 strikes with the turn", 53, 1, 4, 0,
         [](DuelFixture& f) {
             f.d.st.turn = 5;
             f.d.unit(4).hp = 3;
         },
         {{4, 0}, {1, 7}},
         {"show ＞時間剣", "add " + dealt(5), counter(3)},
         {{4, W}, {1, R}},
         {{3, "ken.wav"}, {3, "punch.wav"}}},
        {"タイムパラドックス with 時間文書: half the turn plus 1 at each", 53, 1, 4, 0,
         [](DuelFixture& f) {
             f.d.st.turn = 5;
             f.ownIcons(-1, 122);
             f.d.unit(1).hp = 30;
             f.d.unit(5).goodStatus = status::kMagicWay;
             f.d.unit(5).mp = 12;
         },
         {{4, 7}, {5, 10}, {6, 7}, {1, 12}},
         {"show ＞タイムパラドックス", "show " + dealt(3), counter(6), "show " + dealt(0), counter(6),
          "show " + dealt(3), counter(6)},
         {{4, R}, {1, R}, {5, R}, {1, R}, {6, R}, {1, R}},
         {{3, "ken.wav"}, {3, "punch.wav"}, {3, "ken.wav"}, {3, "punch.wav"}, {3, "ken.wav"}, {3, "punch.wav"}}},
        {"タマネギ斬り strikes with the digit plus 1", 90, 1, 4, 2, [](DuelFixture& f) { f.d.unit(1).hp = 12; },
         {{4, 7}, {1, 2}},
         {"show ＞タマネギ斬り", "add " + dealt(3), counter(10)},
         {{4, R}, {1, R}},
         {{3, "ken.wav"}, {3, "punch.wav"}}},
        {"解放: two icons break, d carries each unit's adjustments on", 55, 1, 5, 0,
         [](DuelFixture& f) {
             f.ownIcons(10, 20);
             f.d.unit(1).element = kLight;
             f.d.unit(4).element = kDark;   // 6 + 1
             f.d.unit(5).element = kLight;  // 7 - 1
             f.d.unit(6).goodStatus = status::kShield;  // 6 - 3
         },
         {{4, 3}, {5, 4}, {6, 7}, {1, 10}},
         {"show ＞解放", "add アイコン1が砕けた！", "add アイコン2が砕けた！", "show " + dealt(7), "show " + dealt(6),
          "show " + dealt(3)},
         {{4, FlashColour::Yellow}, {5, FlashColour::Yellow}, {6, FlashColour::Yellow}},
         {{3, "baku.wav"}, {3, "baku.wav"}, {3, "baku.wav"}}},
        {"ビンタ, digit 0: positions 1, 2, 3, 1, a living unit at 0 HP slapped again", 82, 1, 4, 0,
         [](DuelFixture& f) { f.d.unit(1).hp = 30; },
         {{4, 0}, {5, 0}, {6, 1}, {1, 11}},
         {"show ＞ビンタ", "show " + dealt(15), counter(6), "show " + dealt(12), counter(6), "show " + dealt(9),
          counter(6), "show " + dealt(6), counter(1)},
         {{4, R}, {1, R}, {5, R}, {1, R}, {6, R}, {1, R}, {4, R}, {1, R}},
         {{3, "ken.wav"}, {3, "punch.wav"}, {3, "ken.wav"}, {3, "punch.wav"}, {3, "ken.wav"}, {3, "punch.wav"},
          {3, "ken.wav"}, {3, "punch.wav"}}},
        {"弱さは強さ: 3 per dead ally and 2 for A at 1 HP", 84, 1, 4, 0,
         [](DuelFixture& f) {
             f.kill(2);
             f.kill(3);
             f.d.unit(1).hp = 1;
         },
         {{4, 1}, {1, 0}},
         {"show ＞弱さは強さ", "add " + dealt(9), counter(10)},
         {{4, W}, {1, R}},
         {{3, "ken.wav"}, {3, "punch.wav"}}},
        {"ウィークネス・ボム by 弱者: the bonus for 1 HP comes once the counters bring A down", 84, 1, 4, 0,
         [](DuelFixture& f) {
             f.d.unit(1).name = "弱者";
             f.kill(3);
         },
         {{4, 7}, {5, 7}, {6, 6}, {1, 0}},
         {"show ＞ウィークネス・ボム", "show " + dealt(3), counter(6), "show " + dealt(3), counter(6),
          "show " + dealt(4), counter(6)},
         {{4, R}, {1, R}, {5, R}, {1, R}, {6, R}, {1, R}},
         {{3, "ken.wav"}, {3, "punch.wav"}, {3, "ken.wav"}, {3, "punch.wav"}, {3, "ken.wav"}, {3, "punch.wav"}}},
        {"メテオ, digit 4: 6, 5, 4, 5, 3, 1 counted from the acting side", 94, 1, 4, 4, {},
         {{1, 8}, {3, 8}, {4, 8}, {5, 6}, {6, 8}},
         {"show ＞メテオ", "show " + dealt(2), "show " + dealt(2), "show " + dealt(2), "show " + dealt(2),
          "show " + dealt(2), "show " + dealt(2)},
         {{6, R}, {5, R}, {4, R}, {5, R}, {3, R}, {1, R}},
         {{3, "baku.wav"}, {3, "baku.wav"}, {3, "baku.wav"}, {3, "baku.wav"}, {3, "baku.wav"}, {3, "baku.wav"}}},
    };
    for (const MainPath& c : cases) {
        DuelFixture f;
        run(f, c.skill, c.digit, c.setup, c.a, c.t);
        for (int k = 1; k <= 6; ++k) {
            const auto it = c.hp.find(k);
            EXPECT_EQ(f.d.unit(k).hp, it == c.hp.end() ? 10 : it->second) << c.what << ", unit " << k;
        }
        EXPECT_EQ(said(f), c.lines) << c.what;
        EXPECT_EQ(f.view.flashes, c.flashes) << c.what;
        EXPECT_EQ(f.sound.calls, c.sounds) << c.what;
        EXPECT_TRUE(eachLineWaits(f)) << c.what;
    }
}

// --- The cases that change the course -----------------------------------------

struct Edge {
    const char* what;
    int skill, digit;
    Setup setup;
    std::map<int, int> hp;             // units to check
    std::vector<std::string> lines;    // the whole of what is said
    int a = 1, t = 4;
};

void runEdges(const std::vector<Edge>& cases) {
    for (const Edge& c : cases) {
        DuelFixture f;
        run(f, c.skill, c.digit, c.setup, c.a, c.t);
        for (const auto& [k, hp] : c.hp) EXPECT_EQ(f.d.unit(k).hp, hp) << c.what << ", unit " << k;
        EXPECT_EQ(said(f), c.lines) << c.what;
    }
}

TEST(BowWolf, DigitsNamesAndTheSecondArrow) {
    // Plain archer of 10 HP: the first arrow does 6 and draws 6 back, so the
    // second one flies with 4 HP: 3 damage, unless a digit says otherwise.
    runEdges({
        {"critical on the first arrow (7)", 11, 7, {}, {{4, 2}, {5, 7}, {1, 0}},
         {"show ＞弓矢狼", "add クリティカル!!", "add " + dealt(8), counter(6), "add " + dealt(3), counter(6)}},
        {"miss of the first arrow (8)", 11, 8, {}, {{4, 10}, {5, 7}, {1, 0}},
         {"show ＞弓矢狼", "add Miss....", "add " + dealt(0), counter(6), "add " + dealt(3), counter(6)}},
        {"critical on the second arrow (9)", 11, 9, {}, {{4, 4}, {5, 5}},
         {"show ＞弓矢狼", "add " + dealt(6), counter(6), "add クリティカル!!", "add " + dealt(5), counter(6)}},
        {"miss of the second arrow (2)", 11, 2, {}, {{4, 4}, {5, 10}},
         {"show ＞弓矢狼", "add " + dealt(6), counter(6), "add Miss....", "add " + dealt(0), counter(6)}},
        {"魔矢 on 6: + 2 on the first arrow only", 11, 6, [](DuelFixture& f) { f.d.unit(1).name = "魔矢"; },
         {{4, 2}, {5, 7}},
         {"show ＞弓矢狼", "add 魔気が弓矢に宿った!!", "add " + dealt(8), counter(6), "add " + dealt(3), counter(6)}},
        {"魔矢 on another digit", 11, 5, [](DuelFixture& f) { f.d.unit(1).name = "魔矢"; }, {{4, 4}},
         {"show ＞弓矢狼", "add " + dealt(6), counter(6), "add " + dealt(3), counter(6)}},
        {"the neighbour of position 3 is position 1, and a dead one is missed", 11, 0,
         [](DuelFixture& f) { f.kill(4); }, {{6, 4}, {1, 4}},
         {"show ＞弓矢狼", "add " + dealt(6), counter(6), "add ２発目は外れた...."}, 1, 6},
        {"both arrows shatter frozen units; a water one holds on", 11, 0,
         [](DuelFixture& f) {
             f.d.unit(4).badStatus = status::kFrozen;
             f.d.unit(5).badStatus = status::kFrozen;
             f.d.unit(5).element = kWater;
         },
         {{4, 0}, {5, 1}},
         {"show ＞弓矢狼", "add " + dealt(6), "add 凍結した肉体が、バラバラと崩れてしまった！", counter(6),
          "add " + dealt(3), "add 凍結した肉体が、バラバラと崩れてしまった！", "add 兵5はなんとか持ちこたえた!!",
          counter(6)}},
        {"the name guard and the icon-4 bonus on each arrow", 11, 0,
         [](DuelFixture& f) {
             f.d.unit(1).hp = 20;
             f.d.unit(4).name = "ｵｸﾀﾋﾞｱﾝ妃";
             f.opponentIcons(4, -1);
         },
         {{4, 10}, {5, 3}, {1, 6}},
         {"show ＞弓矢狼", "add " + dealt(0), counter(7), "add " + dealt(7), counter(7)}},
    });
}

TEST(DragonBuster, OnlyDragonsFall) {
    for (const char* dragon : {"ドラゴン使い", "ﾄﾞﾗｺﾞﾝﾅｲﾄ", "ﾄﾞﾗｺﾞﾝﾊﾞｽﾀｰ"}) {
        DuelFixture f;
        run(f, 14, 0, [&](DuelFixture& g) { g.d.unit(4).name = dragon; });
        EXPECT_EQ(f.d.unit(4).hp, 0) << dragon;
    }
    DuelFixture f;
    run(f, 14, 0, [](DuelFixture& g) { g.d.unit(4).name = "ドラゴン"; });
    EXPECT_EQ(f.d.unit(4).hp, 10);
    EXPECT_EQ(said(f), (std::vector<std::string>{"show ＞ドラゴンバスター", "add 無効...."}));
    EXPECT_TRUE(f.view.flashes.empty());
}

TEST(SylviaSword, GuardsAndTheMissDigit) {
    runEdges({
        {"digit 5 misses every unit, the counters still come", 30, 5, [](DuelFixture& f) { f.d.unit(1).hp = 40; },
         {{4, 10}, {5, 10}, {6, 10}, {1, 25}},
         {"show ＞シルヴィア剣", "add Miss....", "show " + dealt(0), counter(5), "add Miss....", "show " + dealt(0),
          counter(5), "add Miss....", "show " + dealt(0), counter(5)}},
        {"judgement guard: a unit below A's HP (as it stands) while 裁きの書 is anywhere", 30, 0,
         [](DuelFixture& f) {
             f.d.unit(1).hp = 20;
             f.d.unit(5).hp = 30;
             f.ownIcons(109, -1);
         },
         {{4, 10}, {5, 23}, {6, 10}, {1, 0}},
         {"show ＞シルヴィア剣", "show " + dealt(0), counter(5), "show " + dealt(7), counter(15), "show " + dealt(0),
          counter(5)}},
        {"no frozen shatter", 30, 0, [](DuelFixture& f) { f.d.unit(4).badStatus = status::kFrozen; },
         {{4, 5}}, {"show ＞シルヴィア剣", "show " + dealt(5), counter(5), "show " + dealt(2), counter(5),
          "show " + dealt(0), counter(5)}},
    });
}

TEST(SelfDestruct, LightShieldMissTrapAndTheGamble) {
    runEdges({
        {"a light target keeps 1 HP", 31, 0, [](DuelFixture& f) { f.d.unit(4).element = kLight; },
         {{4, 1}, {1, 0}}, {"show ＞自爆", "show 吹き飛んだ！", "show " + dealt(9)}},
        {"shield and two アキレス: 7 less; A's element plays no part", 31, 0,
         [](DuelFixture& f) {
             f.d.unit(1).element = kDark;
             f.d.unit(4).element = kLight;
             f.d.unit(4).goodStatus = status::kShield;
             f.opponentIcons(92, 92);
         },
         {{4, 8}}, {"show ＞自爆", "show 吹き飛んだ！", "show " + dealt(2)}},
        {"digit 4 misses, A is gone all the same", 31, 4, {}, {{4, 10}, {1, 0}},
         {"show ＞自爆", "show 吹き飛んだ！", "add Miss....", "show " + dealt(0)}},
        {"trap 74 makes it pointless", 31, 0, [](DuelFixture& f) { f.opponentIcons(-1, 74); }, {{4, 10}, {1, 0}},
         {"show ＞自爆", "show 吹き飛んだ！", "show <トラップ!!>", "add 自爆は無意味に終わった...."}},
        {"ｷﾞｬﾝﾌﾞﾗｰ on 4 wins everything, the trap aside", 31, 4,
         [](DuelFixture& f) {
             f.d.unit(1).name = "ｷﾞｬﾝﾌﾞﾗｰ";
             f.opponentIcons(74, -1);
         },
         {{4, 0}, {1, 10}}, {"show ＞ALLorNothing!!", "add 億万長者！", "add " + dealt(10)}},
        {"ｷﾞｬﾝﾌﾞﾗｰ on 5 loses everything", 31, 5, [](DuelFixture& f) { f.d.unit(1).name = "ｷﾞｬﾝﾌﾞﾗｰ"; },
         {{4, 10}, {1, 0}}, {"show ＞ALLorNothing!!", "add 無一文！"}},
    });
    DuelFixture lost;
    run(lost, 31, 9, [](DuelFixture& f) { f.d.unit(1).name = "ｷﾞｬﾝﾌﾞﾗｰ"; });
    EXPECT_EQ(lost.sound.calls, (std::vector<Sound>{{3, "baku.wav"}, {2, "no.wav"}}));
}

TEST(DarkSwordAndWeissKreuz, EachStrikesOnlyItsOwnKindOfTarget) {
    const std::vector<std::string> darkVoid{"show ＞暗黒剣", "add 無効...."};
    const std::vector<std::string> weissVoid{"show ＞ヴァイスクロイツ", "add 無効...."};
    runEdges({
        {"暗黒剣 against no element", 33, 0, {}, {{4, 10}, {1, 10}}, darkVoid},
        {"暗黒剣 against 聖なる衣", 33, 0,
         [](DuelFixture& f) {
             f.d.unit(4).element = kDark;
             f.opponentIcons(121, -1);
         },
         {{4, 10}}, darkVoid},
        {"暗黒剣's judgement guard", 33, 0,
         [](DuelFixture& f) {
             f.d.unit(4).element = kWater;
             f.d.unit(4).hp = 5;
             f.opponentIcons(-1, 109);
         },
         {{4, 5}, {1, 3}}, {"show ＞暗黒剣", "add " + dealt(0), counter(7)}},
        {"ヴァイスクロイツ against an element", 73, 0, [](DuelFixture& f) { f.d.unit(4).element = kFire; },
         {{4, 10}}, weissVoid},
        {"ヴァイスクロイツ against 黒の衣", 73, 0, [](DuelFixture& f) { f.opponentIcons(123, -1); }, {{4, 10}},
         weissVoid},
        {"ヴァイスクロイツ: the + 2 comes before the clamp", 73, 0,
         [](DuelFixture& f) {
             f.d.unit(1).hp = 1;
             f.d.unit(4).goodStatus = status::kShield;  // 1 - 3 + 2
         },
         {{4, 10}, {1, 0}}, {"show ＞ヴァイスクロイツ", "add " + dealt(0), counter(10)}},
    });
}

TEST(TimeSword, GroupMissAndGuards) {
    runEdges({
        {"時間文書 on the defending side leaves the single form", 53, 5,
         [](DuelFixture& f) { f.opponentIcons(122, -1); },
         {{5, 9}, {1, 0}}, {"show ＞時間剣", "add " + dealt(1), counter(10)}, 1, 5},
        {"the group form's miss", 53, 5,
         [](DuelFixture& f) {
             f.ownIcons(122, -1);
             f.kill(4);
             f.kill(6);
         },
         {{5, 10}, {1, 4}}, {"show ＞タイムパラドックス", "add Miss....", "show " + dealt(0), counter(6)}, 1, 5},
        {"the single form's name guard", 53, 0, [](DuelFixture& f) { f.d.unit(4).name = "堕ちるｶﾙﾛ"; },
         {{4, 10}, {1, 0}}, {"show ＞時間剣", "add " + dealt(0), counter(10)}},
    });
}

TEST(OnionSlash, DigitsAndTrap86) {
    const auto strongA = [](DuelFixture& f) { f.d.unit(1).hp = 20; };
    runEdges({
        {"critical on 5", 90, 5, strongA, {{4, 2}, {1, 10}},
         {"show ＞タマネギ斬り", "add クリティカル!!", "add " + dealt(8), counter(10)}},
        {"miss on 6", 90, 6, strongA, {{4, 10}, {1, 10}},
         {"show ＞タマネギ斬り", "add Miss....", "add " + dealt(0), counter(10)}},
        {"trap 86 guards the third unit: A ends at 1 HP", 90, 0,
         [](DuelFixture& f) {
             f.d.unit(1).hp = 20;
             f.opponentIcons(86, -1);
         },
         {{6, 9}, {1, 1}},
         {"show ＞タマネギ斬り", "add " + dealt(1), counter(10), "show <トラップ!!>", "add 兵1はHPが 1になった!!"}, 1,
         6},
        {"trap 86 leaves the first unit alone", 90, 0, [](DuelFixture& f) { f.opponentIcons(86, -1); },
         {{4, 9}, {1, 0}}, {"show ＞タマネギ斬り", "add " + dealt(1), counter(10)}},
    });
}

TEST(Release, BreaksTheActingSidesIconsForGood) {
    // Own side acting: the player's equipment itself is emptied, and the
    // icons do not come back into the collection.
    DuelFixture own;
    own.my.icon_count[10] = 2;
    run(own, 55, 0, [](DuelFixture& f) {
        f.ownIcons(-1, 10);
        f.opponentIcons(30, 31);
    });
    EXPECT_EQ(own.my.icon_equip1, -1);
    EXPECT_EQ(own.my.icon_equip2, -1);
    EXPECT_EQ(own.my.icon_count[10], 2);
    EXPECT_EQ(own.d.st.opponentIcons, (std::array<std::int32_t, 2>{30, 31}));
    EXPECT_EQ(said(own), (std::vector<std::string>{"show ＞解放", "add アイコン2が砕けた！", "show " + dealt(3),
                                                   "show " + dealt(3), "show " + dealt(3)}));

    // The opponent acting breaks the opponent's slots, in the receiver's words.
    DuelFixture opp;
    opp.ownIcons(30, 31);
    opp.opponentIcons(10, 11);
    opp.opponentAction(4, 2, 55, 0);
    opp.runSkill();
    EXPECT_EQ(opp.d.st.opponentIcons, (std::array<std::int32_t, 2>{-1, -1}));
    EXPECT_EQ(opp.my.icon_equip1, 30);
    EXPECT_EQ(opp.my.icon_equip2, 31);
    EXPECT_EQ(said(opp), (std::vector<std::string>{"show ＞解放", "add 相手のアイコン1が砕けた！",
                                                   "add 相手のアイコン2が砕けた！", "show " + dealt(6),
                                                   "show " + dealt(6), "show " + dealt(6)}));
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(opp.d.unit(k).hp, 4);
    EXPECT_EQ(opp.d.unit(4).hp, 10);
}

TEST(Release, WithoutIconsOnlyTheAdjustmentsStrike) {
    runEdges({
        {"no icons: d starts at 0 and carries the element adjustments, nothing else", 55, 0,
         [](DuelFixture& f) {
             f.d.unit(1).goodStatus = status::kStrong;
             f.d.unit(4).badStatus = status::kWeak;
             f.d.unit(1).element = kFire;
             f.d.unit(4).element = kWater;  // 0 + 1
             f.d.unit(5).element = kFire;   // 1 - 1
             f.d.unit(6).element = kWater;  // 0 + 1
         },
         {{4, 9}, {5, 10}, {6, 9}},
         {"show ＞解放", "show " + dealt(1), "show " + dealt(0), "show " + dealt(1)}},
        {"a dead defender is passed over", 55, 0,
         [](DuelFixture& f) {
             f.ownIcons(1, -1);
             f.kill(5);
         },
         {{4, 7}, {6, 7}},
         {"show ＞解放", "add アイコン1が砕けた！", "show " + dealt(3), "show " + dealt(3)}},
        {"digit 5 misses each unit; the icons break all the same", 55, 5,
         [](DuelFixture& f) { f.ownIcons(1, 2); },
         {{4, 10}, {5, 10}, {6, 10}},
         {"show ＞解放", "add アイコン1が砕けた！", "add アイコン2が砕けた！", "add Miss....", "show " + dealt(0),
          "add Miss....", "show " + dealt(0), "add Miss....", "show " + dealt(0)}},
    });
}

TEST(Slap, TheTableTheDigitsAndDeadUnits) {
    // digit 4: position 2 four times, each a critical; A of 40 HP.
    DuelFixture crit;
    run(crit, 82, 4, [](DuelFixture& f) {
        f.d.unit(1).hp = 40;
        f.d.unit(5).hp = 60;
    });
    EXPECT_EQ(crit.count("クリティカル!!"), 4);
    EXPECT_EQ(crit.d.unit(5).hp, 32);  // 21, then 5 with A at 9, then 1 and 1 with A at 0
    EXPECT_EQ(crit.d.unit(4).hp, 10);
    EXPECT_EQ(crit.d.unit(6).hp, 10);
    const auto first = said(crit);
    EXPECT_EQ(std::vector<std::string>(first.begin(), first.begin() + 4),
              (std::vector<std::string>{"show ＞ビンタ", "show クリティカル!!", "show " + dealt(21), counter(31)}));

    runEdges({
        {"digit 3 is shown as a miss at 1, 2, 1, 1", 82, 3, [](DuelFixture& f) { f.d.unit(1).hp = 40; },
         {{4, 10}, {5, 10}, {6, 10}, {1, 16}},
         {"show ＞ビンタ", "show Miss....", "show " + dealt(0), counter(6), "show Miss....", "show " + dealt(0),
          counter(6), "show Miss....", "show " + dealt(0), counter(6), "show Miss....", "show " + dealt(0), counter(6)}},
        {"digit 5 misses after the guards, at 2, 3, 1, 3", 82, 5,
         [](DuelFixture& f) {
             f.kill(4);
             f.kill(5);
             f.d.unit(1).hp = 40;
         },
         {{6, 10}, {1, 28}},
         {"show ＞ビンタ", "add Miss....", "add Miss....", "show " + dealt(0), counter(6), "add Miss....",
          "add Miss....", "show " + dealt(0), counter(6)}},
        {"a frozen unit shatters at each slap; タキオニアン's rule is not this skill's", 82, 6,
         [](DuelFixture& f) {
             f.d.unit(6).badStatus = status::kFrozen;
             f.d.unit(1).name = "タキオニアン";
             f.kill(4);
             f.kill(5);
         },
         {{6, 0}, {1, 3}},
         {"show ＞ビンタ", "show " + dealt(5), "add 凍結した肉体が、バラバラと崩れてしまった！", counter(6),
          "show " + dealt(2), "add 凍結した肉体が、バラバラと崩れてしまった！", counter(1), "add Miss....",
          "add Miss...."}},
    });
}

TEST(WeaknessIsStrength, FormsAndGuard) {
    runEdges({
        {"弱い心 on the acting side brings the group form", 84, 0,
         [](DuelFixture& f) {
             f.ownIcons(149, -1);
             f.d.unit(1).hp = 30;
             f.kill(5);
             f.kill(6);
         },
         {{4, 9}, {1, 24}}, {"show ＞ウィークネス・ボム", "show " + dealt(1), counter(6)}},
        {"弱い心 on the defending side does not", 84, 0, [](DuelFixture& f) { f.opponentIcons(149, -1); },
         {{4, 9}, {1, 0}}, {"show ＞弱さは強さ", "add " + dealt(1), counter(10)}},
        {"the group form misses on 5", 84, 5,
         [](DuelFixture& f) {
             f.d.unit(1).name = "弱者";
             f.kill(5);
             f.kill(6);
         },
         {{4, 10}, {1, 4}}, {"show ＞ウィークネス・ボム", "add Miss....", "show " + dealt(0), counter(6)}},
        {"the name guard", 84, 0, [](DuelFixture& f) { f.d.unit(4).name = "ｵｸﾀﾋﾞｱﾝ妃"; }, {{4, 10}},
         {"show ＞弱さは強さ", "add " + dealt(0), counter(10)}},
    });
}

TEST(Meteor, CountsFromTheActingSide) {
    // Digit 0 strikes only the acting side: 1, 2, 3, 1, 1, 3 from its point of view.
    DuelFixture own;
    run(own, 94, 0, {});
    EXPECT_EQ(own.d.unit(1).hp, 4);
    EXPECT_EQ(own.d.unit(2).hp, 8);
    EXPECT_EQ(own.d.unit(3).hp, 6);
    for (int k = 4; k <= 6; ++k) EXPECT_EQ(own.d.unit(k).hp, 10);

    DuelFixture opp;
    opp.opponentAction(5, 1, 94, 0);
    opp.runSkill();
    EXPECT_EQ(opp.d.unit(4).hp, 4);
    EXPECT_EQ(opp.d.unit(5).hp, 8);
    EXPECT_EQ(opp.d.unit(6).hp, 6);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(opp.d.unit(k).hp, 10);

    runEdges({
        {"digit 9: a critical each time, <雲> takes the 2 off first; 4, 4, 3, 5, 3, 6", 94, 9,
         [](DuelFixture& f) {
             f.d.unit(4).goodStatus = status::kCloud;
             f.d.unit(6).name = "堕ちるｶﾙﾛ";
             f.kill(5);
         },
         {{4, 8}, {3, 4}, {6, 10}},
         {"show ＞メテオ", "show クリティカル!!", "show " + dealt(1), "show クリティカル!!", "show " + dealt(1),
          "show クリティカル!!", "show " + dealt(3), "add Miss....", "show クリティカル!!", "show " + dealt(3),
          "show クリティカル!!", "show " + dealt(0)}},
    });
}

}  // namespace
}  // namespace kolmar::test
