#pragma once
// The ending box (end_box): a card the player has just won or received, and
// its OK button that leaves the duel.
#include "data/catalogue.h"
#include "data/player_data.h"

#include <string>

namespace kolmar {

class Duel;

struct EndCardBox {
    std::string picture;  // end_cg
    std::string text;     // end_l
    std::string caption;  // end_l2
    bool isNew = false;   // new_l "NEW CARD!!!!!"
};

// The box for `card` as the collection stands before the card is added;
// `got` follows the name in end_l2 ("を相手から奪った！！", "を手に入れた！！").
EndCardBox endCardBox(const tmy& my, const Catalogue& cat, int card, const std::string& got);
void showEndCardBox(Duel& d, const EndCardBox& box);

// end_b ("OK"): back to the main window, save, the closing message. Acts
// only while the new card is shown.
void leaveDuel(Duel& d);

}  // namespace kolmar
