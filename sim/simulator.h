#pragma once
// Two complete programs of one duel, held side by side and played by two
// random but honest players: each clicks only what its window offers and
// passes every number to the other as a player copies it from the chat.
// After every step the two unit tables must be mirror images.
#include "data/catalogue.h"
#include "duel/battle/battle_modes.h"
#include "duel/battle/message_pane.h"
#include "duel/battle/units.h"
#include "replay/program.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kolmar::sim {

using replay::Program;

// How often each rule came into play.
struct Coverage {
    std::map<int, std::uint64_t> skills;           // skill number played (72: the pass)
    std::array<std::uint64_t, battle_mode::kCount + 1> modes{};  // battle mode of the duel
    std::array<std::uint64_t, 10> transformations{};  // kinds 1..9; 0: fusion
    std::map<int, std::uint64_t> traps;            // trap icon that struck; 0: not told apart
    std::map<std::string, std::uint64_t> ends;     // how the duel ended
    std::array<std::uint64_t, 18> beings{};        // summoned, by the summon table's order
    std::array<std::uint64_t, 13> spirits{};       // spirits that acted, by the spirit table's order
    // The player data battle phases change, checked in both programs.
    std::uint64_t moneyStolen = 0;    // 盗む that moved money
    std::uint64_t moneyGuarded = 0;   // 盗む stopped by icon 81
    std::uint64_t iconsReturned = 0;  // icons 波動 took back into a stock
    std::uint64_t savesChecked = 0;   // final saves held against the bookkeeping
    void merge(const Coverage& o);
};

struct SimSettings {
    bool keepLog = true;         // record every message (and hash it)
    bool keepTranscript = false; // keep both programs' messages after hashing
    // Called before each battle phase with the requester's and the
    // acceptor's program (tests use it to plant a fault).
    std::function<void(Program&, Program&)> beforeBattlePhase;
    // The chance that a player mistypes a battle number it types (one digit
    // changed, kept in that digit's range). The players then paste the line
    // with its check and do what their windows tell them: post the request,
    // go one battle back, paste the number again.
    double typos = 0;
    // False: the programs do not compare the checks, and a duel a typing
    // mistake has split is lost (counted, not a divergence).
    bool checks = true;
};

// One duel from one seed.
class DuelSim {
public:
    DuelSim(const Catalogue& cat, std::uint64_t seed, SimSettings settings = {});
    ~DuelSim();

    // Plays from the requests to the way back to the main window. False on a
    // divergence (or a program that refused what its partner's produced):
    // report() then tells where.
    bool run();

    std::uint64_t seed() const { return seed_; }
    const std::string& report() const { return report_; }
    // A hash over both programs' transcripts and the numbers exchanged.
    std::uint64_t hash() const { return hash_; }
    int battlePhases() const { return battlePhases_; }
    // With typing mistakes: how many were made, how often a program went one
    // battle back, and whether the duel was lost to them (only without checks).
    int typosMade() const { return typosMade_; }
    int goBacks() const { return goBacks_; }
    bool lost() const { return lost_; }
    const Coverage& coverage() const { return coverage_; }

    // kRequesterRole (the requester's program) or kAcceptorRole.
    Program& program(int role);
    // The replay input of one side: role, warrior numbers, the battle numbers
    // as the players typed them.
    std::string chatLog(int role) const;
    // What the two players posted, as their windows showed it ([0] the
    // requester, [1] the acceptor); the battle numbers in the forms typed.
    // With typing mistakes: every number as it was posted, the refused ones
    // and their reposts, and the requests to go back, in order.
    struct Posts {
        std::array<std::string, 2> warrior, verificationId, setId;
        std::vector<std::pair<int, std::string>> battle;  // sender 0 or 1, text
    };
    Posts posts() const;
    // What one side did and saw, for playing that side elsewhere (a page)
    // against the other's numbers: its data and random seed as the duel
    // began, the presses of each of its turns, and its units after every
    // battle phase.
    struct PlayedSide {
        std::uint64_t randomSeed = 0;
        std::string save;  // my.dat as the duel began
        struct Phase {
            bool own = false;                  // this side acted
            std::vector<std::string> presses;  // own: the controls pressed, in order
            std::string shown;                 // own: the battle number its window showed
            std::string typed;                 // the battle number as its receiver typed it
            std::array<tchar, 6> units{};      // after the battle phase, this side's view
        };
        std::vector<Phase> phases;
        // With typing mistakes, what this side's window did, step by step:
        // its own numbers, every paste into its field (refused ones too, by
        // a check or by the number's own checks), and the way back.
        struct Step {
            enum Kind { Own, Typed, Back } kind = Own;
            std::vector<std::string> presses{};  // Own
            std::string text{};                  // Own: shown; Typed: pasted
            enum Result { Played, CheckRefused, Refused } result = Played;  // Typed
            std::array<tchar, 6> units{};        // after the step, this side's view
        };
        std::vector<Step> steps;
    };
    PlayedSide side(int role) const;
    // Every message of a program (with keepTranscript).
    const std::vector<RecordingMessagePane::Entry>& transcript(int role) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::uint64_t seed_;
    std::string report_;
    std::uint64_t hash_ = 0;
    int battlePhases_ = 0;
    int typosMade_ = 0;
    int goBacks_ = 0;
    bool lost_ = false;
    Coverage coverage_;
};

}  // namespace kolmar::sim
