#pragma once
// The two role codes of a duel (tmy::role, DuelState::role).
#include "duel/battle/duel.h"

namespace kolmar {

inline constexpr int kRoleRequester = 3;
inline constexpr int kRoleAcceptor = 4;

// The other player's role code.
constexpr int partnerRole(int role) { return role == kRoleRequester ? kRoleAcceptor : kRoleRequester; }
// Ties go to the acceptor; anything but the acceptor code counts as requester.
inline bool isAcceptor(const Duel& d) { return d.st.role == kRoleAcceptor; }
// The side of the player who requested the duel, as this program sees it.
inline Side requesterSide(const Duel& d) { return isAcceptor(d) ? Side::Opponent : Side::Own; }

}  // namespace kolmar
