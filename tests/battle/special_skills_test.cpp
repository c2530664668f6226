// Healing, revival, exchanges, icons, money and the skills of chance, on the
// duel fixture: plain units "兵k" of 10 HP and 2 MP unless a case changes them.
#include "duel/battle/battle_phase.h"
#include "duel_fixture.h"

#include <functional>
#include <map>
#include <set>

namespace kolmar::test {
namespace {

using Lines = std::vector<std::string>;
using Flash = RecordingDuelView::Flash;

// One action on a prepared fixture: the units it leaves (only those named)
// and everything it says.
struct Case {
    // Printed with failed checks, so it has to tell the cases of one table apart.
    const char* what;
    // Has to leave an action on the fixture, because the skill is run straight after it.
    std::function<void(DuelFixture&)> setup;  // units, icons and the action
    // A unit left out of this map is not checked at all, so an omission says nothing about whether
    // the skill changed it.
    std::map<int, tchar> after;
    Lines lines;
    std::function<void(const DuelFixture&)> more = {};  // pictures, sounds
};

// Each case gets a new fixture, so no status, icon or recorded line carries over to the next. The
// order is fixed: setup, one skill, then the checks.
void runCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        DuelFixture f;
        c.setup(f);
        f.runSkill();
        for (const auto& [k, u] : c.after) EXPECT_EQ(f.d.unit(k), u) << c.what << ", unit " << k;
        // The whole list is compared, so an extra, missing or reordered line fails the case, not
        // just a wrong one.
        EXPECT_EQ(f.lines(), c.lines) << c.what;
        // An empty std::function counts as false here. Calling one would throw, so the test is
        // needed for the cases without extra checks.
        if (c.more) c.more(f);
    }
}

// In a tchar the two statuses, the element and the card number come before HP and MP, while
// setUnit takes HP and MP right after the name. The unit setUnit(5, "ゾンビ", 1, 1, kFire, 103) is
// therefore written tchar{"ゾンビ", 0, 0, kFire, 103, 1, 1}.
tchar plain(int k, int hp = 10, int mp = 2) { return tchar{"兵" + std::to_string(k), 0, 0, 0, 0, hp, mp}; }
// Works on its own copy of the unit. The bad status comes first and the good one second; 0 means
// none.
tchar with(tchar u, int bad, int good) {
    u.badStatus = bad;
    u.goodStatus = good;
    return u;
}

