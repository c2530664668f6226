#pragma once
// One battle back: the duel as it stood just before the last battle number
// this program received, kept so that a number typed wrongly can be entered
// again. Going back undoes that battle and any own battle run after it, with
// the player's own random draws, icons, money and cards as they were then;
// the field is empty and editable again. It is always safe: a number typed
// differently from the one posted is caught by the next check.
#include "data/drawn_cards.h"
#include "data/player_data.h"
#include "data/random_source.h"
#include "duel/battle/battle_check.h"
#include "duel/battle/kept_view.h"
#include "duel/battle/units.h"

#include <array>
#include <cstdint>
#include <string>

namespace kolmar {

class Duel;

struct BattleBackup {
    std::array<tchar, 7> units{};
    DuelState st;
    tmy my;
    RandomMark random;
    DrawnCards drawn;
    int lossStreak = 0;
    bool settled = false;
    int finishedMode = 0;
    bool newCardShown = false;
    std::int32_t expectedId = 0;
    CheckBase checkBase;
    bool shopOffered = false;
    KeptView::Look look;
};

BattleBackup backupOf(const Duel& d);

// True while there is a received battle to go back to and no sequence runs.
bool canGoBack(const Duel& d);
// Shows or hides 「ひとつ前に戻る」 as canGoBack says.
void offerGoBack(Duel& d);
// The button's click: the duel back to just before the last received number.
void goBackClick(Duel& d);

// The turn of the battle number that going back enters again (0: none).
int turnToEnterAgain(const Duel& d);

}  // namespace kolmar
