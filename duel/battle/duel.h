#pragma once
// One duel. Every rule that decides it is a function of the battlefield and
// the numbers the players typed, so two Duels fed each other's numbers stay
// mirror images.
#include "data/random_source.h"
#include "duel/battle/battle_check.h"
#include "duel/battle/battlefield.h"
#include "duel/battle/duel_host.h"
#include "duel/battle/kept_view.h"

#include <array>
#include <memory>

namespace kolmar {

struct DuelServices {
    tmy* my = nullptr;
    const Catalogue* cat = nullptr;
    SoundService* sound = nullptr;
    MessagePane* pane = nullptr;
    DuelView* view = nullptr;
    RandomSource* random = nullptr;  // the player's own; never in a battle phase
    DuelHost* host = nullptr;
};

struct BattleBackup;

// The duel window as the duel last set it, built ahead of the battlefield,
// which speaks to the window through it.
struct KeptWindow {
    explicit KeptWindow(DuelView& shown) : keptView(shown) {}
    KeptView keptView;
};

// One duel: the battlefield, plus the player's own random source, the main
// window, and the records the duel's setup and end keep beside the units.
class Duel : public KeptWindow, public Battlefield {
public:
    explicit Duel(const DuelServices& s);
    ~Duel();

    RandomSource& random;  // the player's own; never in a battle phase
    DuelHost& host;

    // --- Records of the current duel kept beside the units -----------------
    int track = 0;                 // music track 0..17 of this duel
    // --- Duel setup: the deck slots units 1-3 came from and their cards;
    // returnDrawnCards (card_return.h) puts them back.
    DrawnCards drawn;
    std::int32_t ownId = 0;        // own verification ID
    std::int32_t expectedId = 0;   // the opponent's expected verification ID

    // --- Action and battle phase ---------------------------------------------
    // True while a battle phase runs: the choosing handlers and the BATTLE
    // PHASE button do nothing then, so no sequence starts inside another.
    bool battleRunning = false;
    // What the check of the next battle number is made from: set as the duel
    // starts and as each battle phase begins.
    CheckBase checkBase;
    // False: a received check is not compared (to measure what typing
    // mistakes cost without it).
    bool checksOn = true;
    // The duel just before the last received battle number (go_back.h).
    std::unique_ptr<BattleBackup> backup;

    // --- Duel flow: end of duel, game set -----------------------------------
    // Losses since the last win. Lives for the program run (never saved), so
    // the Duel must outlive a single duel.
    int lossStreak = 0;
    // The end of the duel has dealt with the own three cards (put back,
    // handed over or burnt); closing the window must not put them back again.
    bool settled = false;
    // The mode of the finished duel, for the new card (mode itself is 0 then).
    int finishedMode = 0;
    // The ending box with the new card is up: closing the window acts as OK.
    bool newCardShown = false;
};

}  // namespace kolmar
