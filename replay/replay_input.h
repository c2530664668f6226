#pragma once
// What a player or onlooker copies out of the chat to check a duel: the
// replaying side's role, both warrior numbers (and, if known, the player's
// money) and the battle numbers in the order they were played, with a line
// "ひとつ前に戻る" where the player went one battle back. Plain text, one item a line, '#' starts a comment.
#include "duel/setup/verification.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kolmar::replay {

struct ReplayBattleLine {
    int line = 0;              // 1-based line of the input
    std::string text;          // the line as given, comment and blanks removed
    std::string number;        // the integer part, ASCII (may be refused later)
    std::optional<int> turn;   // the turn a pasted "ターンN／ＢＮ：..." names
    std::optional<int> check;  // the check pasted after the number ("／照合：527")
    // "ひとつ前に戻る": the player went one battle back here (no number).
    bool goBack = false;
};

// The line a replay input takes for the button that goes one battle back.
inline constexpr const char* kGoBackLine = "ひとつ前に戻る";

struct ReplayInput {
    int role = 0;              // 3: requested the duel, 4: accepted it
    PartyNumbers own;          // the replaying side's warrior number
    PartyNumbers opponent;
    // The replaying player's money when the duel began; the duel shows it
    // when money is stolen. The chat does not carry it: 0 unless given.
    std::int32_t money = 0;
    int roleLine = 0, ownLine = 0, opponentLine = 0, moneyLine = 0;
    std::vector<ReplayBattleLine> battles;
};

// The five numbers of a warrior number: "12 40 7 56 -1" or as shown in the
// duel window, "戦士No. 12 / 40 / 7 / 56 / -1". Cards 0..199 and icons
// -1..199, the values the other window's number entry takes.
bool parseWarriorNumber(std::string_view text, PartyNumbers* out, std::string* error);

// Reads the whole input. On failure `error` says why and `errorLine` (when
// given) holds the 1-based line; nothing in the input can make it crash,
// hang or read outside the text.
bool parseReplayInput(std::string_view text, ReplayInput* out, std::string* error,
                      int* errorLine = nullptr);

}  // namespace kolmar::replay
