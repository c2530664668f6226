/*
 * Redeems the typed code against a table built from the host's settings. A refusal clears the code
 * and plays a sound; a grant is announced, then saved. Leaving saves nothing.
 */
#include "collection/password.h"
#include "collection/screen_models.h"

namespace kolmar {

PasswordModel::PasswordModel(CollectionHost& host, DeckModel& deck) : host_(host), deck_(deck) {}

void PasswordModel::check() {
    // The codes are read afresh each time and never shown or logged.
    const PasswordTable table = PasswordTableFromSettings(host_.settings());
    const Redemption r = RedeemPassword(host_.my(), host_.cat(), table, code);
    if (r.outcome != Redemption::Outcome::Granted) {
        code.clear();
        host_.sound().PlayWaveCh0("no.wav");
        return;
    }
    host_.sound().PlayWaveCh0("end.wav");
    host_.information(r.message);
    host_.sound().PlayWaveCh0("ok.wav");
    code.clear();
    host_.saveData();
}

void PasswordModel::back() {
    host_.sound().PlayWaveCh0("1.wav");
    host_.showBox(MainBox::Deck);
    // Rewrites the deck screen's rows from the counts, so a card granted here appears in them.
    deck_.fill();
}

}  // namespace kolmar
