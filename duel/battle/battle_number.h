#pragma once
// The five-digit BATTLE NUMBER of one action: how the acting program writes
// it, how the other program maps it to its own numbering, and how a typed
// or pasted entry is read and checked.
#include <optional>
#include <string>
#include <string_view>

namespace kolmar {

class Duel;
struct DuelState;

// Digits in the sender's numbering: acting unit 1-3, target 4-6.
struct BattleNumber {
    int attacker = 0;     // digit 1
    int target = 0;       // digit 2
    int skillHigh = 0;    // digit 3
    int randomDigit = 0;  // digit 4
    int skillLow = 0;     // digit 5

    // "24100": the digits in decimal without padding.
    std::string digits() const;
    bool operator==(const BattleNumber&) const = default;
};

// The number the acting program writes from its own state.
BattleNumber senderNumber(const DuelState& st);

// "ターン" + turn + "／ＢＮ：" + digits.
std::string displayedBattleNumber(int turn, const BattleNumber& n);

// The receiver's reading: the sender's units are its 4-6, its own units
// are the sender's 4-6; the skill and random digits are shared.
void storeReceived(DuelState& st, const BattleNumber& n);

// What a player typed or pasted into the field, reduced to the number part.
// Accepted besides the bare digits: spaces around it, full-width digits,
// the whole displayed text "ターン1／ＢＮ：24100" (also inside 【】), and
// either of them followed by its check ("／照合：527").
struct BattleNumberEntry {
    enum Kind {
        Empty,       // nothing but spaces
        NotANumber,  // no integer at all
        Number,      // `number` holds the integer text
    } kind = Empty;
    std::string number;        // ASCII, possibly signed ("-24100")
    std::optional<int> turn;   // the turn written in a pasted displayed text
    std::optional<int> check;  // the check written after the number
};
BattleNumberEntry parseBattleNumberEntry(std::string_view text);

// Steps of readBattleNumber after the integer conversion: range, the five
// characters, the checks in their order. Stores the mapped values in the
// duel state even when the number is refused; returns whether it is accepted.
bool checkReceivedNumber(Duel& d, std::string_view number);

// The first step of the BATTLE PHASE button. True when the battle phase
// may run; on the own turn the values already set are used.
bool readBattleNumber(Duel& d);

inline constexpr const char* kRefusedNumberText =
    "入力が間違っている可能性があります。【数字部分】のみを正しく入力して下さい";
// A number whose check differs from this program's.
inline constexpr const char* kCheckMismatchText = "照合が合いません。";

}  // namespace kolmar
