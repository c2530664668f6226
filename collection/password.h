#pragma once
// Password cards: each valid code grants one rare card, once. The codes are
// data (the settings file), never part of the program.
#include "data/catalogue.h"
#include "data/player_data.h"
#include "data/settings.h"

#include <array>
#include <string>

namespace kolmar {

inline constexpr int kPasswordCodes = 12;    // codes 1..12 grant cards 71..82
inline constexpr int kPasswordEntries = 20;  // entries 13..20 stay empty
inline constexpr const char* kPasswordSection = "passwords";

// Entry k (1..20) holds code k; index 0 is unused.
struct PasswordTable {
    std::array<std::string, kPasswordEntries + 1> codes{};
};

// Codes 1..12 from the keys code1..code12 of the [passwords] section; a
// missing key leaves its entry empty, so it can never match.
PasswordTable PasswordTableFromSettings(const Settings& settings);

// The number of the last entry equal to text, 0 when none is (or text is
// empty).
int FindPassword(const PasswordTable& table, const std::string& text);

inline int PasswordCard(int k) { return 70 + k; }

struct Redemption {
    enum class Outcome { Unknown, AlreadyUsed, Granted };
    Outcome outcome = Outcome::Unknown;
    int password = 0;
    int card = -1;
    std::string message;  // the message box text of a granted card
};

// Checks text against the table. A valid unused code makes the player own
// its card (at least one copy; copies already owned are kept) and marks the
// code used.
Redemption RedeemPassword(tmy& my, const Catalogue& cat, const PasswordTable& table,
                          const std::string& text);

}  // namespace kolmar
