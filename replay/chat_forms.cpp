#include "replay/chat_forms.h"

#include "replay/text_scan.h"

#include <algorithm>
#include <initializer_list>

namespace kolmar::replay {
namespace {

using What = FormLine::What;

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

FormLine nothing() { return {What::Nothing, {}, {}}; }
FormLine common() { return {}; }
FormLine speaker(std::string_view name) { return {What::Speaker, std::string(name), {}}; }
FormLine text(std::string_view name, std::string_view words) { return {What::Text, std::string(name), std::string(words)}; }

bool startsWithAny(std::string_view s, std::initializer_list<std::string_view> heads) {
    return std::any_of(heads.begin(), heads.end(), [&](std::string_view h) { return s.starts_with(h); });
}

// A run of n1..n2 digits at s[from]; its length or 0.
std::size_t digitsAt(std::string_view s, std::size_t from, std::size_t n1, std::size_t n2) {
    std::size_t n = 0;
    while (from + n < s.size() && isDigit(s[from + n])) ++n;
    return n >= n1 && n <= n2 ? n : 0;
}

// Length of "21:03" or "21:03:15" at s[from], 0 if none.
std::size_t clockAt(std::string_view s, std::size_t from) {
    std::size_t i = from;
    std::size_t n = digitsAt(s, i, 1, 2);
    if (n == 0) return 0;
    i += n;
    if (i >= s.size() || s[i] != ':') return 0;
    n = digitsAt(s, ++i, 2, 2);
    if (n == 0) return 0;
    i += n;
    if (i < s.size() && s[i] == ':') {
        if (const std::size_t seconds = digitsAt(s, i + 1, 2, 2)) i += 1 + seconds;
    }
    return i - from;
}

// Length of "2024/05/01 " or "2024-05-01 " at s[from], 0 if none.
std::size_t dateAt(std::string_view s, std::size_t from) {
    std::size_t i = from;
    for (int part = 0; part < 3; ++part) {
        const std::size_t n = digitsAt(s, i, part == 0 ? 2 : 1, part == 0 ? 4 : 2);
        if (n == 0) return 0;
        i += n;
        if (part < 2) {
            if (i >= s.size() || (s[i] != '/' && s[i] != '-')) return 0;
            ++i;
        }
    }
    if (i >= s.size() || !isBlank(s[i])) return 0;
    while (i < s.size() && isBlank(s[i])) ++i;
    return i - from;
}

constexpr std::string_view kHalfDays[] = {"午前", "午後", "오전", "오후"};

// "21:03", "9:03 PM", "9:03PM", "午後9:03" at s[from]: its length, 0 if none.
std::size_t clock12At(std::string_view s, std::size_t from) {
    std::size_t i = from;
    for (std::string_view h : kHalfDays) {
        if (s.substr(i).starts_with(h)) {
            i += h.size();
            if (i < s.size() && s[i] == ' ') ++i;
            break;
        }
    }
    const std::size_t n = clockAt(s, i);
    if (n == 0) return 0;
    i += n;
    std::size_t j = i < s.size() && s[i] == ' ' ? i + 1 : i;
    if (j + 1 < s.size() && (s[j] == 'A' || s[j] == 'P' || s[j] == 'a' || s[j] == 'p') && (s[j + 1] == 'M' || s[j + 1] == 'm') &&
        (j + 2 == s.size() || !isLetter(s[j + 2])))
        i = j + 2;
    return i - from;
}

// A time stamp as the apps write one: a clock, and the date or the day
// around it in any of the apps' locales ("1/2/2027 9:03 PM", "2027/01/02
// 21:03", "02.01.2027 21:03", "Today at 9:03 PM", "今日 21:03",
// "2027. 1. 2. 오후 9:03"). `needDate`: a day of its own must be there.
bool isStamp(std::string_view s, bool needDate) {
    if (s.empty() || s.size() > 48) return false;
    int clocks = 0;
    bool day = false;
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] == ' ' || s[i] == ',') {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < s.size() && s[end] != ' ' && s[end] != ',') ++end;
        const std::string_view token = s.substr(i, end - i);
        if (token.find(':') != std::string_view::npos) {
            if (clock12At(token, 0) != token.size()) return false;
            ++clocks;
        } else if (token == "AM" || token == "PM" || token == "am" || token == "pm" || token == "at" ||
                   std::find(std::begin(kHalfDays), std::end(kHalfDays), token) != std::end(kHalfDays)) {
            // part of the clock's words
        } else if (token == "Today" || token == "Yesterday" || token == "今日" || token == "昨日") {
            day = true;
        } else {
            // A date: digits with separators, month names, 年月日.
            bool digits = false;
            for (std::size_t k = 0; k < token.size();) {
                const char c = token[k];
                if (isDigit(c)) {
                    digits = true;
                    ++k;
                } else if (c == '/' || c == '.' || c == '-' || isLetter(c)) {
                    ++k;
                } else if (startsWithAny(token.substr(k), {"年", "月", "日"})) {
                    k += 3;
                } else {
                    return false;
                }
            }
            if (token.size() > 12) return false;
            day = day || digits;
        }
        i = end;
    }
    return clocks == 1 && (day || !needDate);
}