TEST(SpecialSkills, HealingAndRevival) {
    runCases({
        {"数珠 heals the living of its side, then trap 75 heals the defenders",
         [](DuelFixture& f) {
             // Being dead is a matter of the name kDeadName, not of HP: a killed unit keeps the HP
             // and MP it had. A skill that looked at HP alone would take units 3 and 6 for living
             // ones.
             f.kill(3);
             f.kill(6);
             f.opponentIcons(75, -1);
             // The rosary raises units 1 and 2 to 11 HP and 3 MP. The trap then gives the
             // defenders HP only, so they end at 11 and 2, with one line for each of the two still
             // living.
             f.ownAction(1, 4, 80, 3);
         },
         {{1, plain(1, 11, 3)}, {2, plain(2, 11, 3)}, {4, plain(4, 11, 2)}, {5, plain(5, 11, 2)}},
         {"＞数珠", "全員のHPとMPを 1ずつ回復した！", "<トラップ!!>", "全員のHPが 1ずつ回復した！",
          "全員のHPが 1ずつ回復した！"}},
        {"巫女 on digit 7 prays for 2, and the trap stays still",
         [](DuelFixture& f) {
             // Only the name changes, and the name together with the digit selects the prayer.
             // Unit 2 is left out of the expected units because plain(2) would carry the wrong
             // name.
             f.d.unit(2).name = "巫女";
             f.opponentIcons(75, 75);
             // Both slots hold the trap, so its silence cannot come from looking in just one of
             // them. The own side goes from 10 and 2 to 12 and 4.
             f.ownAction(2, 4, 80, 7);
         },
         {{1, plain(1, 12, 4)}, {3, plain(3, 12, 4)}, {4, plain(4)}},
         {"＞聖なる祈り", "全員のHPとMPを 2ずつ回復した！"}},
        {"巫女 on another digit uses the plain rosary",
         [](DuelFixture& f) {
             f.d.unit(1).name = "巫女";
             f.ownAction(1, 4, 80, 4);
         },
         {{2, plain(2, 11, 3)}},
         {"＞数珠", "全員のHPとMPを 1ずつ回復した！"}},
        {"エリス raises a zombie at half the card's HP, plus one",
         [](DuelFixture& f) {
             // The card's 4 HP give 4 / 2 + 1 = 3. The zombie brings its own element, card number
             // and MP of 1, so neither the 5 MP set here nor the poison survives.
             tchar& u = f.setUnit(2, kDeadName, 0, 5, kWater, 97);  // 死せる騎士, 4 HP
             u.badStatus = status::kPoison;
             f.ownAction(1, 4, 22, 0);
         },
         {{2, tchar{"ゾンビ", 0, 0, kFire, 103, 3, 1}}},
         {"＞エリス", "死せる騎士はゾンビとなって蘇った!!"},
         [](const DuelFixture& f) {
             EXPECT_EQ(f.view.state(Control::my_cg2).picture, "cg/unit103.bmp");
             EXPECT_TRUE(f.played(3, "live.wav"));
         }},
        {"エリス with icon 42 restores the unit itself",
         [](DuelFixture& f) {
             // The same sum gives 3 HP, but the name, element and card 97 come back instead of the
             // zombie's. The unit has its 5 MP, and the shield set here is gone.
             f.setUnit(3, kDeadName, 0, 5, kWater, 97).goodStatus = status::kShield;
             f.ownIcons(-1, 42);
             f.ownAction(1, 4, 22, 0);
         },
         {{3, tchar{"死せる騎士", 0, 0, kWater, 97, 3, 5}}},
         {"＞エリス", "死せる騎士は無事、蘇った!!"},
         [](const DuelFixture& f) { EXPECT_EQ(f.view.state(Control::my_cg3).picture, "cg/unit97.bmp"); }},
        {"エリス with no dead unit", [](DuelFixture& f) { f.ownAction(1, 4, 22, 0); }, {{1, plain(1)}},
         {"＞エリス", "効果が無かった...."}},
        {"集中 takes the living ally's HP and MP",
         [](DuelFixture& f) {
             // The actor ends at 10 + 5 = 15 HP and 2 + 3 = 5 MP. Unit 3 is dead but still holds
             // 10 HP; counting it would give 25.
             f.setUnit(2, "兵2", 5, 3, 0);
             f.kill(3);
             f.ownAction(1, 4, 64, 0);
         },
         {{1, plain(1, 15, 5)}, {2, plain(2, 0, 0)}},
         {"＞集中", "兵2の力をもらった！"}},
        {"集中 with both allies dead",
         [](DuelFixture& f) {
             // Both dead allies still hold HP and MP, so the unchanged actor shows that they are
             // passed over. The sound is played even though nothing is gained.
             f.kill(1);
             f.kill(3);
             f.ownAction(2, 4, 64, 0);
         },
         {{2, plain(2)}},
         {"＞集中", "なにも起きなかった..."},
         [](const DuelFixture& f) { EXPECT_TRUE(f.played(2, "kaifuku.wav")); }},
        {"憑依 gives two thirds plus one, but not to an ally at 0 HP",
         [](DuelFixture& f) {
             // In whole numbers, 10 * 2 / 3 + 1 = 7 HP and 4 * 2 / 3 + 1 = 3 MP, which takes unit
             // 1 to 17 and 5. The giver keeps nothing and falls to 0 and 0.
             f.setUnit(2, "兵2", 10, 4, 0);
             f.d.unit(3).hp = 0;  // alive until the death check
             f.ownAction(2, 4, 43, 0);
         },
         {{1, plain(1, 17, 5)}, {2, plain(2, 0, 0)}, {3, plain(3, 0, 2)}},
         {"＞憑依", "兵2は吹き飛んだ", "生き残った仲間のHPが7上昇した", "生き残った仲間のMPが3上昇した"}},
    });
}

