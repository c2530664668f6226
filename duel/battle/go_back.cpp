#include "duel/battle/go_back.h"

#include "duel/battle/duel.h"

#include <string>
#include <utility>

namespace kolmar {
namespace {

// The records the backup holds under the duel's own names, one list for
// both ways, so that a record added to one cannot be missed by the other.
template <class To, class From>
void copyRecords(To& to, const From& from) {
    to.units = from.units;
    to.st = from.st;
    to.my = from.my;
    to.drawn = from.drawn;
    to.lossStreak = from.lossStreak;
    to.settled = from.settled;
    to.finishedMode = from.finishedMode;
    to.newCardShown = from.newCardShown;
    to.expectedId = from.expectedId;
    to.checkBase = from.checkBase;
}

}  // namespace

BattleBackup backupOf(const Duel& d) {
    BattleBackup b;
    copyRecords(b, d);
    b.random = d.random.mark();
    b.shopOffered = d.host.shopOffered();
    b.look = d.keptView.look();
    return b;
}

bool canGoBack(const Duel& d) {
    if (!d.backup || d.battleRunning || d.newCardShown || d.pane.closed()) return false;
    switch (d.st.phase) {
        case phase::kChooseActor:
        case phase::kChooseTarget:
        case phase::kChooseSkill:
        case phase::kOpponentTurn:
        case phase::kGameSet:
            return true;
        default:
            return false;
    }
}

void offerGoBack(Duel& d) { d.view.setVisible(Control::back_b, canGoBack(d)); }

int turnToEnterAgain(const Duel& d) { return d.backup ? d.backup->st.turn : 0; }

void goBackClick(Duel& d) {
    // Not in the middle of a sequence: a wait for the click still runs one.
    if (!canGoBack(d) || d.pane.waitFlag() == wait_flag::kWaiting) {
        d.sound.PlayWaveCh0("no.wav");
        return;
    }
    const int turn = turnToEnterAgain(d);
    d.sound.PlayWaveCh0("1.wav");
    if (!d.view.askYesNo("ターン" + std::to_string(turn) +
                         "の、相手から受け取ったBATTLE NUMBERを入力する前に戻ります。よろしいですか？"))
        return;
    const BattleBackup b = std::move(*d.backup);
    d.backup.reset();
    // The end of the duel had been settled and saved since: the save goes
    // back with it, cards out of the deck and their record first.
    const bool unsettle = d.settled && !b.settled;

    copyRecords(d, b);
    d.random.rewind(b.random);
    if (!b.shopOffered && d.host.shopOffered()) d.host.withdrawShopButton();
    d.keptView.restore(b.look);

    if (unsettle) {
        if (d.drawn.out()) d.host.cardsDrawn(d.drawn);
        d.host.saveData();
        if (d.host.bgmOn()) d.sound.PlayMusic(std::to_string(d.track) + ".mid");
    }

    DuelView& v = d.view;
    v.setText(Control::battle_num_l, "");
    v.setReadOnly(Control::battle_num_l, false);
    v.setFocus(Control::battle_num_l);
    d.pane.showLine("ひとつ前に戻りました");
    d.pane.addLine("ターン" + std::to_string(turn) +
                   "のBATTLE NUMBERをもう一度BATTLENUMBER欄に貼り付けて、BATTLE PHASEボタンを押して下さい");
    offerGoBack(d);
}

}  // namespace kolmar
