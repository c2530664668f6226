// The skill registry against the skill buttons, and every skill on two
// mirrored programs: the same six units afterwards, and no draw from either
// player's own random source.
#include "duel/battle/sides.h"
#include "duel/battle/skill_table.h"
#include "duel/battle/skills/registry.h"
#include "duel_fixture.h"
#include "replay/program.h"

#include <memory>
#include <random>
#include <set>

namespace kolmar::test {
namespace {

TEST(SkillRegistry, RowsAreSortedUniqueAndEachIsASkillButton) {
    std::set<int> buttons;
    for (const SkillButton& b : skillButtons()) buttons.insert(b.skill);
    int previous = -1;
    for (const SkillRow& row : skillRegistry()) {
        EXPECT_GT(row.number, previous) << "rows out of order or twice: " << row.number;
        previous = row.number;
        EXPECT_TRUE(buttons.count(row.number)) << row.number << " has no button";
        EXPECT_NE(row.run, nullptr) << row.number;
        EXPECT_EQ(findSkill(row.number), &row);
    }
    for (const SkillButton& b : skillButtons()) {
        const SkillRow* row = findSkill(b.skill);
        EXPECT_NE(row, nullptr) << b.skill << " " << b.caption << " has no skill";
    }
    EXPECT_EQ(findSkill(kPassSkill), nullptr);
}

// Names the skills look for, given now and then to a unit.
const char* const kRuleNames[] = {
    "ﾈｸﾛﾏﾝｻｰ",   "毒使い",     "ガーディアン", "ハジメロボ", "ｶｶｯﾃｺﾝｶｲ",   "ｷﾞｬﾝﾌﾞﾗｰ",   "ｳﾞｧﾝﾊﾟｲｱ",
    "死霊",       "巫女",       "ぬらﾁｬﾝ",      "弓矢狼",     "魔矢",       "リリア",     "ブリザード",
    "ガニュメート", "弱者",     "Ｍ法継承者",   "悪魔",       "ドラゴン使い", "ｵｸﾀﾋﾞｱﾝ妃", "堕ちるｶﾙﾛ",
    "タキオニアン", "Ｖ・Ｂ・Ｓ", "閻魔",       "ゴッド",     "ハデス",     "ﾄﾞﾗｺﾞﾝﾊﾞｽﾀｰ", "ゾンビ",
};

// One program and its opponent's, each from its own side.
struct MirroredPair {
    std::unique_ptr<DuelFixture> acting = std::make_unique<DuelFixture>();
    std::unique_ptr<DuelFixture> receiving = std::make_unique<DuelFixture>();

    MirroredPair(const Catalogue& cat, std::mt19937& rng) {
        acting->cat = cat;
        receiving->cat = cat;
        auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        for (int k = 1; k <= 6; ++k) {
            tchar u;
            u.card = pick(174);
            u.name = cat.card(u.card).name;
            u.element = u.card % 5;
            u.hp = pick(4) == 0 ? pick(3) : pick(40);
            u.mp = pick(3) == 0 ? 0 : pick(25);
            u.badStatus = pick(3) == 0 ? pick(15) : 0;
            u.goodStatus = pick(3) == 0 ? pick(10) : 0;
            if (pick(4) == 0) u.name = kRuleNames[pick(static_cast<int>(std::size(kRuleNames)))];
            if (pick(6) == 0) {
                u.name = kDeadName;
                u.hp = 0;
            }
            acting->d.unit(k) = u;
            receiving->d.unit(mirrorIndex(k)) = u;
        }
        auto icon = [&] { return pick(4) == 0 ? -1 : pick(168); };
        const int own1 = icon(), own2 = icon(), opp1 = icon(), opp2 = icon();
        acting->ownIcons(own1, own2);
        acting->opponentIcons(opp1, opp2);
        receiving->ownIcons(opp1, opp2);
        receiving->opponentIcons(own1, own2);
        const int turn = 1 + pick(9);
        acting->d.st.turn = turn;
        receiving->d.st.turn = turn;
        acting->my.money = pick(300);
        receiving->my.money = pick(300);
    }

