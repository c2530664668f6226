#include "duel/battle/ending_box.h"

#include "duel/battle/duel.h"

#include <algorithm>

namespace kolmar {

EndCardBox endCardBox(const tmy& my, const Catalogue& cat, int card, const std::string& got) {
    const tcard& c = cat.card(card);
    const int count = my.cardCount(card);
    EndCardBox box;
    box.picture = CardPicturePath(card);
    box.text = "★" + c.name + elementTag(cardElement(card)) + "\r" + "HP:" + std::to_string(c.hp) +
               "\r" + "MP:" + std::to_string(c.mp);
    box.caption = "【" + c.name + "】" + got + "\r" + "所持：" + std::to_string(count + 1) + "枚";
    box.isNew = count == 0 && std::find(my.deck.begin(), my.deck.end(), card) == my.deck.end();
    return box;
}

void showEndCardBox(Duel& d, const EndCardBox& box) {
    DuelView& v = d.view;
    v.setPicture(Control::end_cg, box.picture);
    v.setText(Control::end_l, box.text);
    v.setText(Control::end_l2, box.caption);
    v.setText(Control::new_l, "NEW CARD!!!!!");
    v.setVisible(Control::new_l, box.isNew);
}

void leaveDuel(Duel& d) {
    if (!d.newCardShown) return;
    d.newCardShown = false;
    d.settled = false;
    d.sound.PlayWaveCh0("3.wav");
    d.view.setVisible(Control::end_box, false);
    d.host.returnToMain();  // hides the duel window, shows the START screen
    d.host.saveData();
    d.view.notice("おつかれさまでした、デュエル終了です★");
}

}  // namespace kolmar