// ---- LINE ---------------------------------------------------------------

// "2027/01/02" or "2027.01.02" at the start, and an optional "(土)".
std::size_t lineDateAt(std::string_view s) {
    std::size_t i = digitsAt(s, 0, 4, 4);
    if (i == 0 || i >= s.size() || (s[i] != '/' && s[i] != '.')) return 0;
    const char sep = s[i++];
    std::size_t n = digitsAt(s, i, 1, 2);
    if (n == 0 || i + n >= s.size() || s[i + n] != sep) return 0;
    i += n + 1;
    n = digitsAt(s, i, 1, 2);
    if (n == 0) return 0;
    i += n;
    if (i < s.size() && s[i] == '(') {
        const std::size_t close = s.find(')', i);
        if (close != std::string_view::npos && close - i <= 16) i = close + 1;
    }
    return i;
}

// A date line: "2027/01/02(土)", "2027.01.02 Saturday", "Sat, 01/02/2027".
bool lineDateLine(std::string_view s) {
    if (s.find('\t') != std::string_view::npos) return false;
    if (const std::size_t n = lineDateAt(s)) {
        std::string_view rest = trim(s.substr(n));
        return rest.size() <= 16 && std::none_of(rest.begin(), rest.end(), [](char c) { return isDigit(c); });
    }
    const std::size_t comma = s.find(", ");
    if (comma == std::string_view::npos || comma == 0 || comma > 9) return false;
    if (!std::all_of(s.begin(), s.begin() + static_cast<long>(comma), isLetter)) return false;
    const std::string_view date = s.substr(comma + 2);
    return !date.empty() && date.size() <= 10 &&
           std::all_of(date.begin(), date.end(), [](char c) { return isDigit(c) || c == '/'; });
}

// A message's time, "21:03" or "午後9:03" (a date may go before it).
bool lineTime(std::string_view f) {
    std::size_t i = 0;
    if (const std::size_t d = lineDateAt(f); d > 0 && d < f.size() && f[d] == ' ') i = d + 1;
    return !f.empty() && i < f.size() && clock12At(f, i) == f.size() - i;
}

struct LineMessage {
    bool ok = false;
    std::string_view name, words;  // name empty: the app's own line
};

// "21:03<TAB>name<TAB>words", or the app's "21:03<TAB><TAB>words".
LineMessage lineMessage(std::string_view s) {
    const std::size_t tab = s.find('\t');
    if (tab == std::string_view::npos || !lineTime(s.substr(0, tab))) return {};
    const std::string_view rest = s.substr(tab + 1);
    const std::size_t second = rest.find('\t');
    if (second == std::string_view::npos) return {true, {}, rest};
    return {true, trim(rest.substr(0, second)), rest.substr(second + 1)};
}

std::size_t trailingQuotes(std::string_view s) {
    std::size_t n = 0;
    while (n < s.size() && s[s.size() - 1 - n] == '"') ++n;
    return n;
}

// A message of several lines is quoted, a quote in it doubled.
std::string unquoted(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        out += s[i];
        if (s[i] == '"' && i + 1 < s.size() && s[i + 1] == '"') ++i;
    }
    return out;
}

