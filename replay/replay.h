#pragma once
// Replays one side of a duel from what was posted in the chat: the duel runs
// through the same handlers as in the duel window, the own battle numbers
// through the choice of unit, target and skill (or the pass), the opponent's
// through the number field and its checks.
#include "data/catalogue.h"
#include "data/json.h"
#include "replay/replay_input.h"
#include "replay/program.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kolmar::replay {

inline constexpr std::uint64_t kDefaultReplaySeed = 1;

// A unit's fields as the tools' JSON gives them (name, card, element, hp,
// mp, badStatus, goodStatus), into the object being written.
void writeUnitFields(JsonWriter& w, const tchar& u);

class Replay {
public:
    // seed: the replaying player's own random source (rewards, new card).
    Replay(const Catalogue& cat, std::uint64_t seed);

    // Plays the input to its end or to the first number the duel window
    // would refuse; false in that case (refusedLine(), refusal()).
    bool run(const ReplayInput& in);

    // The same in steps. begin: the warrior numbers, the IDs and the duel
    // start; false when the duel did not start. `money` is the player's
    // money when the duel began (shown when money is stolen; 0 unknown).
    bool begin(int role, const PartyNumbers& own, const PartyNumbers& opponent, int line, std::int32_t money = 0);
    // One battle number, the own or the opponent's as the turn says.
    bool play(const ReplayBattleLine& b);
    // On the opponent's turn: why the number field would refuse this number,
    // nullopt when it takes it. Changes nothing.
    std::optional<std::string> receivingRefusal(const ReplayBattleLine& b);
    bool ownTurn() const;
    int turn() const;
    int role() const { return role_; }
    std::int32_t verificationId() const { return verificationId_; }
    std::int32_t expectedVerificationId() const { return expectedVerificationId_; }

    int refusedLine() const { return refusedLine_; }
    const std::string& refusal() const { return refusal_; }

    // "ongoing", "won", "lost", "mutual-won", "mutual-lost".
    std::string result() const;
    bool over() const;
    int mode() const;

    // The one JSON object of --json (with "error" after a refusal).
    std::string json() const;
    // The messages and a readable summary.
    std::string text() const;

    Program& program() { return *p_; }
    const Program& program() const { return *p_; }

private:
    bool refuse(int line, const std::string& why);
    bool ownNumber(const ReplayBattleLine& b);
    bool opponentNumber(const ReplayBattleLine& b);

    std::unique_ptr<Program> p_;
    int role_ = 0;
    std::int32_t verificationId_ = 0, expectedVerificationId_ = 0;
    int refusedLine_ = 0;
    std::string refusal_;
    int replayed_ = 0;
};

}  // namespace kolmar::replay
