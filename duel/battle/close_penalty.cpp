// FormClose: closing the duel window.
#include "duel/battle/ending_box.h"
#include "duel/battle/game_end.h"
#include "duel/battle/card_return.h"

#include <string>
#include <vector>

namespace kolmar {

void FormClose(Duel& d) {
    if (d.pane.closed()) return;
    // The duel is over and its card given: this is the way out, not a desertion.
    if (d.newCardShown) {
        leaveDuel(d);
        return;
    }
    // Every sequence still running stops at its next message or wait.
    d.pane.setWaitFlag(wait_flag::kClosed);

    tmy& my = d.my;
    // Only the cards still in play: a settled end of duel has already put
    // back, handed over or burnt them.
    returnDrawnCards(d);
    int owned = 0;
    for (int c = 0; c < kCatalogueSize; ++c) {
        if (my.card_count[static_cast<std::size_t>(c)] >= 1) ++owned;
    }
    d.host.saveData();

    if (owned >= 10) {
        d.sound.PlayWaveCh0("no.wav");
        // A uniform choice among the owned cards: the odds of drawing numbers
        // until one is owned, without the loop.
        std::vector<int> candidates;
        for (int c = 0; c < kFileRecords; ++c) {
            if (my.card_count[static_cast<std::size_t>(c)] > 0) candidates.push_back(c);
        }
        if (!candidates.empty()) {
            const int lost =
                candidates[static_cast<std::size_t>(d.random.below(static_cast<int>(candidates.size())))];
            std::int32_t& count = my.card_count[static_cast<std::size_t>(lost)];
            --count;
            d.host.saveData();
            d.view.notice("デュエル中断によりペナルティとしてカードを１枚ランダムに失います");
            d.sound.PlayWaveCh1("over.wav");
            d.view.notice("【" + d.cat.card(lost).name + "】のカードを１枚失いました！" + "\r" +
                          "残り所持：" + std::to_string(count) + "枚");
            d.sound.PlayWaveCh0("1.wav");
        }
    }
    d.host.quitProgram();
}

}  // namespace kolmar
