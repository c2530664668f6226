#pragma once
// The main window as the collection screens see it: the player's data and
// the catalogues, sound, the player's random source, message boxes, the
// settings, saving, which screen is shown, and the selection the screens
// share. The main window implements it; tests stand in for it.
#include "data/player_data.h"
#include "data/random_source.h"
#include "data/settings.h"
#include "sound/sound_service.h"

#include <string>

namespace kolmar {

// The screens of the main window; exactly one is shown at a time.
enum class MainBox { Start, Duel, Deck, Icon, Shop, Synthesis, Password, Help };
constexpr int kMainBoxCount = 8;

class CollectionHost {
public:
    virtual ~CollectionHost() = default;

    virtual GameData& data() = 0;
    virtual SoundService& sound() = 0;
    virtual RandomSource& random() = 0;
    virtual Settings& settings() = 0;
    // Message boxes; multi-line texts use "\r" between lines.
    virtual void information(const std::string& text) = 0;
    virtual bool yesNo(const std::string& text) = 0;  // true for Yes
    // SaveData with its errors shown; the caller carries on whatever
    // happened (the next save tries again). True when my.dat was written.
    virtual bool saveData() = 0;
    // Shows exactly one screen.
    virtual void showBox(MainBox b) = 0;

    tmy& my() { return data().my; }
    const Catalogue& cat() { return data().cat; }

    // The card and the icon last chosen in a collection screen, -1 for none.
    // One pair for all screens: ＳＥＬＬ offers the card chosen in the shop.
    int SelectedCard = -1;
    int SelectedIcon = -1;
};

// The BACK of deck building, the shop and synthesis: save, then the START
// screen. A failed save is reported and the player still gets home.
void leaveToStart(CollectionHost& host);

}  // namespace kolmar
