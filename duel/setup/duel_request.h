#pragma once
// The duel request screen: the checks before it opens, its role-dependent
// texts, and the clean duel state it hands to the duel window.
#include "data/catalogue.h"
#include "data/player_data.h"
#include "duel/battle/roles.h"

#include <string>

namespace kolmar {

class Duel;

// The message of the first failing check (deck full, checksum, catalogue
// total, in this order), or "" when the duel may be requested.
std::string duelRequestRefusal(const tmy& my, const Catalogue& cat);

struct RequestScreenTexts {
    const char* caption;      // duel_box1
    const char* phrase;       // duel_text: what to type into the chat
    const char* explanation;  // start_l2
};
RequestScreenTexts requestScreenTexts(int role);

// The last step of opening the screen: the role, no battle mode, no
// opponent icons.
void prepareDuelRequest(Duel& d, int role);

}  // namespace kolmar
