#include "duel/battle/battle_phase.h"

#include "duel/battle/battle_number.h"
#include "duel/battle/duel.h"
#include "duel/battle/go_back.h"
#include "duel/battle/icons.h"
#include "duel/battle/messages.h"
#include "duel/battle/skill_table.h"
#include "duel/battle/skills/blocks.h"
#include "duel/battle/skills/registry.h"
#include "duel/battle/skills/skill_context.h"
#include "duel/battle/turn_cycle.h"

#include <memory>
#include <utility>

namespace kolmar {
namespace {

// A battle phase belongs to the side whose number it resolves: the own one
// in phase 3, the opponent's in phase 4. Any other phase has none.
bool isBattlePhaseOpen(const Duel& d) {
    return d.st.phase == phase::kChooseSkill || d.st.phase == phase::kOpponentTurn;
}

struct RunningFlag {
    explicit RunningFlag(bool& f) : flag(f) { flag = true; }
    ~RunningFlag() { flag = false; }
    bool& flag;
};

void passPhase(Duel& d) {
    const bool opponent = d.st.phase == phase::kOpponentTurn;
    showAndWait(d.pane, opponent ? "相手はパスしました" : "あなたはパスしました");
    if (d.defendingSideHas(icon::kPassTrap)) passTrap(SkillContext(d));
}

}  // namespace

void ba_bClick(Duel& d) {
    if (d.battleRunning || !isBattlePhaseOpen(d)) return;
    // A received number is played from here: what going back returns to is
    // the duel as it stands now, before the number is read.
    const bool received = d.st.phase == phase::kOpponentTurn;
    std::unique_ptr<BattleBackup> before;
    if (received) before = std::make_unique<BattleBackup>(backupOf(d));
    if (!readBattleNumber(d)) return;
    if (received) d.backup = std::move(before);
    runBattlePhase(d);
    offerGoBack(d);  // the turn start inside the battle phase could not
}

void runBattlePhase(Duel& d) {
    if (d.battleRunning || !isBattlePhaseOpen(d)) return;
    RunningFlag running(d.battleRunning);
    // The side that acts is fixed here by the phase, which nothing below
    // changes before the upkeep reads it.
    const bool opponent = d.st.phase == phase::kOpponentTurn;
    // The next number's check is made from the duel as this battle finds it.
    d.checkBase = checkBaseOfBattle(d);

    d.view.setVisible(Control::back_b, false);
    d.view.setVisible(Control::bn_l, false);
    d.view.setVisible(Control::bn_l2, false);
    d.view.setVisible(Control::ba_b, false);
    d.view.setVisible(Control::bn_copy_b, false);
    d.view.setVisible(Control::waza_box, false);
    d.view.setVisible(Control::waza_box2, true);
    d.view.repaint();
    d.view.repaint();

    d.sound.PlayWaveCh1("battle.wav");
    showAndWait(d.pane, opponent ? "＜相手のBATTLE PHASE＞" : "＜あなたのBATTLE PHASE＞");

    if (d.st.skillNumber() == kPassSkill) {
        passPhase(d);
    } else {
        const int a = d.st.attacker;
        const int t = d.st.target;
        d.placeMarkers(a, t);
        d.sound.PlayWaveCh2("at_st.wav");
        showAndWait(d.pane, std::string(sideWord(a)) + "「" + d.unit(a).name + "」は、" + sideWord(t) + "「" +
                                d.unit(t).name + "」に攻撃！");
        // The skill sees the battlefield only: no draw from the own random
        // source can happen inside a battle phase.
        SkillContext skill(d);
        runSkill(skill);
    }
    EndOfTurnUpkeep(d);
}

}  // namespace kolmar