// Runs all 30 pairs of position and digit, so a digit that misses for the wrong position is caught
// as well as one that fails to miss.
TEST(SpecialSkills, ErisMissesByPosition) {
    // Entry 0 belongs to position 1. Digits 0, 1, 2 and 9 miss for no position, which is why the
    // revival cases above can use digit 0.
    const std::array<std::set<int>, 3> misses{{{5, 6}, {4, 7}, {3, 8}}};
    for (int p = 1; p <= 3; ++p) {
        for (int digit = 0; digit <= 9; ++digit) {
            DuelFixture f;
            f.setUnit(p, kDeadName, 0, 0, 0, 97);
            // The actor has to be a living unit, so unit 2 acts when unit 1 is the dead one.
            f.ownAction(p == 1 ? 2 : 1, 4, 22, digit);
            f.runSkill();
            const bool miss = misses[static_cast<std::size_t>(p - 1)].count(digit) > 0;
            EXPECT_EQ(f.lines(), (Lines{"＞エリス", miss ? "Miss...." : "死せる騎士はゾンビとなって蘇った!!"}))
                << "position " << p << " digit " << digit;
            // After a miss the unit must still carry the dead name, so the spoken line and the
            // state are checked against each other.
            EXPECT_EQ(f.d.unit(p).name, miss ? kDeadName : "ゾンビ") << "position " << p << " digit " << digit;
        }
    }
}

