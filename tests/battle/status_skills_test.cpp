// The status skills on the duel fixture: each form's messages, flashes,
// sounds and units; the digits and icons that miss; the icons and names
// that choose the form.
#include "duel_fixture.h"

#include <functional>
#include <utility>

namespace kolmar::test {
namespace {

using Units = std::array<tchar, 7>;
using Flash = RecordingDuelView::Flash;
using Sound = std::pair<int, std::string>;

constexpr FlashColour W = FlashColour::White, R = FlashColour::Red, B = FlashColour::Blue,
                      K = FlashColour::Black, G = FlashColour::Green, F = FlashColour::Fuchsia;

// Acting unit a on target t: the own turn when a is 1-3, the opponent's
// when it is 4-6 (in this program's numbering).
void act(DuelFixture& f, int a, int t, int skill, int digit) {
    if (isOwnUnit(a)) {
        f.ownAction(a, t, skill, digit);
    } else {
        f.opponentAction(a, t, skill, digit);
    }
}

// The units whose record the skill changed.
std::vector<int> changed(const Units& before, const DuelFixture& f) {
    std::vector<int> out;
    for (int k = 1; k <= 6; ++k) {
        if (f.d.unit(k) != before[static_cast<std::size_t>(k)]) out.push_back(k);
    }
    return out;
}

// Units are the fixture's plain ones (兵k, 10 HP, 2 MP) unless a case's
// setup changes them; own unit 1 acts on opponent unit 5 unless a case
// says otherwise.
struct Case {
    const char* what;
    int skill, digit;
    std::function<void(DuelFixture&)> setup;
    std::function<void(Units&)> after;  // the units afterwards, from those before
    std::vector<std::string> lines;
    std::vector<Flash> flashes;
    std::vector<Sound> sounds;
    int a = 1, t = 5;
};

const auto none = [](DuelFixture&) {};

std::vector<Case> handComputed() {
    const Sound down{3, "down.wav"}, cat{3, "cat.wav"}, awa{3, "awa.wav"}, sleep{3, "sleep.wav"},
        noroi{3, "noroi.wav"}, bli{3, "bli.wav"}, iyasi{3, "iyasi.wav"}, baria{3, "baria.wav"},
        up{3, "up.wav"}, yakusoku{3, "yakusoku.wav"}, dance{2, "dance.wav"};
    return {
        {"妖精王ミディール: 楽譜 twice clamps at 0; the second misses; the dead third is skipped", 12, 7,
         [](DuelFixture& f) {
             f.ownIcons(89, 89);
             f.d.unit(4).hp = 1;
             f.kill(6);
         },
         [](Units& u) {
             u[4].badStatus = status::kWeak;
             u[4].hp = 0;
         },
         {"＞妖精王ミディール", "妖精達に見放された！", "HP-1", "HP-1", "Miss...."},
         {{4, W}, {4, R}, {4, R}},
         {down}},
        {"テンプテーション", 13, 0, none, [](Units& u) { u[5].badStatus = status::kConfusion; },
         {"＞テンプテーション", "混乱させた！"}, {{5, W}}, {cat}},
        {"い・ろ・じ・か・け♪ by name", 13, 2, [](DuelFixture& f) { f.d.unit(1).name = "リリア"; },
         [](Units& u) { u[4].badStatus = u[6].badStatus = status::kConfusion; },
         {"＞い・ろ・じ・か・け♪", "混乱した！", "Miss....", "混乱した！"}, {{4, F}, {6, F}}, {cat, cat}},
        {"イルネス", 15, 9, none, [](Units& u) { u[5].badStatus = status::kIllness; },
         {"イルネス", "病気になってしまった！"}, {{5, K}}, {down}},
        {"伝染病", 15, 5, [](DuelFixture& f) { f.ownIcons(151, -1); },
         [](Units& u) { u[4].badStatus = u[6].badStatus = status::kIllness; },
         {"＞伝染病", "病気になってしまった！", "Miss....", "病気になってしまった！"}, {{4, K}, {6, K}},
         {down, down}},
        {"時限爆弾", 25, 4, none, [](Units& u) { u[5].badStatus = u[6].badStatus = status::kTime2; },
         {"＞時限爆弾セット", "Miss....", "時限爆弾が埋めこまれた！", "時限爆弾が埋めこまれた！"},
         {{5, K}, {6, K}}, {down, down}},
        {"即席爆弾: the target only, on a digit the group form misses", 25, 4,
         [](DuelFixture& f) { f.ownIcons(-1, 152); }, [](Units& u) { u[5].badStatus = status::kTime1; },
         {"即席爆弾セット", "即席爆弾が埋めこまれた！"}, {{5, K}}, {down}},
        {"ﾎﾟｲｽﾞﾝ･ﾊﾞﾀﾌﾗｲ", 41, 3, none,
         [](Units& u) { u[4].badStatus = u[5].badStatus = status::kPoison; },
         {"＞ﾎﾟｲｽﾞﾝ･ﾊﾞﾀﾌﾗｲ", "毒化した！", "毒化した！", "Miss...."}, {{4, G}, {5, G}}, {awa, awa}},
        {"ﾊｰﾄ･ﾎﾟｲｽﾞﾝ overwrites a bad status", 41, 0,
         [](DuelFixture& f) {
             f.ownIcons(116, -1);
             f.d.unit(4).badStatus = status::kSleep;
         },
         [](Units& u) { u[4].badStatus = u[5].badStatus = u[6].badStatus = status::kDeadlyPoison; },
         {"＞ﾊｰﾄ･ﾎﾟｲｽﾞﾝ!!!!", "猛毒化した！", "猛毒化した！", "猛毒化した！"}, {{4, G}, {5, G}, {6, G}},
         {awa, awa, awa}},
        {"人魚の歌 with one マーメイダ", 61, 0, [](DuelFixture& f) { f.ownIcons(94, -1); },
         [](Units& u) {
             u[5].badStatus = status::kSleep;
             u[1].hp = 12;
         },
         {"＞人魚の歌", "眠らせた！", "HP+2"}, {{5, W}, {1, B}}, {sleep}},
        {"ガニュメートの鎖 never misses and has no マーメイダ", 61, 9, [](DuelFixture& f) { f.ownIcons(46, 94); },
         [](Units& u) { u[5].badStatus = status::kStone; }, {"＞ガニュメートの鎖", "石化させた！"}, {{5, K}},
         {sleep}},
        {"八ノ地経文", 71, 9, none, [](Units& u) { u[5].badStatus = status::kCurse; }, {"＞八ノ地経文", "呪われた！"},
         {{5, K}}, {noroi}},
        {"八ノ地経典黙示録", 71, 1, [](DuelFixture& f) { f.ownIcons(118, -1); },
         [](Units& u) { u[5].badStatus = u[6].badStatus = status::kCurse; },
         {"＞八ノ地経典黙示録", "Miss....", "呪われた！", "呪われた！"}, {{5, K}, {6, K}}, {noroi, noroi}},
        {"凍結", 93, 8, none, [](Units& u) { u[5].badStatus = status::kFrozen; }, {"＞凍結", "凍結させた！"},
         {{5, W}}, {bli}},
        {"ダイアモンドダスト on the opponent's turn", 93, 3, [](DuelFixture& f) { f.opponentIcons(125, -1); },
         [](Units& u) { u[1].badStatus = u[2].badStatus = status::kFrozen; },
         {"＞ダイアモンドダスト", "凍結させた！！", "凍結させた！！", "Miss...."}, {{1, W}, {2, W}}, {bli, bli}, 5,
         1},
        {"ナイチンゲール", 5, 4, none, [](Units& u) { u[1].goodStatus = status::kCharity; },
         {"ナイチンゲール", "慈愛の精神に包まれた！"}, {{1, B}}, {iyasi}},
        {"いつくしむ心: a dead ally is skipped, the third misses", 5, 6,
         [](DuelFixture& f) {
             f.ownIcons(150, -1);
             f.kill(2);
         },
         [](Units& u) { u[1].goodStatus = status::kCharity; }, {"＞いつくしむ心", "慈愛の精神に包まれた！", "Miss...."},
         {{1, B}}, {iyasi}},
        {"パルテナ鏡", 32, 6, none, [](Units& u) { u[1].goodStatus = status::kShield; },
         {"＞パルテナ鏡", "光の壁に包まれた！"}, {{1, W}}, {baria}},
        {"パルテナ鏡 for the group", 32, 7, [](DuelFixture& f) { f.ownIcons(106, -1); },
         [](Units& u) { u[1].goodStatus = u[3].goodStatus = status::kShield; },
         {"＞パルテナ鏡", "光の壁に包まれた！", "Miss....", "光の壁に包まれた！"}, {{1, W}, {3, W}}, {baria, baria}},
        {"オールト雲", 42, 0, none, [](Units& u) { u[1].goodStatus = status::kCloud; },
         {"＞オールト雲", "黒い霧に包まれた！"}, {{1, W}}, {baria}},
        {"オールト雲 for the group on the opponent's turn", 42, 6, [](DuelFixture& f) { f.opponentIcons(-1, 107); },
         [](Units& u) { u[5].goodStatus = u[6].goodStatus = status::kCloud; },
         {"＞オールト雲", "Miss....", "黒い霧に包まれた！", "黒い霧に包まれた！"}, {{5, W}, {6, W}}, {baria, baria},
         6, 2},
        {"魔方陣", 35, 4, none, [](Units& u) { u[2].goodStatus = u[3].goodStatus = status::kMagicWay; },
         {"＞魔方陣", "Miss....", "魔道の光に包まれた！", "魔道の光に包まれた！"}, {{2, W}, {3, W}}, {up, up}},
        {"審判 gives both statuses", 45, 0, [](DuelFixture& f) { f.d.unit(2).badStatus = status::kPoison; },
         [](Units& u) {
             for (int k : {1, 2, 3}) {
                 u[k].goodStatus = status::kDivinity;
                 u[k].badStatus = status::kCurse;
             }
         },
         {"＞審判", "神と悪魔の両方と契約を交わした！", "神と悪魔の両方と契約を交わした！",
          "神と悪魔の両方と契約を交わした！"},
         {{1, W}, {2, W}, {3, W}}, {up, up, up}},
        {"約束", 62, 8, none, [](Units& u) { u[1].goodStatus = u[3].goodStatus = status::kPromise; },
         {"＞約束", "復活が約束された！", "Miss....", "復活が約束された！"}, {{1, W}, {3, W}}, {yakusoku, yakusoku}},
        {"ダンス skips a dead ally", 63, 5, [](DuelFixture& f) { f.kill(3); },
         [](Units& u) { u[1].mp = u[2].mp = 4; }, {"＞ダンス", "MPを 2回復させた！", "MPを 2回復させた！"},
         {{1, F}, {2, F}}, {dance, dance}},
        {"癒しの風", 81, 5, none, [](Units& u) { u[1].goodStatus = u[3].goodStatus = status::kRegen; },
         {"＞癒しの風", "癒された！", "Miss....", "癒された！"}, {{1, B}, {3, B}}, {iyasi, iyasi}},
        {"獣神イリューガー with one 楽譜", 91, 7, [](DuelFixture& f) { f.ownIcons(-1, 89); },
         [](Units& u) {
             u[1].goodStatus = u[2].goodStatus = status::kStrong;
             u[1].hp = u[2].hp = 11;
         },
         {"＞獣神イリューガー", "獣神が宿った！", "HP+1", "獣神が宿った！", "HP+1", "Miss...."},
         {{1, W}, {1, B}, {2, W}, {2, B}}, {up, up}},
        {"バーサーカー: the target, then the acting unit", 24, 0, none,
         [](Units& u) { u[5].goodStatus = u[1].goodStatus = status::kBerserk; },
         {"＞バーサーカー", "兵5は暴走した！", "兵1は暴走した！"}, {{5, K}, {1, K}}, {{1, "gya.wav"}, {1, "gya.wav"}}},
        {"大暴走: the acting units, not the target", 24, 2, [](DuelFixture& f) { f.ownIcons(145, -1); },
         [](Units& u) { u[1].goodStatus = u[3].goodStatus = status::kBerserk; },
         {"＞大暴走", "暴走した！！", "Miss....", "暴走した！！"}, {{1, K}, {3, K}}, {{3, "gya.wav"}, {3, "gya.wav"}}},
    };
}

TEST(StatusSkills, EachFormsUnitsMessagesFlashesAndSounds) {
    for (const Case& c : handComputed()) {
        DuelFixture f;
        c.setup(f);
        act(f, c.a, c.t, c.skill, c.digit);
        Units expected = f.d.units;
        c.after(expected);
        f.runSkill();
        for (int k = 1; k <= 6; ++k) EXPECT_EQ(f.d.unit(k), expected[static_cast<std::size_t>(k)]) << c.what << " unit " << k;
        EXPECT_EQ(f.lines(), c.lines) << c.what;
        EXPECT_EQ(f.view.flashes, c.flashes) << c.what;
        EXPECT_EQ(f.sound.calls, c.sounds) << c.what;
    }
}

// The digits that miss each position of each group form.
struct GroupMisses {
    int skill;
    std::function<void(DuelFixture&)> group;  // what chooses the group form
    std::array<std::string_view, 3> digits;  // those that miss positions 1, 2, 3
    Side reached;
};

TEST(StatusSkills, GroupFormsMissEachPositionOnItsDigits) {
    const auto own = [](int icon) { return [icon](DuelFixture& f) { f.ownIcons(icon, -1); }; };
    const GroupMisses cases[] = {
        {12, none, {"6", "7", "8"}, Side::Opponent},
        {13, own(119), {"1", "2", "3"}, Side::Opponent},
        {15, own(151), {"4", "5", "6"}, Side::Opponent},
        {25, none, {"4", "5", "6"}, Side::Opponent},
        {41, none, {"1", "2", "3"}, Side::Opponent},
        {41, own(116), {"1", "2", "3"}, Side::Opponent},
        {71, own(118), {"1", "2", "3"}, Side::Opponent},
        {93, own(125), {"1", "2", "3"}, Side::Opponent},
        {5, own(150), {"4", "5", "6"}, Side::Own},
        {32, own(106), {"6", "7", "8"}, Side::Own},
        {42, own(107), {"6", "7", "8"}, Side::Own},
        {35, none, {"4", "5", "6"}, Side::Own},
        {45, none, {"4", "5", "6"}, Side::Own},
        {62, none, {"456", "789", "123"}, Side::Own},
        {63, none, {"", "", ""}, Side::Own},
        {81, none, {"4", "5", "6"}, Side::Own},
        {91, none, {"5", "6", "7"}, Side::Own},
        {24, own(145), {"1", "2", "3"}, Side::Own},
    };
    for (const GroupMisses& c : cases) {
        for (int digit = 0; digit <= 9; ++digit) {
            DuelFixture f;
            c.group(f);
            f.ownAction(1, 5, c.skill, digit);
            const Units before = f.d.units;
            f.runSkill();
            std::vector<int> expected;
            for (int p = 1; p <= 3; ++p) {
                const std::string_view miss = c.digits[static_cast<std::size_t>(p - 1)];
                if (miss.find(static_cast<char>('0' + digit)) == miss.npos) expected.push_back(unitAt(c.reached, p));
            }
            EXPECT_EQ(changed(before, f), expected) << "skill " << c.skill << " digit " << digit;
            EXPECT_EQ(f.count("Miss...."), 3 - static_cast<int>(expected.size())) << c.skill << " " << digit;
        }
    }
}

// Single forms that miss on a digit or a defending icon, group forms that
// miss every unit on a defending icon, and forms that never miss.
struct MissCase {
    const char* what;
    int skill, digit;
    std::function<void(DuelFixture&)> setup;
    std::vector<int> reached;
    int misses;
};

TEST(StatusSkills, MissesByDigitAndByDefendingIcon) {
    const auto icons = [](int own, int opponent) {
        return [own, opponent](DuelFixture& f) {
            f.ownIcons(own, -1);
            f.opponentIcons(opponent, -1);
        };
    };
    const MissCase cases[] = {
        {"テンプテーション misses on 9", 13, 9, none, {}, 1},
        {"テンプテーション hits on 8", 13, 8, none, {5}, 0},
        {"惑無し on the defending side", 13, 0, icons(-1, 120), {}, 1},
        {"惑無し on the acting side does not guard", 13, 0, icons(120, -1), {5}, 0},
        {"い・ろ・じ・か・け♪ against 惑無し", 13, 0, icons(119, 120), {}, 3},
        {"防毒マスク", 41, 0, icons(-1, 25), {}, 3},
        {"ﾊｰﾄ･ﾎﾟｲｽﾞﾝ against 防毒マスク", 41, 0, icons(116, 25), {}, 3},
        {"人魚の歌 misses on 9", 61, 9, none, {}, 1},
        {"耳栓", 61, 0, icons(-1, 26), {}, 1},
        {"八ノ地経文 misses on 8", 71, 8, none, {}, 1},
        {"お守り", 71, 0, icons(-1, 27), {}, 1},
        {"八ノ地経典黙示録 against お守り", 71, 0, icons(118, 27), {}, 3},
        {"凍結 misses on 9", 93, 9, none, {}, 1},
        {"炎の衣", 93, 0, icons(-1, 124), {}, 1},
        {"ダイアモンドダスト against 炎の衣", 93, 0, icons(125, 124), {}, 3},
        {"イルネス never misses", 15, 9, none, {5}, 0},
        {"即席爆弾 never misses", 25, 5, icons(152, -1), {5}, 0},
        {"ナイチンゲール never misses", 5, 9, none, {1}, 0},
        {"パルテナ鏡 never misses alone", 32, 8, none, {1}, 0},
        {"オールト雲 never misses alone", 42, 8, none, {1}, 0},
        {"バーサーカー never misses", 24, 1, none, {1, 5}, 0},
    };
    for (const MissCase& c : cases) {
        DuelFixture f;
        c.setup(f);
        f.ownAction(1, 5, c.skill, c.digit);
        const Units before = f.d.units;
        f.runSkill();
        EXPECT_EQ(changed(before, f), c.reached) << c.what;
        EXPECT_EQ(f.count("Miss...."), c.misses) << c.what;
    }
}

TEST(StatusSkills, MermaidaInBothSlotsHealsTheSingerByFourEvenOnAMiss) {
    const std::pair<const char*, std::function<void(DuelFixture&)>> cases[] = {
        {"the song lands", [](DuelFixture& f) { f.ownAction(1, 5, 61, 0); }},
        {"the song misses on 9", [](DuelFixture& f) { f.ownAction(1, 5, 61, 9); }},
        {"耳栓 stops the song", [](DuelFixture& f) {
             f.opponentIcons(26, -1);
             f.ownAction(1, 5, 61, 0);
         }},
    };
    for (const auto& [what, setup] : cases) {
        DuelFixture f;
        f.ownIcons(94, 94);
        setup(f);
        f.runSkill();
        EXPECT_EQ(f.d.unit(1).hp, 14) << what;
        EXPECT_EQ(f.count("HP+2"), 2) << what;
        const std::vector<Flash> heal{{1, B}, {1, B}};
        EXPECT_TRUE(std::equal(heal.begin(), heal.end(), f.view.flashes.end() - 2)) << what;
    }
}

// Which form runs: an acting-side icon by number or by catalogue name, or
// the acting unit's name; the same icon on the defending side changes nothing.
struct FormCase {
    const char* what;
    int skill;
    std::function<void(DuelFixture&)> setup;
    const char* title;
};

TEST(StatusSkills, TheFormFollowsTheActingSidesIconOrTheActorsName) {
    const auto own = [](int icon) { return [icon](DuelFixture& f) { f.ownIcons(-1, icon); }; };
    const auto opponent = [](int icon) { return [icon](DuelFixture& f) { f.opponentIcons(icon, -1); }; };
    const auto named = [](const char* name) { return [name](DuelFixture& f) { f.d.unit(1).name = name; }; };
    const FormCase cases[] = {
        {"ヘブンズ", 13, own(119), "＞い・ろ・じ・か・け♪"},
        {"ヘブンズ on the defending side", 13, opponent(119), "＞テンプテーション"},
        {"リリア", 13, named("リリア"), "＞い・ろ・じ・か・け♪"},
        {"a low icon the catalogue names ヘブンズ",
         13, [](DuelFixture& f) {
             f.cat.icons[5].name = "ヘブンズ";
             f.ownIcons(5, -1);
         },
         "＞い・ろ・じ・か・け♪"},
        {"危険ウイルス", 15, own(151), "＞伝染病"},
        {"危険ウイルス on the defending side", 15, opponent(151), "イルネス"},
        {"即席爆弾", 25, own(152), "即席爆弾セット"},
        {"即席爆弾 on the defending side", 25, opponent(152), "＞時限爆弾セット"},
        {"ﾊｰﾄ･ﾎﾟｲｽﾞﾝ", 41, own(116), "＞ﾊｰﾄ･ﾎﾟｲｽﾞﾝ!!!!"},
        {"ﾊｰﾄ･ﾎﾟｲｽﾞﾝ on the defending side", 41, opponent(116), "＞ﾎﾟｲｽﾞﾝ･ﾊﾞﾀﾌﾗｲ"},
        {"ｶﾞﾆｭﾒｰﾄの鎖", 61, own(46), "＞ガニュメートの鎖"},
        {"ガニュメート", 61, named("ガニュメート"), "＞ガニュメートの鎖"},
        {"ｶﾞﾆｭﾒｰﾄの鎖 on the defending side", 61, opponent(46), "＞人魚の歌"},
        {"キジーツ", 71, own(118), "＞八ノ地経典黙示録"},
        {"絶対零度", 93, own(125), "＞ダイアモンドダスト"},
        {"ブリザード", 93, named("ブリザード"), "＞ダイアモンドダスト"},
        {"絶対零度 on the defending side", 93, opponent(125), "＞凍結"},
        {"救急箱", 5, own(150), "＞いつくしむ心"},
        {"救急箱 on the defending side", 5, opponent(150), "ナイチンゲール"},
        {"理性欠如", 24, own(145), "＞大暴走"},
        {"理性欠如 on the defending side", 24, opponent(145), "＞バーサーカー"},
    };
    for (const FormCase& c : cases) {
        DuelFixture f;
        c.setup(f);
        f.ownAction(1, 5, c.skill, 0);
        f.runSkill();
        EXPECT_EQ(f.firstLines(1), std::vector<std::string>{c.title}) << c.what;
    }
    // パルテナ鏡 and オールト雲 keep their title: the icon decides who is reached.
    for (auto [skill, icon] : {std::pair{32, 106}, std::pair{42, 107}}) {
        DuelFixture mine, theirs;
        mine.ownIcons(icon, -1);
        theirs.opponentIcons(icon, -1);
        for (DuelFixture* f : {&mine, &theirs}) {
            f->ownAction(1, 5, skill, 0);
            f->runSkill();
        }
        EXPECT_EQ(mine.view.flashes.size(), 3u) << skill;
        EXPECT_EQ(theirs.view.flashes.size(), 1u) << skill;
    }
}

}  // namespace
}  // namespace kolmar::test