    // A living acting unit and a living target, as the window allows.
    bool chooseAction(std::mt19937& rng, int& a, int& t) {
        UnitList own = acting->d.livingUnits(Side::Own);
        UnitList opp = acting->d.livingUnits(Side::Opponent);
        if (own.empty() || opp.empty()) return false;
        a = own[static_cast<int>(rng() % static_cast<unsigned>(own.size()))];
        t = opp[static_cast<int>(rng() % static_cast<unsigned>(opp.size()))];
        return true;
    }
};

TEST(SkillRegistry, EverySkillAndDigitLeavesTwoProgramsMirroredWithoutADraw) {
    Catalogue cat;
    std::string error;
    ASSERT_TRUE(replay::loadCatalogue(".", cat, &error)) << error;
    std::mt19937 rng(20261218);
    for (int skill = 0; skill < 100; ++skill) {
        if (skill == kPassSkill) continue;  // no skill runs for a pass
        for (int digit = 0; digit <= 9; ++digit) {
            for (int trial = 0; trial < 12; ++trial) {
                MirroredPair p(cat, rng);
                int a = 0, t = 0;
                if (!p.chooseAction(rng, a, t)) continue;
                p.acting->ownAction(a, t, skill, digit);
                p.receiving->opponentAction(mirrorIndex(a), mirrorIndex(t), skill, digit);
                p.acting->runSkill();
                p.receiving->runSkill();
                const std::string where = "skill " + std::to_string(skill) + " digit " + std::to_string(digit) +
                                          " trial " + std::to_string(trial);
                for (int k = 1; k <= 6; ++k)
                    ASSERT_EQ(p.acting->d.unit(k), p.receiving->d.unit(mirrorIndex(k))) << where << " unit " << k;
                for (int slot = 0; slot < 2; ++slot) {
                    ASSERT_EQ(p.acting->d.icon(Side::Own, slot), p.receiving->d.icon(Side::Opponent, slot)) << where;
                    ASSERT_EQ(p.acting->d.icon(Side::Opponent, slot), p.receiving->d.icon(Side::Own, slot)) << where;
                }
                ASSERT_EQ(p.acting->random.draws + p.receiving->random.draws, 0) << where;
            }
        }
    }
}

// The player's own data a skill changes, in either program, is what its row
// says it reaches, and each thing it says it reaches some digit does change:
// the simulator keeps its books by these flags. Cards and deck never change.
TEST(SkillRegistry, ASkillChangesThePlayersOwnDataItsRowNamesAndNoOther) {
    Catalogue cat;
    std::string error;
    ASSERT_TRUE(replay::loadCatalogue(".", cat, &error)) << error;
    std::mt19937 rng(20270103);
    for (const SkillRow& row : skillRegistry()) {
        unsigned changed = 0;
        for (int digit = 0; digit <= 9; ++digit) {
            for (int trial = 0; trial < 12; ++trial) {
                MirroredPair p(cat, rng);
                int a = 0, t = 0;
                if (!p.chooseAction(rng, a, t)) continue;
                p.acting->ownAction(a, t, row.number, digit);
                p.receiving->opponentAction(mirrorIndex(a), mirrorIndex(t), row.number, digit);
                const tmy before[] = {p.acting->my, p.receiving->my};
                p.acting->runSkill();
                p.receiving->runSkill();
                for (int i = 0; i < 2; ++i) {
                    const tmy& was = before[i];
                    const tmy& now = (i == 0 ? p.acting : p.receiving)->my;
                    if (now.money != was.money) changed |= reaches::kMoney;
                    if (now.icon_count != was.icon_count) changed |= reaches::kIconStock;
                    if (now.icon_equip1 != was.icon_equip1 || now.icon_equip2 != was.icon_equip2)
                        changed |= reaches::kEquipment;
                    ASSERT_EQ(now.card_count, was.card_count) << "skill " << row.number;
                    ASSERT_EQ(now.deck, was.deck) << "skill " << row.number;
                }
            }
        }
        EXPECT_EQ(changed, row.reaches) << "skill " << row.number;
    }
}

}  // namespace
}  // namespace kolmar::test