// Several of these skills take another form depending on the actor's name, an icon or the digit,
// so most cases differ from a neighbour in just one of these.
TEST(SpecialSkills, Exchanges) {
    runCases({
        {"ドッペルゲンガー gives T the acting unit's HP and bad status",
         [](DuelFixture& f) {
             // Both units start with a bad status, to show that the curse replaces the poison and
             // leaves the actor. The target's HP drops from 20 to 7 while the actor's stays at 7.
             f.setUnit(1, "兵1", 7, 2, 0).badStatus = status::kCurse;
             f.setUnit(5, "兵5", 20, 2, 0).badStatus = status::kPoison;
             f.ownAction(1, 5, 21, 0);
         },
         {{1, plain(1, 7)}, {5, with(plain(5, 7), status::kCurse, 0)}},
         {"＞ドッペルゲンガー", "HPをわが身と同じ値に変化させた!!", "ステータス異状を相手に転換させた!!"}},
        {"裏ドッペルゲンガー takes T's HP and good status",
         [](DuelFixture& f) {
             f.setUnit(1, "兵1", 7, 2, 0).goodStatus = status::kRegen;
             f.setUnit(5, "兵5", 20, 2, 0).goodStatus = status::kShield;
             // Icon 90 reverses the direction: the actor rises from 7 to 20 HP. The target's
             // shield overwrites the actor's regen, and the target is left without a good status.
             f.ownIcons(90, -1);
             f.ownAction(1, 5, 21, 0);
         },
         {{1, with(plain(1, 20), 0, status::kShield)}, {5, plain(5, 20)}},
         {"＞ドッペルゲンガー", "わが身のHPを相手と同じ値に変化させた!!", "相手の強化ステータス効果を自分に転換させた!!"}},
        {"ドッペルゲンガー with no status to pass",
         [](DuelFixture& f) {
             // With no bad status to hand over, the second line is not spoken; only the HP line
             // follows the title.
             f.d.unit(1).hp = 3;
             f.ownAction(1, 4, 21, 0);
         },
         {{4, plain(4, 3)}},
         {"＞ドッペルゲンガー", "HPをわが身と同じ値に変化させた!!"}},
        {"いたずら turns T's HP and MP round",
         [](DuelFixture& f) { f.ownAction(1, 4, 60, 0); }, {{4, plain(4, 2, 10)}},
         {"＞いたずら", "HPとMPを入れ替えちゃった！！"}},
        {"ぬらﾁｬﾝ changes HP and MP with T",
         [](DuelFixture& f) {
             // Under this name the swap runs between two units, not between HP and MP of one: 6
             // and 1 change places with 10 and 2.
             f.setUnit(1, "ぬらﾁｬﾝ", 6, 1, 0);
             f.ownAction(1, 4, 60, 0);
         },
         {{1, tchar{"ぬらﾁｬﾝ", 0, 0, 0, 0, 10, 2}}, {4, plain(4, 6, 1)}},
         {"＞いたずらﾁｬﾝ", "相手の兵4と、あなたのぬらﾁｬﾝのHPとMPを入れ替えちゃった！！"}},
        {"ぬらﾁｬﾝ against icon 33 is stopped in both forms",
         [](DuelFixture& f) {
             f.setUnit(1, "ぬらﾁｬﾝ", 6, 1, 0);
             // A stopped first form does not end the skill. The plain form is tried next and
             // stopped as well, hence two titles and two refusals with both units unchanged.
             f.opponentIcons(-1, 33);
             f.ownAction(1, 4, 60, 0);
         },
         {{1, tchar{"ぬらﾁｬﾝ", 0, 0, 0, 0, 6, 1}}, {4, plain(4)}},
         {"＞いたずらﾁｬﾝ", "無効化した....", "＞いたずら", "無効化した...."}},
        {"Ｍ法 halves T", [](DuelFixture& f) { f.ownAction(1, 5, 70, 3); }, {{4, plain(4)}, {5, plain(5, 5, 1)}},
         {"＞Ｍ法", "敵のHPとMPを 1/2 にさせた！"}},
        {"Ｍ法 with the book twice divides by 4",
         [](DuelFixture& f) {
             // The divisor is 2 plus the number of slots holding icon 35, so two of them give 4.
             // Division is whole: 10 / 4 = 2 HP and 2 / 4 = 0 MP.
             f.ownIcons(35, 35);
             f.ownAction(1, 5, 70, 3);
         },
         {{5, plain(5, 2, 0)}},
         {"＞Ｍ法", "敵のHPとMPを 1/4 にさせた！"}},
        {"Ｍ法継承者 on digit 5: マクベス on every living defender",
         [](DuelFixture& f) {
             // This name widens the skill to the whole defending side when the digit allows it.
             // Unit 6 is dead, so the halving line comes twice, not three times.
             f.d.unit(1).name = "Ｍ法継承者";
             f.kill(6);
             f.ownAction(1, 5, 70, 5);
         },
         {{4, plain(4, 5, 1)}, {5, plain(5, 5, 1)}},
         {"＞マクベス", "敵のHPとMPを 1/2 にさせた！", "敵のHPとMPを 1/2 にさせた！"}},
        {"icon 117 with a book on digit 7: マクベス by 3",
         [](DuelFixture& f) {
             // Icon 117 opens the wide form for a unit with an ordinary name. One book makes the
             // divisor 3, so 10 and 2 become 3 and 0.
             f.ownIcons(117, 35);
             f.ownAction(1, 5, 70, 7);
         },
         {{4, plain(4, 3, 0)}, {6, plain(6, 3, 0)}},
         {"＞マクベス", "敵のHPとMPを 1/3 にさせた！", "敵のHPとMPを 1/3 にさせた！", "敵のHPとMPを 1/3 にさせた！"}},
        {"Ｍ法継承者 on digit 4: the single form",
         [](DuelFixture& f) {
             // The name alone is not enough: on digit 4 only the target is halved and unit 4 stays
             // as it was. Digit 5 gave the wide form above.
             f.d.unit(1).name = "Ｍ法継承者";
             f.ownAction(1, 6, 70, 4);
         },
         {{4, plain(4)}, {6, plain(6, 5, 1)}},
         {"＞Ｍ法", "敵のHPとMPを 1/2 にさせた！"}},
    });
}

