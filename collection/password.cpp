/*
 * Matches a typed text against the codes from the settings and turns the first use of a code into
 * one card.
 */
#include "collection/password.h"

#include <algorithm>

namespace kolmar {

PasswordTable PasswordTableFromSettings(const Settings& settings) {
    PasswordTable t;
    for (int k = 1; k <= kPasswordCodes; ++k) {
        t.codes[static_cast<std::size_t>(k)] = settings.value(kPasswordSection, "code" + std::to_string(k));
    }
    return t;
}

int FindPassword(const PasswordTable& table, const std::string& text) {
    // Without this test empty input would equal the unfilled entries, of which the last is 20.
    if (text.empty()) return 0;
    int found = 0;
    // Runs to the end, so if entries 3 and 7 held the same text the result would be 7.
    for (int k = 1; k <= kPasswordEntries; ++k) {
        if (table.codes[static_cast<std::size_t>(k)] == text) found = k;
    }
    return found;
}

Redemption RedeemPassword(tmy& my, const Catalogue& cat, const PasswordTable& table,
                          const std::string& text) {
    Redemption r;
    r.password = FindPassword(table, text);
    if (r.password == 0) return r;
    std::int32_t& used = my.pass_used[static_cast<std::size_t>(r.password)];
    if (used != 0) {
        r.outcome = Redemption::Outcome::AlreadyUsed;
        return r;
    }
    // Code 12 gives 70 + 12, card 82.
    r.card = PasswordCard(r.password);
    std::int32_t& count = my.card_count[static_cast<std::size_t>(r.card)];
    // The grant is one copy; it must not take away copies won earlier.
    count = std::max<std::int32_t>(count, 1);
    used = 1;
    r.outcome = Redemption::Outcome::Granted;
    r.message = "レアカード【" + cat.card(r.card).name + "】を入手した！！";
    return r;
}

}  // namespace kolmar
