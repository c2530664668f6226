#include "duel/battle/battle_phase.h"

#include "duel/battle/battle_number.h"
#include "duel/battle/duel.h"
#include "duel/battle/skill_table.h"
#include "duel/battle/skills.h"
#include "duel/battle/turn_cycle.h"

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
    d.pane.showLine(opponent ? "相手はパスしました" : "あなたはパスしました");
    d.pane.waitClick();
    if (!d.defendingSideHas(76)) return;
    d.pane.showLine("<トラップ!!>");
    d.pane.waitClick();
    for (int k : d.defendingUnits()) {
        if (!d.isAlive(k)) continue;
        d.flashUnit(k, FlashColour::Blue);
        d.unit(k).hp += 1;
        d.pane.addLine("全員のHPが 1ずつ回復した！");
        d.pane.waitClick();
    }
}

}  // namespace

void ba_bClick(Duel& d) {
    if (d.battleRunning || !isBattlePhaseOpen(d)) return;
    if (!readBattleNumber(d)) return;
    runBattlePhase(d);
}

void runBattlePhase(Duel& d) {
    if (d.battleRunning || !isBattlePhaseOpen(d)) return;
    RunningFlag running(d.battleRunning);
    // The side that acts is fixed here by the phase, which nothing below
    // changes before the upkeep reads it.
    const bool opponent = d.st.phase == phase::kOpponentTurn;

    d.view.setVisible(Control::bn_l, false);
    d.view.setVisible(Control::bn_l2, false);
    d.view.setVisible(Control::ba_b, false);
    d.view.setVisible(Control::bn_copy_b, false);
    d.view.setVisible(Control::waza_box, false);
    d.view.setVisible(Control::waza_box2, true);
    d.view.repaint();
    d.view.repaint();

    d.sound.PlayWaveCh1("battle.wav");
    d.pane.showLine(opponent ? "＜相手のBATTLE PHASE＞" : "＜あなたのBATTLE PHASE＞");
    d.pane.waitClick();

    const int skill = d.st.skillNumber();
    if (skill == kPassSkill) {
        passPhase(d);
    } else {
        const int a = d.st.attacker;
        const int t = d.st.target;
        d.placeMarkers(a, t);
        d.sound.PlayWaveCh2("at_st.wav");
        d.pane.showLine(std::string(Duel::sideWord(a)) + "「" + d.unit(a).name + "」は、" +
                        Duel::sideWord(t) + "「" + d.unit(t).name + "」に攻撃！");
        d.pane.waitClick();
        runSkill(d, skill);
    }
    EndOfTurnUpkeep(d);
}

}  // namespace kolmar