// The last two cases play the same position from the two programs' points of view. The statuses
// must agree and only the wording differs.
TEST(SpecialSkills, UsualClearsAndWithIcon91PassesOnEvenNoStatus) {
    struct UsualCase {
        const char* what;
        bool opponentActs;
        bool icon91;
        Lines lines;
        // Ordered by position within the side, not by unit number, since the defenders have other
        // numbers when the opponent acts.
        std::array<int, 3> defendersAfter;  // bad statuses of the defending side
    };
    const UsualCase cases[] = {
        {"no icon: the own side is cleared", false, false, {"＞ユージュアル", "全員のステータス異状を解除した！"},
         {status::kStone, status::kSleep, status::kCurse}},
        {"icon 91, acting program", false, true,
         {"＞ユージュアル", "ステータス異状を相手側に転換させた！", "ステータス異状を相手側に転換させた！",
          "全員のステータス異状を解除した！"},
         {status::kPoison, 0, status::kCurse}},
        {"icon 91, defending program", true, true,
         {"＞ユージュアル", "ステータス異状を転換させられた！", "ステータス異状を転換させられた！",
          "全員のステータス異状を解除した！"},
         {status::kPoison, 0, status::kCurse}},
    };
    for (const UsualCase& c : cases) {
        DuelFixture f;
        // The acting side: poison, no status, and a dead unit whose mirror keeps its own.
        const Side acting = c.opponentActs ? Side::Opponent : Side::Own;
        // Units at the same index in A and D face each other. With icon 91, poison replaces stone
        // at index 0, and at index 1 the empty status replaces sleep. The dead unit at index 2
        // passes nothing on, so curse stays.
        const auto A = unitsOf(acting), D = unitsOf(otherSide(acting));
        f.d.unit(A[0]).badStatus = status::kPoison;
        f.kill(A[2]);
        f.d.unit(D[0]).badStatus = status::kStone;
        f.d.unit(D[1]).badStatus = status::kSleep;
        f.d.unit(D[2]).badStatus = status::kCurse;
        if (c.opponentActs) {
            // The icon must belong to the acting side. It sits in the first slot here and in the
            // second below, so both slots are covered.
            if (c.icon91) f.opponentIcons(91, -1);
            f.opponentAction(A[0], D[0], 51, 0);
        } else {
            if (c.icon91) f.ownIcons(-1, 91);
            f.ownAction(A[0], D[0], 51, 0);
        }
        f.runSkill();
        EXPECT_EQ(f.lines(), c.lines) << c.what;
        // The actor's poison must be gone in all cases, whether it was cleared or handed over
        // first.
        EXPECT_EQ(f.d.unit(A[0]).badStatus, 0) << c.what;
        for (int p = 0; p < 3; ++p) EXPECT_EQ(f.d.unit(D[p]).badStatus, c.defendersAfter[p]) << c.what << " " << p;
        EXPECT_TRUE(f.played(3, "kaifuku.wav")) << c.what;
    }
}

TEST(SpecialSkills, AgainstTheDefendingSide) {
    runCases({
        {"セイントダンス leaves a dark being 1 HP and takes the last one",
         [](DuelFixture& f) {
             // This unit has no card number, so it can only be known as dark by its name, while
             // the zombie beside it is known by its class. 10 HP lose 9; the zombie's 1 HP loses
             // 1.
             f.d.unit(4).name = "悪魔";
             f.setUnit(5, "ゾンビ", 1, 1, kFire, 103);  // class 11
             f.ownAction(1, 4, 34, 0);
         },
         {{4, tchar{"悪魔", 0, 0, 0, 0, 1, 2}}, {5, tchar{"ゾンビ", 0, 0, kFire, 103, 0, 1}}, {6, plain(6)}},
         {"＞セイント・ダンス", "9ダメージ与えた！", "1ダメージ与えた！", "無効...."}},
        {"セイントダンス does not strike a dead unit of class 11",
         [](DuelFixture& f) {
             f.setUnit(4, kDeadName, 0, 1, kFire, 103);
             f.d.unit(6).name = "鬱";
             // The action names unit 5, yet the dance goes through units 4 to 6 in order and gives
             // each a line. Unit 6, not the target, takes the 9 damage.
             f.ownAction(1, 5, 34, 0);
         },
         {{4, tchar{kDeadName, 0, 0, kFire, 103, 0, 1}}, {6, tchar{"鬱", 0, 0, 0, 0, 1, 2}}},
         {"＞セイント・ダンス", "無効....", "無効....", "9ダメージ与えた！"}},
        {"青い風 empties the MP of the living",
         [](DuelFixture& f) {
             f.kill(5);
             // Having no MP left does not make the skill fail for unit 6: it still gets the
             // success line. Only the dead unit 5 is refused.
             f.d.unit(6).mp = 0;
             f.ownAction(1, 4, 44, 0);
         },
         {{4, plain(4, 10, 0)}, {6, plain(6, 10, 0)}},
         {"＞青い風", "MPを０にした！", "無効....", "MPを０にした！"}},
        {"自殺 weakens every other living unit, its own side's too, without a clamp",
         [](DuelFixture& f) {
             // Unit 3 at 0 HP still has its own name and so counts as living; it goes to -1. The
             // actor drops to 0 without being weakened, and the dead unit 4 keeps its 10 HP.
             f.d.unit(3).hp = 0;
             f.kill(4);
             f.ownAction(2, 5, 4, 0);
         },
         {{1, with(plain(1, 9), status::kWeak, 0)}, {2, plain(2, 0)}, {3, with(plain(3, -1), status::kWeak, 0)},
          {4, tchar{kDeadName, 0, 0, 0, 0, 10, 2}}, {6, with(plain(6, 9), status::kWeak, 0)}},
         {"＞自殺", "兵2は自殺をはかった！", "HP -1 ＆ <↓>", "HP -1 ＆ <↓>", "HP -1 ＆ <↓>", "HP -1 ＆ <↓>"}},
    });
}

