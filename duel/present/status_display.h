#pragma once
// The periodic rewrite of the duel window's status labels. No Qt here: the
// texts go to the window through DuelView.
#include <string>
#include <string_view>

namespace kolmar {
class Duel;

// Timer1Timer: every 50 ms; reads the duel, writes labels only.
void refreshStatusDisplay(Duel& d);

// What the local player may see, decided on every refresh.
struct Visibility {
    bool ownValues = true;
    bool opponentValues = true;
    bool ownIconNames = true;
    bool opponentIconNames = true;
};
Visibility statusVisibility(const Duel& d);

// The text of an icon label (slot of a side) as the display shows it.
std::string iconLabelText(const Duel& d, int icon, bool namesVisible);
// Five lines joined by "\r": name, element, HP, MP, status tags.
std::string unitLabelText(const Duel& d, int k, bool valuesVisible);
// What a unit's picture is named for a screen reader: "あなたのキャラ1：訓練生".
std::string unitPictureName(const Duel& d, int k);
// The spectator line of one side (true: the local player's).
std::string spectatorLine(const Duel& d, bool ownSide);

// The title of music track 0..17 ("" for another number).
std::string_view trackTitle(int track);

}  // namespace kolmar
