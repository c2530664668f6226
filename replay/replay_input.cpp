#include "replay/replay_input.h"

#include "data/text_fold.h"
#include "duel/battle/battle_number.h"
#include "replay/text_scan.h"

#include <cstdint>

namespace kolmar::replay {
namespace {

// An optionally negative decimal of at most six digits.
bool smallInteger(std::string_view s, int* out) {
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty() || s.size() > 6) return false;
    int v = 0;
    for (char c : s) {
        if (!isDigit(c)) return false;
        v = v * 10 + (c - '0');
    }
    *out = negative ? -v : v;
    return true;
}

// A decimal of 0 to 999,999,999.
bool amount(std::string_view s, std::int32_t* out) {
    if (s.empty() || s.size() > 9) return false;
    std::int32_t v = 0;
    for (char c : s) {
        if (!isDigit(c)) return false;
        v = v * 10 + (c - '0');
    }
    *out = v;
    return true;
}

// A piece of the input for a message: printable ASCII only, kept short.
std::string quoted(std::string_view s) {
    bool plain = s.size() <= 20;
    for (char c : s) plain = plain && c > ' ' && c < 0x7F && c != '"' && c != '\\';
    return plain ? "\"" + std::string(s) + "\"" : std::string("a value");
}

// The keyword that opens a header line, lower-cased; "" for none.
std::string keyword(std::string_view line, std::string_view* rest) {
    std::size_t n = 0;
    while (n < line.size() && ((line[n] >= 'a' && line[n] <= 'z') || (line[n] >= 'A' && line[n] <= 'Z'))) ++n;
    if (n == 0 || (n < line.size() && !isBlank(line[n]))) return std::string();
    std::string word(line.substr(0, n));
    for (char& c : word) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    *rest = trim(line.substr(n));
    return word;
}

}  // namespace

bool parseWarriorNumber(std::string_view text, PartyNumbers* out, std::string* error) {
    const std::string narrowed = narrowFullWidth(text);
    std::string_view s = trim(narrowed);
    if (skipPrefix(s, "戦士")) {
        s = trim(s);
        if (!skipPrefix(s, "No") && !skipPrefix(s, "NO") && !skipPrefix(s, "no")) {
            *error = "a warrior number reads 戦士No. followed by five numbers";
            return false;
        }
        skipPrefix(s, ".");
    }
    int values[5];
    int count = 0;
    std::size_t i = 0;
    while (i < s.size()) {
        if (isBlank(s[i]) || s[i] == '/') {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < s.size() && !isBlank(s[j]) && s[j] != '/') ++j;
        int v = 0;
        if (!smallInteger(s.substr(i, j - i), &v)) {
            *error = quoted(s.substr(i, j - i)) + " is not a number";
            return false;
        }
        if (count == 5) {
            *error = "a warrior number has five numbers, this one more";
            return false;
        }
        values[count++] = v;
        i = j;
    }
    if (count != 5) {
        *error = "a warrior number has five numbers, this one " + std::to_string(count);
        return false;
    }
    for (int k = 0; k < 3; ++k) {
        if (values[k] < 0 || values[k] > 199) {
            *error = "card " + std::to_string(values[k]) + " is outside 0..199";
            return false;
        }
    }
    for (int k = 3; k < 5; ++k) {
        if (values[k] < -1 || values[k] > 199) {
            *error = "icon " + std::to_string(values[k]) + " is outside -1..199";
            return false;
        }
    }
    out->cards = {values[0], values[1], values[2]};
    out->icons = {values[3], values[4]};
    return true;
}

bool parseReplayInput(std::string_view text, ReplayInput* out, std::string* error, int* errorLine) {
    ReplayInput in;
    int lineNo = 0;
    auto fail = [&](int line, const std::string& why) {
        if (error) *error = "line " + std::to_string(line) + ": " + why;
        if (errorLine) *errorLine = line;
        return false;
    };
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (const std::size_t hash = raw.find('#'); hash != std::string_view::npos) raw = raw.substr(0, hash);
        const std::string narrowed = narrowFullWidth(raw);
        const std::string_view line = trim(narrowed);
        if (line.empty()) continue;

        std::string_view rest;
        const std::string word = keyword(line, &rest);
        if (word == "role" || word == "own" || word == "opponent" || word == "money") {
            if (!in.battles.empty()) return fail(lineNo, "\"" + word + "\" after the first battle number");
            int* seen = word == "role"  ? &in.roleLine
                        : word == "own" ? &in.ownLine
                        : word == "money" ? &in.moneyLine
                                          : &in.opponentLine;
            if (*seen) return fail(lineNo, "\"" + word + "\" given twice (first on line " + std::to_string(*seen) + ")");
            *seen = lineNo;
            if (word == "role") {
                int role = 0;
                if (!smallInteger(rest, &role) || (role != 3 && role != 4))
                    return fail(lineNo, "the role is 3 (requested the duel) or 4 (accepted it)");
                in.role = role;
            } else if (word == "money") {
                if (!amount(rest, &in.money)) return fail(lineNo, "the money is a whole number of 0 to 999999999");
            } else {
                std::string why;
                if (!parseWarriorNumber(rest, word == "own" ? &in.own : &in.opponent, &why))
                    return fail(lineNo, why);
            }
            continue;
        }
        if (!word.empty()) return fail(lineNo, "unknown item \"" + word + "\"");
        if (!in.roleLine || !in.ownLine || !in.opponentLine)
            return fail(lineNo, "a battle number before role, own and opponent");
        ReplayBattleLine b;
        b.line = lineNo;
        b.text = std::string(trim(raw));
        if (b.text == kGoBackLine) {
            b.goBack = true;
            in.battles.push_back(std::move(b));
            continue;
        }
        const BattleNumberEntry e = parseBattleNumberEntry(raw);
        if (e.kind != BattleNumberEntry::Number) return fail(lineNo, "not a battle number");
        b.number = e.number;
        b.turn = e.turn;
        b.check = e.check;
        in.battles.push_back(std::move(b));
    }
    if (!in.roleLine) return fail(lineNo, "the input names no role");
    if (!in.ownLine) return fail(lineNo, "the input has no own warrior number");
    if (!in.opponentLine) return fail(lineNo, "the input has no opponent warrior number");
    if (out) *out = std::move(in);
    return true;
}

}  // namespace kolmar::replay