// A dead unit of class 11 used to rise with 1 HP, so its fallen side never
// lost. Now the duel ends when the last living one falls.
TEST(SpecialSkills, SaintDanceOverTheDeadEndsTheDuel) {
    DuelFixture f;
    f.setUnit(4, kDeadName, 0, 0, kFire, 103);
    f.setUnit(5, kDeadName, 0, 0, kFire, 103);
    f.setUnit(6, "悪魔", 1, 0, kDark, 14);
    f.ownAction(1, 6, 34, 0);
    // runSkill alone would not do: it leaves a unit at 0 HP under its own name, as cases above
    // show. Ending the duel needs the whole phase.
    runBattlePhase(f.d);
    for (int k = 4; k <= 6; ++k) EXPECT_EQ(f.d.unit(k).hp, 0) << k;
    EXPECT_TRUE(f.d.settled);
    EXPECT_TRUE(f.said("対戦相手は全滅しました！！！"));
}

// All ten digits are run, since the digit alone decides what the meal does to the eater.
TEST(SpecialSkills, EatByDigit) {
    struct EatCase {
        int digit;
        const char* first;
        const char* second;
        int hp, bad, good;  // the eater after (10 HP, <呪> and <盾> before)
        std::vector<Flash> flashes;
    };
    // The bite flashes first on the target, whatever the digit; the eater's own flash, if there is
    // one, comes second.
    const Flash bite{4, FlashColour::Red};
    const EatCase cases[] = {
        {0, "うまい！", "HPが 2回復した!!", 12, status::kCurse, status::kShield, {bite, {1, FlashColour::Blue}}},
        {1, "うまい！", "HPが 2回復した!!", 12, status::kCurse, status::kShield, {bite, {1, FlashColour::Blue}}},
        {2, "美味！", "<癒>状態になった！", 10, status::kCurse, status::kRegen, {bite, {1, FlashColour::White}}},
        {3, "美味！", "<癒>状態になった！", 10, status::kCurse, status::kRegen, {bite, {1, FlashColour::White}}},
        {4, "おいしい！", "<約>状態になった！", 10, status::kCurse, status::kPromise, {bite, {1, FlashColour::White}}},
        {5, "おいしい！", "<約>状態になった！", 10, status::kCurse, status::kPromise, {bite, {1, FlashColour::White}}},
        {6, "まずい！", "<毒>状態になった！", 10, status::kPoison, status::kShield, {bite, {1, FlashColour::Red}}},
        {7, "もーたべらんなーい････ﾑﾆｬﾑﾆｬ", "<石>状態になった！", 10, status::kStone, status::kShield,
         {bite, {1, FlashColour::White}}},
        {8, "無味････", "なにもおきなかった....", 10, status::kCurse, status::kShield, {bite}},
        {9, "むむ、力が沸いてきたっ", "<↑>状態になった！", 10, status::kCurse, status::kStrong,
         {bite, {1, FlashColour::White}}},
    };
    for (const EatCase& c : cases) {
        DuelFixture f;
        tchar& eater = f.d.unit(1);
        // Starting with both statuses shows which one a digit replaces. Digits 6 and 7 overwrite
        // the curse and leave the shield; 2 to 5 and 9 do the opposite; 0, 1 and 8 touch neither.
        eater.badStatus = status::kCurse;
        eater.goodStatus = status::kShield;
        f.ownAction(1, 4, 83, c.digit);
        f.runSkill();
        EXPECT_EQ(f.lines(), (Lines{"＞食べる", "2ダメージ与えた!!", c.first, c.second})) << c.digit;
        EXPECT_EQ(f.d.unit(4).hp, 8) << c.digit;
        EXPECT_EQ(eater.hp, c.hp) << c.digit;
        EXPECT_EQ(eater.badStatus, c.bad) << c.digit;
        EXPECT_EQ(eater.goodStatus, c.good) << c.digit;
        EXPECT_EQ(f.view.flashes, c.flashes) << c.digit;
        // Comparing the full list also proves that no third sound is played for any digit.
        EXPECT_EQ(f.sound.calls, (std::vector<std::pair<int, std::string>>{{0, "taberu.wav"}, {1, "e.wav"}}))
            << c.digit;
    }
    // Digit 8 does nothing to the eater, which leaves the bite as the only effect: 1 - 2 stops at
    // 0, unlike the loss from 自殺 above.
    DuelFixture last;  // the bite is clamped at 0
    last.d.unit(4).hp = 1;
    last.ownAction(1, 4, 83, 8);
    last.runSkill();
    EXPECT_EQ(last.d.unit(4).hp, 0);
}

