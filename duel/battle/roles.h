#pragma once
// The two role codes of a duel (tmy::role, DuelState::role).
#include "duel/battle/battlefield.h"

namespace kolmar {

inline constexpr int kRequesterRole = 3;  // "デュエルを申しこむ"
inline constexpr int kAcceptorRole = 4;   // "デュエルを受ける"

// The other player's role code.
constexpr int otherRole(int role) { return role == kRequesterRole ? kAcceptorRole : kRequesterRole; }
// Ties go to the acceptor; anything but the acceptor code counts as requester.
inline bool isAcceptor(const Battlefield& d) { return d.st.role == kAcceptorRole; }
// The side of the player who requested the duel, as this program sees it.
inline Side requesterSide(const Battlefield& d) { return isAcceptor(d) ? Side::Opponent : Side::Own; }

}  // namespace kolmar