constexpr int kQuoteOpen = 1;     // LINE: a message of several lines goes on
constexpr int kAside = 2;         // Discord export: attachments, embeds, reactions
constexpr int kBanner = 3;        // Discord export: the banner's fields

FormLine readLine(std::string_view s, int* block) {
    const LineMessage m = lineMessage(s);
    if (*block == kQuoteOpen && !m.ok) {
        std::string_view words = s;
        if (trailingQuotes(words) % 2 == 1) {
            words.remove_suffix(1);
            *block = 0;
        }
        return text({}, unquoted(words));
    }
    *block = 0;
    if (m.ok) {
        if (m.name.empty()) return nothing();
        std::string_view words = trim(m.words);
        if (words.starts_with('"')) {
            words.remove_prefix(1);
            if (trailingQuotes(words) % 2 == 1) {
                words.remove_suffix(1);
            } else {
                *block = kQuoteOpen;
            }
            return text(m.name, unquoted(words));
        }
        return text(m.name, words);
    }
    if (startsWithAny(s, {"[LINE]", "保存日時:", "Saved on:"}) || lineDateLine(s)) return nothing();
    // Older exports put spaces where the tabs go: the name ends where the
    // rest is a post (else at the first space, for the lines after it).
    if (const std::size_t t = clock12At(s, 0); t > 0 && t < s.size() && s[t] == ' ') {
        const std::string_view rest = trim(s.substr(t + 1));
        int splits = 0;
        for (std::size_t at = rest.find(' '); at != std::string_view::npos && splits < 16; at = rest.find(' ', at + 1), ++splits) {
            if (classifyPost(rest.substr(at + 1))) return text(trim(rest.substr(0, at)), trim(rest.substr(at + 1)));
        }
        const std::size_t first = rest.find(' ');
        if (first != std::string_view::npos) return text(rest.substr(0, first), trim(rest.substr(first + 1)));
    }
    // An export without quotes: the lines after a message are its own.
    return text({}, s);
}

// ---- Discord ------------------------------------------------------------

bool bannerLine(std::string_view s) {
    return s.size() >= 20 && std::all_of(s.begin(), s.end(), [](char c) { return c == '='; });
}

bool exportedLine(std::string_view s) {
    if (!skipPrefix(s, "Exported ")) return false;
    std::size_t n = 0;
    while (n < s.size() && (isDigit(s[n]) || s[n] == ',' || s[n] == '.' || s[n] == ' ')) ++n;
    return n > 0 && s.substr(n).starts_with("message");
}

bool asideMark(std::string_view s) {
    for (std::string_view m : {"{Attachments}", "{Embed}", "{Components}", "{Stickers}", "{Reactions}", "{Forwarded Message}"}) {
        if (s == m) return true;
    }
    return false;
}

// "[1/2/2027 9:03 PM] name": the name (user names hold no colon), or "".
std::string_view exportHeader(std::string_view s) {
    if (!s.starts_with('[')) return {};
    const std::size_t close = s.find(']');
    if (close == std::string_view::npos || !isStamp(trim(s.substr(1, close - 1)), true)) return {};
    std::string_view name = trim(s.substr(close + 1));
    if (name.find(':') != std::string_view::npos || name.find('\t') != std::string_view::npos) return {};
    if (name.ends_with(" (pinned)")) name = trim(name.substr(0, name.size() - 9));
    return name;
}

FormLine readDiscordExport(std::string_view s, int* block) {
    if (const std::string_view name = exportHeader(s); !name.empty()) {
        *block = 0;
        return speaker(name);
    }
    if (bannerLine(s)) {
        *block = *block == kBanner ? 0 : kBanner;
        return nothing();
    }
    if (*block == kBanner || *block == kAside || exportedLine(s)) return nothing();
    if (asideMark(s)) {
        *block = kAside;
        return nothing();
    }
    return text({}, s);
}

constexpr std::string_view kDashes[] = {"\u2014", "\u2015"};  // the second one: back from CP932