// The acting player's program and the defending player's, each from its own
// side, running the same battle number.
struct TwoPrograms {
    // Each fixture holds its own money, icons and stock in `my`, so an effect on both players can
    // only be seen by running both.
    DuelFixture acting, defending;
    void run(int a, int t, int skill, int digit) {
        acting.ownAction(a, t, skill, digit);
        // The defending program sees the action as its opponent's and numbers the units from its
        // own side, so actor and target are both mirrored. Skill and digit stay the same.
        defending.opponentAction(mirrorIndex(a), mirrorIndex(t), skill, digit);
        acting.runSkill();
        defending.runSkill();
    }
    // The icons must be entered in both programs: as the defender's own in one and as the
    // opponent's in the other. Otherwise the two would work out different results.
    void defenderIcons(int i1, int i2) {
        defending.ownIcons(i1, i2);
        acting.opponentIcons(i1, i2);
    }
};

TEST(SpecialSkills, StealMovesMoneyBetweenTheTwoPlayers) {
    struct StealCase {
        const char* what;
        int digit;
        int actingMoney, defendingMoney;
        bool protector;
        int actingAfter, defendingAfter;
    };
    // The sum is digit / 2 + 1 in whole numbers: 0 gives 1, 7 gives 4 and 9 gives 5. The thief
    // gains the full sum even when the defender has less: with digit 7, 10 becomes 14 while 3
    // becomes 0.
    const StealCase cases[] = {
        {"digit 0 steals 1", 0, 0, 50, false, 1, 49},
        {"digit 9 steals 5", 9, 300, 5, false, 305, 0},
        {"more than the defender has: down to 0", 7, 10, 3, false, 14, 0},
        {"nothing to take", 2, 10, 0, false, 12, 0},
        {"icon 81 guards the money", 9, 10, 50, true, 10, 50},
    };
    for (const StealCase& c : cases) {
        TwoPrograms p;
        p.acting.my.money = c.actingMoney;
        p.defending.my.money = c.defendingMoney;
        if (c.protector) p.defenderIcons(-1, 81);
        p.run(1, 5, 3, c.digit);
        EXPECT_EQ(p.acting.my.money, c.actingAfter) << c.what;
        EXPECT_EQ(p.defending.my.money, c.defendingAfter) << c.what;
        // A guarded theft says one line in both programs, without an amount, and flashes nothing,
        // so the checks below do not apply.
        if (c.protector) {
            EXPECT_EQ(p.acting.lines(), Lines{"Miss...."});
            EXPECT_EQ(p.defending.lines(), Lines{"Miss...."});
            EXPECT_TRUE(p.acting.view.flashes.empty());
            continue;
        }
        const std::string amount = std::to_string(c.digit / 2 + 1);
        // The amount is the same in both programs, but each one reports the money of its own
        // player.
        auto said = [&](int money) {
            return Lines{"お金を" + amount + "円盗んだ!!（所持金：" + std::to_string(money) + "円）"};
        };
        EXPECT_EQ(p.acting.lines(), said(c.actingAfter)) << c.what;
        EXPECT_EQ(p.defending.lines(), said(c.defendingAfter)) << c.what;
        EXPECT_EQ(p.acting.view.flashes, (std::vector<Flash>{{5, FlashColour::White}})) << c.what;
        EXPECT_TRUE(p.defending.played(3, "gya.wav")) << c.what;
    }
}

