#pragma once
// The opponent's number entry and the verification ID that proves both
// players typed each other's warrior numbers right and took opposite roles.
#include "data/catalogue.h"

#include <array>
#include <cstdint>
#include <string>

namespace kolmar {

class Duel;

// K and A: the multiplier of the role and the addend of the MP in a card's
// check value. Both programs must use the same values.
inline constexpr std::int32_t kVerifyK = 7;
inline constexpr std::int32_t kVerifyA = 3;

// One player's five numbers of the warrior number, in their order.
struct PartyNumbers {
    std::array<std::int32_t, 3> cards{};
    std::array<std::int32_t, 2> icons{-1, -1};
};

// The ID that the player of `role` shows, from that player's numbers and the
// other player's. Changes with any one of the ten numbers, with two cards of
// a party or its two icons changing places; IDs of role 3 and role 4 never
// coincide. Signed 32-bit, wrapping.
std::int32_t VerificationId(int role, const PartyNumbers& self, const PartyNumbers& other,
                            const Catalogue& cat);

// The local party (units 1-3, own icons) and the opponent's (units 4-6,
// opponent icons) as they stand.
PartyNumbers ownParty(const Duel& d);
PartyNumbers opponentParty(const Duel& d);

// "検証ＩＤ：" + id.
std::string VerificationIdText(std::int32_t id);
// The typed text is the expected ID in decimal, or the whole shown text;
// nothing trimmed, nothing else.
bool verificationIdAccepted(const std::string& typed, std::int32_t expected);

// "入力完了" (Button1): builds units 4-6 and the opponent's icons from num1..num5,
// computes both IDs and shows the own one.
void enterOpponentNumbers(Duel& d);
// "OK" of the ID entry. In the game set (phase 99) it checks the set ID;
// before the duel it checks the verification ID and, when it matches, saves,
// draws the battle mode and starts the duel.
void input_bClick(Duel& d);

}  // namespace kolmar
