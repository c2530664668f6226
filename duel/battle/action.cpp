#include "duel/battle/action.h"

#include "duel/battle/battle_check.h"
#include "duel/battle/battle_number.h"
#include "duel/battle/duel.h"
#include "duel/battle/go_back.h"
#include "duel/battle/icons.h"
#include "duel/battle/messages.h"
#include "duel/battle/skill_table.h"

#include <vector>

namespace kolmar {
namespace {

// The refusal for an own unit that may not act, or nullptr.
const char* cannotActText(const tchar& u) {
    if (u.badStatus == status::kSleep)
        return "そのキャラは眠っています。選択できるキャラがいない時はパスを選択して下さい。";
    if (u.badStatus == status::kStone)
        return "そのキャラは石化しています。選択できるキャラがいない時はパスを選択して下さい。";
    if (u.badStatus == status::kJail)
        return "そのキャラは牢化しています。選択できるキャラがいない時はパスを選択して下さい。";
    if (u.goodStatus == status::kBerserk)
        return "そのキャラは暴走しています。選択できるキャラがいない時はパスを選択して下さい。";
    return nullptr;
}

void hideField(Duel& d) {
    d.view.setVisible(Control::battle_num_l, false);
    d.view.setVisible(Control::battle_num_l2, false);
    d.view.setVisible(Control::bn_copy_b, false);
}

// A uniformly drawn living unit of the side, 0 when none lives.
int randomLivingUnit(Duel& d, Side side) {
    std::vector<int> living;
    for (int k : unitsOf(side)) {
        if (d.isAlive(k)) living.push_back(k);
    }
    if (living.empty()) return 0;
    return living[static_cast<std::size_t>(d.random.below(static_cast<int>(living.size())))];
}

}  // namespace

void chooseActingUnit(Duel& d, int k) {
    if (!isOwnUnit(k) || d.battleRunning) return;
    const tchar& u = d.unit(k);
    if (!d.isAlive(k)) {
        d.sound.PlayWaveCh0("no.wav");
        return;
    }
    if (const char* refusal = cannotActText(u)) {
        d.pane.showLine(refusal);
        d.sound.PlayWaveCh0("no.wav");
        return;
    }
    if (d.st.phase != phase::kChooseActor) return;
    d.sound.PlayWaveCh0("ok.wav");
    d.placeMarkers(k, 0);
    d.st.attacker = k;
    d.st.phase = phase::kChooseTarget;
    d.pane.showLine("＜『" + u.name + "』で攻撃＞");
    d.pane.addLine("\r誰を攻撃しますか？攻撃するキャラを相手キャラから選択して下さい");
}

void chooseTarget(Duel& d, int k) {
    if (!isUnitIndex(k) || isOwnUnit(k) || d.battleRunning) return;
    if (!d.isAlive(k)) {
        d.sound.PlayWaveCh0("no.wav");
        return;
    }
    if (d.st.phase != phase::kChooseTarget) return;
    d.sound.PlayWaveCh0("ok.wav");
    d.placeMarkers(d.st.attacker, k);
    d.st.target = k;
    d.st.phase = phase::kChooseSkill;
    d.pane.showLine("＜『" + d.unit(k).name + "』をターゲット＞");
    d.pane.addLine("\r何で攻撃しますか？");
    showSkillButtons(d);
}

void showSkillButtons(Duel& d) {
    // Not over the buttons it stands on; shown again with the number.
    d.view.setVisible(Control::back_b, false);
    hideField(d);
    d.view.setText(Control::battle_num_l, "");
    for (const SkillButton& b : skillButtons()) d.view.setVisible(b.button, false);

    auto ownHas = [&](int n) { return d.sideHas(Side::Own, n); };
    const tchar& a = d.unit(d.st.attacker);
    if (ownHas(icon::kBlueWind)) d.view.setVisible(Control::m44, true);
    if (a.name == "ゴッド") {
        d.view.setVisible(Control::m54, true);
        d.view.setVisible(Control::m2, true);
        d.view.setVisible(Control::m53, true);
    } else if (a.name == "ハデス") {
        d.view.setVisible(Control::m49, true);
    }
    if (cardHasRandomSkills(a.card)) {
        for (int draw = 0; draw < 2; ++draw)
            d.view.setVisible(randomPoolButton(d.random.below(kRandomButtonCount)), true);
    } else {
        for (Control c : buttonsOfCard(a.card)) d.view.setVisible(c, true);
    }
    if (ownHas(icon::kRandomize)) {
        for (int i = 0; i < kRandomButtonCount; ++i) d.view.setVisible(randomPoolButton(i), false);
        d.view.setVisible(randomPoolButton(d.random.below(kRandomButtonCount)), true);
    }
    d.view.setVisible(Control::waza_box, true);
    d.view.setVisible(Control::waza_box2, true);
}

void skillButtonClick(Duel& d, Control button) {
    const SkillButton* b = skillButtonFor(button);
    if (!b || d.battleRunning || d.st.phase != phase::kChooseSkill) return;
    // Only an offered button while the offer is up.
    if (!d.view.isVisible(button) || !d.view.isVisible(Control::waza_box2)) return;
    d.sound.PlayWaveCh0("2.wav");
    d.st.skillHigh = b->skill / 10;
    d.st.skillLow = b->skill % 10;
    showBattleNumber(d);
}

void passTurn(Duel& d) {
    const int p = d.st.phase;
    if (d.battleRunning || p < phase::kChooseActor || p > phase::kChooseSkill) return;
    if (!d.view.isVisible(Control::pass_b)) return;
    const int attacker = randomLivingUnit(d, Side::Own);
    const int target = randomLivingUnit(d, Side::Opponent);
    if (attacker == 0 || target == 0) {
        // No number could name living units; the duel is decided anyway.
        d.sound.PlayWaveCh0("no.wav");
        return;
    }
    d.view.setVisible(Control::pass_b, false);
    hideField(d);
    d.sound.PlayWaveCh0("2.wav");
    d.st.skillHigh = kPassSkill / 10;
    d.st.skillLow = kPassSkill % 10;
    d.st.attacker = attacker;
    d.st.target = target;
    d.st.phase = phase::kChooseSkill;
    d.view.setText(Control::battle_num_l, "");
    d.view.setVisible(Control::waza_box, true);
    d.view.setVisible(Control::waza_box2, true);
    d.view.repaint();
    showBattleNumber(d);
}

void showBattleNumber(Duel& d) {
    d.view.setVisible(Control::back_b, false);  // not while this sequence waits
    d.view.setVisible(Control::pass_b, false);
    d.view.setVisible(Control::pass_l, false);
    d.view.setVisible(Control::battle_num_l, true);
    d.view.setVisible(Control::battle_num_l2, true);
    d.view.setVisible(Control::waza_box2, false);

    d.st.randomDigit = d.random.below(10);

    d.view.setText(Control::battle_num_l,
                   displayedBattleNumber(d.st.turn, senderNumber(d.st), battleCheck(d.checkBase)));
    d.view.setReadOnly(Control::battle_num_l, true);
    d.view.setFocus(Control::battle_num_l);
    d.view.setVisible(Control::bn_copy_b, true);

    d.view.setVisible(Control::bn_l, true);
    d.view.setVisible(Control::bn_l2, true);
    d.view.setVisible(Control::bn_l3, false);
    d.view.setVisible(Control::bn_l4, false);

    d.pane.showLine("BATTLENUMBERを相手に教えてあげてください");
    addAndWait(d.pane, "\r※BATTLENUMBERの欄に表示されている数字をチャット文字入力部にコピー＆ペーストして下さい");
    d.pane.addLine("\r※相手に、BATTLENUMBERを教えたら、BATTLE PHASEボタンを押して進めてください");

    d.view.setVisible(Control::ba_b, true);
    offerGoBack(d);
}

}  // namespace kolmar