TEST(SpecialSkills, SurgeTakesTheDefendersIconsBackIntoTheirStock) {
    struct SurgeCase {
        const char* what;
        int slot1, slot2;
        // Icons not listed here are expected to have a stock of 0.
        std::map<int, int> stockAfter;  // of the defending player, from 1 copy of 60
    };
    const SurgeCase cases[] = {
        {"two icons", 60, 81, {{60, 2}, {81, 1}}},
        {"the same icon twice", 60, 60, {{60, 3}}},
        {"one slot", -1, 81, {{60, 1}, {81, 1}}},
        {"both slots empty", -1, -1, {{60, 1}}},
    };
    for (const SurgeCase& c : cases) {
        TwoPrograms p;
        p.defenderIcons(c.slot1, c.slot2);
        p.defending.my.icon_count[60] = 1;
        p.acting.my.icon_count[60] = 1;
        // Different icons on the acting side show that only the defender's slots are emptied. They
        // are also set in the defending program, which must still hold them afterwards.
        p.acting.ownIcons(81, 60);  // the acting side keeps its own
        p.defending.opponentIcons(81, 60);
        // Copied before the run, because the acting player's stock must come out unchanged.
        const auto actingStock = p.acting.my.icon_count;
        p.run(2, 4, 74, 0);
        EXPECT_EQ(p.acting.d.st.opponentIcons, (std::array<std::int32_t, 2>{-1, -1})) << c.what;
        EXPECT_EQ(p.defending.my.icon_equip1, -1) << c.what;
        EXPECT_EQ(p.defending.my.icon_equip2, -1) << c.what;
        EXPECT_EQ(p.acting.my.icon_equip1, 81) << c.what;
        EXPECT_EQ(p.defending.d.st.opponentIcons, (std::array<std::int32_t, 2>{81, 60})) << c.what;
        EXPECT_EQ(p.acting.my.icon_count, actingStock) << c.what;
        // Goes through the whole catalogue, so an icon returned under a wrong number is caught.
        // With 60 in both slots the stock rises from 1 to 3; an empty slot adds nothing.
        for (int i = 0; i < kCatalogueSize; ++i) {
            const auto it = c.stockAfter.find(i);
            EXPECT_EQ(p.defending.my.icon_count[static_cast<std::size_t>(i)], it == c.stockAfter.end() ? 0 : it->second)
                << c.what << ", icon " << i;
        }
        // Both lines are spoken, and the sound is played twice, even when a slot was empty.
        EXPECT_EQ(p.acting.lines(), (Lines{"＞波動", "相手のアイコン1を解除させた！", "相手のアイコン2を解除させた！"}))
            << c.what;
        EXPECT_EQ(p.defending.lines(), (Lines{"＞波動", "アイコン1を解除させられた！", "アイコン2を解除させられた！"}))
            << c.what;
        EXPECT_EQ(p.defending.sound.calls,
                  (std::vector<std::pair<int, std::string>>{{0, "icon.wav"}, {0, "icon.wav"}}))
            << c.what;
    }
}

}  // namespace
}  // namespace kolmar::test
