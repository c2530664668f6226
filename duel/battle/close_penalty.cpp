#include "duel/battle/close_penalty.h"

#include "duel/battle/card_return.h"
#include "duel/battle/ending_box.h"

#include <string>
#include <vector>

namespace kolmar {
namespace {

constexpr int kPenaltyKinds = 10;  // different cards owned before the penalty applies

int ownedCardKinds(const tmy& my) {
    int owned = 0;
    for (int c = 0; c < kCatalogueSize; ++c) {
        if (my.card_count[static_cast<std::size_t>(c)] >= 1) ++owned;
    }
    return owned;
}

// One owned card lost, chosen uniformly: the odds of drawing numbers until
// one is owned, without the loop. -1 when none is owned.
int loseRandomCard(tmy& my, RandomSource& random) {
    std::vector<int> candidates;
    for (int c = 0; c < kFileRecords; ++c) {
        if (my.card_count[static_cast<std::size_t>(c)] > 0) candidates.push_back(c);
    }
    if (candidates.empty()) return -1;
    const int lost = candidates[static_cast<std::size_t>(random.below(static_cast<int>(candidates.size())))];
    --my.card_count[static_cast<std::size_t>(lost)];
    return lost;
}

const char* const kPenaltyNotice = "デュエル中断によりペナルティとしてカードを１枚ランダムに失います";
// Said instead when the save after the penalty failed: the loss is not on disk.
const char* const kPenaltyNotSaved =
    "デュエル中断のペナルティ（カード１枚）は、セーブできなかったためセーブデータには入っていません。";

std::string lostCardNotice(const Catalogue& cat, const tmy& my, int lost) {
    return "【" + cat.card(lost).name + "】のカードを１枚失いました！" + "\r" + "残り所持：" +
           std::to_string(my.cardCount(lost)) + "枚";
}

}  // namespace

void FormClose(Duel& d) {
    if (d.pane.closed()) return;
    // The duel is over and its card given: this is the way out, not a desertion.
    if (d.newCardShown) {
        leaveDuel(d);
        return;
    }
    // Every sequence still running stops at its next message or wait.
    d.pane.setWaitFlag(wait_flag::kClosed);

    // Only the cards still in play: a settled end of duel has already put
    // back, handed over or burnt them.
    returnDrawnCards(d);
    const int owned = ownedCardKinds(d.my);
    d.host.saveData();

    if (owned >= kPenaltyKinds) {
        d.sound.PlayWaveCh0("no.wav");
        if (const int lost = loseRandomCard(d.my, d.random); lost >= 0) {
            if (d.host.saveData()) {
                d.view.notice(kPenaltyNotice);
                d.sound.PlayWaveCh1("over.wav");
                d.view.notice(lostCardNotice(d.cat, d.my, lost));
                d.sound.PlayWaveCh0("1.wav");
            } else {
                d.view.notice(kPenaltyNotSaved);
            }
        }
    }
    d.host.quitProgram();
}

std::string closeInterruptedDuel(tmy& my, const Catalogue& cat, RandomSource& random, DrawnCards drawn) {
    returnCards(my, drawn);
    if (ownedCardKinds(my) >= kPenaltyKinds) {
        if (const int lost = loseRandomCard(my, random); lost >= 0)
            return std::string(kPenaltyNotice) + "\r" + lostCardNotice(cat, my, lost);
    }
    return kInterruptedCardsBack;
}

}  // namespace kolmar