// "name — 今日 21:03", "name — Today at 9:03 PM", "name — 01/02/2027 9:03 PM".
// The name, "" for the app's own "— 21:03" under a call; nullopt for none.
std::optional<std::string_view> copyHeader(std::string_view s) {
    for (std::string_view dash : kDashes) {
        const std::size_t at = s.rfind(dash);
        if (at == std::string_view::npos || at + dash.size() >= s.size() || s[at + dash.size()] != ' ') continue;
        if (at > 0 && s[at - 1] != ' ') continue;
        if (isStamp(trim(s.substr(at + dash.size())), false)) return trim(s.substr(0, at));
    }
    return std::nullopt;
}

FormLine readDiscordCopy(std::string_view s) {
    if (const auto name = copyHeader(s)) return name->empty() ? nothing() : speaker(*name);
    return text({}, s);
}

// ---- IRC ----------------------------------------------------------------

// A nick as the clients write it: "<@taro>", "+taro", "< taro>".
std::string_view nickOf(std::string_view p) {
    p = trim(p);
    if (p.size() >= 2 && p.front() == '<' && p.back() == '>') p = trim(p.substr(1, p.size() - 2));
    while (!p.empty() && std::string_view("@+%~&").find(p.front()) != std::string_view::npos) p.remove_prefix(1);
    return trim(p);
}

// Nothing but marks ("-->", "<--", "--", " *", "=!="): a client's own line.
bool marksOnly(std::string_view p) {
    return std::none_of(p.begin(), p.end(), [](char c) { return isDigit(c) || isLetter(c) || static_cast<unsigned char>(c) >= 0x80; });
}

// "2027-01-02 21:03:15<TAB>nick<TAB>words".
std::optional<FormLine> weechat(std::string_view s) {
    const std::size_t tab = s.find('\t');
    if (tab == std::string_view::npos) return std::nullopt;
    const std::string_view stamp = s.substr(0, tab);
    const std::size_t date = dateAt(stamp, 0);
    if (date == 0 || clockAt(stamp, date) != stamp.size() - date) return std::nullopt;
    const std::string_view rest = s.substr(tab + 1);
    const std::size_t second = rest.find('\t');
    if (second == std::string_view::npos) return nothing();
    const std::string_view prefix = rest.substr(0, second);
    const std::string_view nick = nickOf(prefix);
    if (marksOnly(prefix) || nick.empty()) return nothing();
    return text(nick, trim(rest.substr(second + 1)));
}

// "Jan 02 21:03:15 " (or " 1月 02 21:03:15 ") at the start: its length.
std::size_t hexStampAt(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && isLetter(s[i])) ++i;
    if (i == 0) {
        i = digitsAt(s, 0, 1, 2);
        if (i == 0 || !s.substr(i).starts_with("月")) return 0;
        i += 3;
    } else if (i < 3 || i > 9) {
        return 0;
    }
    if (i >= s.size() || s[i] != ' ') return 0;
    while (i < s.size() && s[i] == ' ') ++i;
    const std::size_t day = digitsAt(s, i, 1, 2);
    if (day == 0 || i + day >= s.size() || s[i + day] != ' ') return 0;
    i += day + 1;
    const std::size_t clock = clockAt(s, i);
    if (clock == 0 || i + clock >= s.size() || !isBlank(s[i + clock])) return 0;
    return i + clock + 1;
}

std::optional<FormLine> hexchat(std::string_view s) {
    if (startsWithAny(s, {"**** BEGIN LOGGING AT", "**** ENDING LOGGING AT"})) return nothing();
    const std::size_t stamp = hexStampAt(s);
    if (stamp == 0) return std::nullopt;
    const std::string_view rest = s.substr(stamp);
    const std::size_t close = rest.find('>');
    if (!rest.starts_with('<') || close == std::string_view::npos) return nothing();
    const std::string_view nick = nickOf(rest.substr(0, close + 1));
    if (nick.empty()) return nothing();
    return text(nick, trim(rest.substr(close + 1)));
}

// "<nick> words" after a client's clock; nullopt when the rest is no message.
std::optional<FormLine> angled(std::string_view rest) {
    const std::size_t close = rest.find('>');
    if (!rest.starts_with('<') || close == std::string_view::npos) return std::nullopt;
    const std::string_view nick = nickOf(rest.substr(0, close + 1));
    if (nick.empty()) return std::nullopt;
    return text(nick, trim(rest.substr(close + 1)));
}

