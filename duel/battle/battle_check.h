#pragma once
// The check that travels with every battle number. A battle number typed
// wrongly is still in range, so both programs would play on with different
// duels until the set IDs differ at the very end. The check lets the
// receiver see at the next number that the two programs already differ.
//
// It is worked out from the duel as it stood when the last battle phase
// began and the number that battle played, both in role order (the
// requester's side first), so two programs in step compute the same value
// from their mirrored tables. A single digit typed wrongly in that number
// always changes the check: the number's part is a weighted digit sum whose
// weights are small enough that no one-digit change (nor a swap of two
// neighbouring digits) can wrap it round to the same value.
#include "duel/battle/battle_number.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kolmar {

class Battlefield;

inline constexpr int kCheckModulus = 1000;  // three decimal digits

// A digest of what the rules read: the six units, both sides' icons, the
// turn and the battle mode, in role order.
std::uint32_t duelDigest(const Battlefield& f);

// What the next check is made from.
struct CheckBase {
    std::uint32_t digest = 0;            // the duel when the last battle phase began (or the duel start)
    std::optional<BattleNumber> played;  // that battle's number, in its sender's numbering
    int turn = 0;                        // that battle's turn
    bool received = false;               // this program received that number
};

// The base as the battle phase about to run sets it.
CheckBase checkBaseOfBattle(const Battlefield& f);
// The base at the start of the duel, before the first turn.
CheckBase checkBaseAtStart(const Battlefield& f);

// The check, 0..999.
int battleCheck(const CheckBase& base);

// The number the battle phase about to run plays, in its sender's numbering.
BattleNumber numberInPlay(const Battlefield& f);

// "ターン3／ＢＮ：24100／照合：527".
std::string displayedBattleNumber(int turn, const BattleNumber& n, int check);
// "527" always three digits.
std::string checkDigits(int check);

// What a receiver posts when the check differs: the partner should go back to
// the battle number of `turn` and enter it again.
std::string goBackRequest(int turn);

}  // namespace kolmar
