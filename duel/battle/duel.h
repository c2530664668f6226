#pragma once
// One duel: the six units, the duel state, and the services the rules use.
// Every rule that decides the duel is a function of a Duel and the numbers
// the players typed, so two Duels fed each other's numbers stay mirror images.
#include "data/catalogue.h"
#include "data/player_data.h"
#include "data/random_source.h"
#include "duel/battle/duel_host.h"
#include "duel/battle/duel_view.h"
#include "duel/battle/message_pane.h"
#include "duel/battle/units.h"
#include "sound/sound_service.h"

#include <array>
#include <string>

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

enum class Side { Own, Opponent };

class Duel {
public:
    explicit Duel(const DuelServices& s);

    tmy& my;
    const Catalogue& cat;
    SoundService& sound;
    MessagePane& pane;
    DuelView& view;
    RandomSource& random;
    DuelHost& host;

    std::array<tchar, 7> units{};  // 1..6 used; 0 is never read
    DuelState st;

    tchar& unit(int k) { return units[static_cast<std::size_t>(k)]; }
    const tchar& unit(int k) const { return units[static_cast<std::size_t>(k)]; }

    // The local player's icons are the equipment slots of tmy (a change in
    // the duel changes the equipment). slot is 0 or 1.
    std::int32_t ownIcon(int slot) const { return slot == 0 ? my.icon_equip1 : my.icon_equip2; }
    void setOwnIcon(int slot, std::int32_t icon) {
        (slot == 0 ? my.icon_equip1 : my.icon_equip2) = icon;
    }
    std::int32_t opponentIcon(int slot) const { return st.opponentIcons[static_cast<std::size_t>(slot)]; }
    std::int32_t icon(Side side, int slot) const {
        return side == Side::Own ? ownIcon(slot) : opponentIcon(slot);
    }
    void setIcon(Side side, int slot, std::int32_t icon);

    // Side conventions.
    bool isAlive(int k) const { return unit(k).name != kDeadName; }
    static bool isOwnUnit(int k) { return k >= 1 && k <= 3; }
    static int mirrorIndex(int k) { return k <= 3 ? k + 3 : k - 3; }
    Side actingSide() const { return st.phase == phase::kOpponentTurn ? Side::Opponent : Side::Own; }
    Side defendingSide() const { return actingSide() == Side::Own ? Side::Opponent : Side::Own; }
    static std::array<int, 3> unitsOf(Side side) {
        return side == Side::Own ? std::array<int, 3>{1, 2, 3} : std::array<int, 3>{4, 5, 6};
    }
    std::array<int, 3> actingUnits() const { return unitsOf(actingSide()); }
    std::array<int, 3> defendingUnits() const { return unitsOf(defendingSide()); }
    static Side sideOf(int k) { return isOwnUnit(k) ? Side::Own : Side::Opponent; }

    bool sideHas(Side side, int icon) const { return sideCount(side, icon) > 0; }
    int sideCount(Side side, int icon) const;
    bool actingSideHas(int n) const { return sideHas(actingSide(), n); }
    bool defendingSideHas(int n) const { return sideHas(defendingSide(), n); }
    int actingSideCount(int n) const { return sideCount(actingSide(), n); }
    int defendingSideCount(int n) const { return sideCount(defendingSide(), n); }
    // Compares the catalogue name of the side's slot icons with a literal.
    bool sideHasIconNamed(Side side, const std::string& name) const;

    // The unit flash; blue, purple, black and green skip a dead unit.
    void flashUnit(int k, FlashColour colour);
    // Frame over the acting unit and "▼" over the target (t = 0: frame only).
    void placeMarkers(int a, int t);

    // "あなたの" for units 1-3, "相手の" for 4-6.
    static const char* sideWord(int k) { return isOwnUnit(k) ? "あなたの" : "相手の"; }

    // Rebuild unit k from card c: catalogue name, HP, MP, element; statuses kept.
    void buildUnit(int k, int card);

    // --- Records of the current duel kept beside the units -----------------
    int track = 0;                 // music track 0..17 of this duel
    std::array<int, 3> drawnSlots{-1, -1, -1};  // deck slots the party came from
    // --- Duel setup: the cards drawn into units 1-3, by drawnSlots' order;
    // returnDrawnCards (duel/setup/party_draw.h) puts them back.
    std::array<std::int32_t, 3> drawnCards{-1, -1, -1};
    std::int32_t ownId = 0;        // own verification ID
    std::int32_t expectedId = 0;   // the opponent's expected verification ID

    // --- Action and battle phase ---------------------------------------------
    // True while a battle phase runs: the choosing handlers and the BATTLE
    // PHASE button do nothing then, so no sequence starts inside another.
    bool battleRunning = false;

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