std::optional<FormLine> irssi(std::string_view s) {
    if (startsWithAny(s, {"--- Log opened", "--- Log closed", "--- Day changed"})) return nothing();
    const std::size_t clock = clockAt(s, 0);
    if (clock == 0 || clock >= s.size() || s[clock] != ' ') return std::nullopt;
    const std::string_view rest = s.substr(clock + 1);
    if (rest.starts_with("-!- ") || rest.starts_with(" * ")) return nothing();
    return angled(rest);
}

std::optional<FormLine> mirc(std::string_view s) {
    if (startsWithAny(s, {"Session Start:", "Session Ident:", "Session Close:", "Session Time:"})) return nothing();
    if (!s.starts_with('[')) return std::nullopt;
    const std::size_t clock = clockAt(s, 1);
    if (clock == 0 || !s.substr(1 + clock).starts_with("] ")) return std::nullopt;
    const std::string_view rest = s.substr(clock + 3);
    if (rest.starts_with("* ")) return nothing();
    return angled(rest);
}

}  // namespace

std::string_view skipTime(std::string_view s) {
    for (const auto& [open, close] : {std::pair{'[', ']'}, std::pair{'(', ')'}}) {
        if (s.empty() || s.front() != open) continue;
        const std::size_t end = s.find(close);
        if (end == std::string_view::npos || end > 40) return s;
        const std::string_view inside = trim(s.substr(1, end - 1));
        std::size_t i = dateAt(inside, 0);
        const std::size_t clock = clockAt(inside, i);
        if (clock == 0 || i + clock != inside.size()) return s;
        return trim(s.substr(end + 1));
    }
    const std::size_t date = dateAt(s, 0);
    const std::size_t clock = clockAt(s, date);
    if (clock == 0 || date + clock >= s.size() || !isBlank(s[date + clock])) return s;
    return trim(s.substr(date + clock));
}

FormLine readInForm(ChatForm form, std::string_view s, int* block) {
    switch (form) {
        case ChatForm::Line: return readLine(s, block);
        case ChatForm::DiscordExport: return readDiscordExport(s, block);
        case ChatForm::DiscordCopy: return readDiscordCopy(s);
        case ChatForm::Weechat: return weechat(s).value_or(common());
        case ChatForm::HexChat: return hexchat(s).value_or(common());
        case ChatForm::Irssi: return irssi(s).value_or(common());
        case ChatForm::Mirc: return mirc(s).value_or(common());
        case ChatForm::Lines: break;
    }
    // Each line on its own: the shapes no line of the common forms has.
    if (auto w = weechat(s)) return *w;
    if (const LineMessage m = lineMessage(s); m.ok && !m.name.empty()) return text(m.name, trim(m.words));
    if (auto h = hexchat(s); h && h->what == What::Text) return *h;
    // A header whose name the common forms would cut stays theirs.
    if (const auto name = copyHeader(s); name && !name->empty() && name->find_first_of(":>") == std::string_view::npos &&
                                         !name->starts_with('<'))
        return speaker(*name);
    return common();
}

std::optional<ChatForm> formSign(std::string_view s) {
    if (weechat(s)) return ChatForm::Weechat;
    if (startsWithAny(s, {"[LINE]", "保存日時:", "Saved on:"}) || lineDateLine(s) || lineMessage(s).ok) return ChatForm::Line;
    if (bannerLine(s) || exportedLine(s) || asideMark(s) || !exportHeader(s).empty()) return ChatForm::DiscordExport;
    if (copyHeader(s)) return ChatForm::DiscordCopy;
    if (hexchat(s)) return ChatForm::HexChat;
    if (irssi(s)) return ChatForm::Irssi;
    if (mirc(s)) return ChatForm::Mirc;
    // A time, then a name up to a colon or '>' (not a paste's own colon).
    const std::string_view rest = skipTime(s);
    const std::size_t at = rest.find_first_of(":>");
    if (rest.size() == s.size() || at == std::string_view::npos) return std::nullopt;
    const std::string_view name = rest.substr(0, at);
    if (name.ends_with("ID") || name.ends_with("BN") || name.ends_with("/")) return std::nullopt;
    return ChatForm::Lines;
}

}  // namespace kolmar::replay
