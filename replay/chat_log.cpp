#include "replay/chat_log.h"

#include "data/cp932.h"
#include "replay/chat_forms.h"
#include "data/text_fold.h"
#include "data/utf8.h"
#include "duel/battle/battle_number.h"
#include "replay/replay_input.h"
#include "replay/text_scan.h"

#include <algorithm>
#include <array>
#include <limits>

namespace kolmar::replay {
namespace {

// Chats allow long names; beyond this a "name" is a sentence with a colon.
constexpr std::size_t kMaxNameCharacters = 100;
constexpr std::size_t kMaxIdDigits = 64;
constexpr int kMaxSplits = 16;

// Players often quote what they paste.
std::string_view unwrap(std::string_view s) {
    static constexpr std::pair<std::string_view, std::string_view> kPairs[] = {
        {"【", "】"}, {"「", "」"}, {"『", "』"}, {"\"", "\""}};
    for (const auto& [open, close] : kPairs) {
        if (s.size() >= open.size() + close.size() && s.starts_with(open) && s.ends_with(close))
            return trim(s.substr(open.size(), s.size() - open.size() - close.size()));
    }
    return s;
}

// "検証ID:-1294636133" and its kin: the prefix, an optional colon and a
// signed decimal with nothing after it. Whether the number is one a window
// shows is kept beside it: a number out of range or with leading zeros is
// still a posted ID, one that no window takes.
// "/照合:527" at the end of a folded text: the check, and the text before it.
bool checkAfter(std::string_view* s, std::optional<int>* check) {
    const std::size_t slash = s->find('/');
    if (slash == std::string_view::npos) return true;
    std::string_view tail = trim(s->substr(slash + 1));
    *s = trim(s->substr(0, slash));
    if (!skipPrefix(tail, "照合")) return false;
    tail = trim(tail);
    skipPrefix(tail, ":");
    tail = trim(tail);
    if (tail.empty() || tail.size() > 3) return false;
    int v = 0;
    for (char c : tail) {
        if (!isDigit(c)) return false;
        v = v * 10 + (c - '0');
    }
    *check = v;
    return true;
}

// withCheck: a set ID carries the check of the duel's last number.
bool idAfter(std::string_view s, std::string_view prefix, ChatPost* out, bool withCheck = false) {
    if (!skipPrefix(s, prefix)) return false;
    s = trim(s);
    skipPrefix(s, ":");
    s = trim(s);
    if (withCheck && !checkAfter(&s, &out->check)) return false;
    std::string_view digits = s;
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
    if (digits.empty() || digits.size() > kMaxIdDigits) return false;
    for (char c : digits) {
        if (!isDigit(c)) return false;
    }
    out->idText = std::string(s);
    out->idShown = false;
    const bool canonical = s.front() != '+' && (digits.size() == 1 || digits.front() != '0') &&
                           !(negative && digits == "0") && digits.size() <= 10;
    if (!canonical) return true;
    std::int64_t v = 0;
    for (char c : digits) v = v * 10 + (c - '0');
    if (negative) v = -v;
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) return true;
    out->id = static_cast<std::int32_t>(v);
    out->idShown = true;
    return true;
}

// The labels of the pasted texts ("検証ＩＤ：…" with its number spoilt
// splits at its colon like a name would).
bool pasteLabel(std::string_view name) {
    if (name == "検証ID" || name == "セットID" || name == "BN" || name.starts_with("戦士No")) return true;
    std::string_view s = name;
    if (!skipPrefix(s, "ターン")) return false;
    s = trim(s);
    std::size_t n = 0;
    while (n < s.size() && isDigit(s[n])) ++n;
    s.remove_prefix(n);
    return n > 0 && (s == "/BN" || s == "/");
}

bool plausibleName(std::string_view name) {
    return !name.empty() && utf8Characters(name) <= kMaxNameCharacters && !pasteLabel(name);
}

// Splits "name: text", "name> text" and "<name> text". A name may hold
// colons, brackets and digits too: of the places the line could split, the
// first whose text is a post wins, else the first.
bool splitName(std::string_view s, std::string_view* name, std::string_view* message) {
    std::string_view names[kMaxSplits], messages[kMaxSplits];
    int n = 0;
    if (!s.empty() && s.front() == '<') {
        const std::size_t close = s.find('>');
        if (close != std::string_view::npos) {
            const std::string_view inside = trim(s.substr(1, close - 1));
            std::string_view rest = trim(s.substr(close + 1));
            if (skipPrefix(rest, ":")) rest = trim(rest);
            if (plausibleName(inside)) {
                names[n] = inside;
                messages[n++] = rest;
            }
        }
    }
    for (std::size_t at = s.find_first_of(":>"); at != std::string_view::npos && n < kMaxSplits;
         at = s.find_first_of(":>", at + 1)) {
        const std::string_view candidate = trim(s.substr(0, at));
        // "21:03" is a time, not a player called 21.
        const bool clock = s[at] == ':' && candidate.size() <= 2 &&
                           std::all_of(candidate.begin(), candidate.end(), isDigit) && at + 2 < s.size() &&
                           isDigit(s[at + 1]) && isDigit(s[at + 2]);
        if (clock || !plausibleName(candidate)) continue;
        names[n] = candidate;
        messages[n++] = trim(s.substr(at + 1));
    }
    if (n == 0) return false;
    int pick = 0;
    for (int i = 0; i < n; ++i) {
        if (classifyPost(messages[i])) {
            pick = i;
            break;
        }
    }
    *name = names[pick];
    *message = messages[pick];
    return true;
}

// Text that looks like one of the pasted forms but is none of them.
bool looksPasted(std::string_view folded) {
    for (std::string_view mark : {"戦士No.", "検証ID:", "セットID:", "/BN:"}) {
        if (folded.find(mark) != std::string_view::npos) return true;
    }
    return false;
}

}  // namespace

std::optional<ChatPost> classifyPost(std::string_view text) {
    static const std::string challenge = narrowFullWidth(kChallengePhrase);
    static const std::string answer = narrowFullWidth(kAnswerPhrase);
    static const std::string refusal = narrowFullWidth(kRefusalPhrase);
    const std::string folded = narrowFullWidth(text);
    const std::string_view s = unwrap(trim(folded));
    if (s.empty()) return std::nullopt;
    ChatPost p;
    p.message = std::string(s);
    using Kind = ChatPost::Kind;
    if (s == challenge) {
        p.kind = Kind::Challenge;
    } else if (s == answer) {
        p.kind = Kind::Answer;
    } else if (s == refusal) {
        p.kind = Kind::Refusal;
    } else if (s.starts_with("戦士")) {
        std::string why;
        if (!parseWarriorNumber(s, &p.warrior, &why)) return std::nullopt;
        p.kind = Kind::Warrior;
    } else if (idAfter(s, "検証ID", &p)) {
        p.kind = Kind::VerificationId;
    } else if (idAfter(s, "セットID", &p, true)) {
        p.kind = Kind::SetId;
    } else {
        const BattleNumberEntry e = parseBattleNumberEntry(s);
        if (e.kind != BattleNumberEntry::Number) return std::nullopt;
        // Alone, only five plain digits are taken for a battle number; a
        // pasted "ターンN／ＢＮ：" says what it is whatever follows.
        if (!e.turn && (e.number.size() != 5 || !isDigit(e.number[0]))) return std::nullopt;
        p.kind = Kind::BattleNumber;
        p.number = e.number;
        p.turn = e.turn;
        p.check = e.check;
    }
    return p;
}

namespace {

enum class Form { Ascii, Utf8, Cp932, Both, Neither };

Form formOf(std::string_view line) {
    bool ascii = true;
    for (char c : line) {
        if (c == '\0') return Form::Neither;
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    }
    if (ascii) return Form::Ascii;
    const bool utf8 = isValidUtf8(line);
    const bool cp932 = fromCp932Strict(line).has_value();
    return utf8 ? (cp932 ? Form::Both : Form::Utf8) : (cp932 ? Form::Cp932 : Form::Neither);
}

// The line at `from` (without its end) and where the next one starts: CR,
// LF and CRLF each end a line.
std::string_view lineAt(std::string_view bytes, std::size_t from, std::size_t* next) {
    std::size_t end = from;
    while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r') ++end;
    *next = end;
    if (end < bytes.size()) *next += bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1;
    return bytes.substr(from, end - from);
}

bool blank(std::string_view line) { return trim(line).empty(); }

// UTF-16 leaves a NUL in every other byte of Latin text.
bool looksUtf16(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return true;
    const std::string_view head = bytes.substr(0, 4096);
    std::size_t nul = 0;
    for (char c : head) nul += c == '\0';
    return head.size() >= 8 && nul * 4 >= head.size();
}

}  // namespace

const char* chatFormKey(ChatForm form) {
    switch (form) {
        case ChatForm::Lines: return "lines";
        case ChatForm::Line: return "line";
        case ChatForm::DiscordExport: return "discord-export";
        case ChatForm::DiscordCopy: return "discord-copy";
        case ChatForm::Weechat: return "weechat";
        case ChatForm::HexChat: return "hexchat";
        case ChatForm::Irssi: return "irssi";
        case ChatForm::Mirc: return "mirc";
    }
    return "lines";
}

const char* chatFormLabel(ChatForm form) {
    switch (form) {
        case ChatForm::Lines: return "1行ずつ読むログ";
        case ChatForm::Line: return "LINE のトーク履歴";
        case ChatForm::DiscordExport: return "Discord のチャンネルの書き出し（テキスト）";
        case ChatForm::DiscordCopy: return "Discord の画面からのコピー";
        case ChatForm::Weechat: return "WeeChat のログ";
        case ChatForm::HexChat: return "HexChat のログ";
        case ChatForm::Irssi: return "irssi のログ";
        case ChatForm::Mirc: return "mIRC のログ";
    }
    return "";
}

std::optional<ChatForm> chatFormOfKey(std::string_view key) {
    for (int i = 0; i < kChatForms; ++i) {
        const auto f = static_cast<ChatForm>(i);
        if (key == chatFormKey(f)) return f;
    }
    return std::nullopt;
}

std::string ChatLogReader::decoded(std::string_view raw, int* replaced) const {
    const Form form = formOf(raw);
    const bool asUtf8 = form == Form::Utf8 || form == Form::Ascii ||
                        ((form == Form::Both || form == Form::Neither) && utf8Majority_);
    std::string text = asUtf8 ? repairedUtf8(raw, replaced) : fromCp932(raw);
    if (!asUtf8) {
        for (std::size_t i = text.find('\0'); i != std::string::npos; i = text.find('\0', i)) text.replace(i, 1, "\xEF\xBF\xBD");
    }
    return text;
}

bool ChatLogReader::open(std::string_view bytes, std::string* error) {
    info_ = ChatLogInfo{};
    at_ = ChatLogPosition{};
    form_ = ChatForm::Lines;
    if (looksUtf16(bytes)) {
        *error = "UTF-16 のファイルです。UTF-8 か Shift_JIS（CP932）で保存し直して下さい";
        return false;
    }
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    bytes_ = bytes;
    int utf8 = 0, cp932 = 0, neither = 0, filled = 0;
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t next = 0;
        const std::string_view line = lineAt(bytes, at, &next);
        at = next;
        ++info_.lines;
        if (blank(line)) continue;
        ++filled;
        switch (formOf(line)) {
            case Form::Utf8: case Form::Both: ++utf8; break;
            case Form::Cp932: ++cp932; break;
            case Form::Neither: ++neither; break;
            case Form::Ascii: break;
        }
    }
    if (neither > 0 && neither * 2 > filled) {
        *error = "テキストのログではありません（中身のある" + std::to_string(filled) + "行のうち" + std::to_string(neither) +
                 "行が UTF-8 でも Shift_JIS でもありません）";
        return false;
    }
    utf8Majority_ = utf8 >= cp932;
    info_.encoding = utf8Majority_ ? "UTF-8" : "CP932";
    info_.otherEncodingLines = utf8Majority_ ? cp932 : utf8;
    info_.unreadableLines = neither;
    // The log's form: an app's, when nearly all the lines that are a sign
    // of some form are its signs, and they are more than a stray line or
    // two (one chatter line that looks like a header makes no log a copy);
    // any other mix is read line by line.
    std::array<int, kChatForms> signs{};
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t next = 0;
        const std::string_view raw = lineAt(bytes, at, &next);
        at = next;
        if (blank(raw)) continue;
        int replaced = 0;
        if (const auto sign = formSign(trim(narrowFullWidth(decoded(raw, &replaced)))))
            ++signs[static_cast<std::size_t>(*sign)];
    }
    int best = 0, total = 0, forms = 0;
    for (int i = 0; i < kChatForms; ++i) {
        total += signs[static_cast<std::size_t>(i)];
        forms += signs[static_cast<std::size_t>(i)] > 0;
        if (i > 0 && signs[static_cast<std::size_t>(i)] > signs[static_cast<std::size_t>(best)]) best = i;
    }
    const int others = total - signs[static_cast<std::size_t>(best)];
    const int bestSigns = signs[static_cast<std::size_t>(best)];
    if (best > 0 && bestSigns >= 2 && bestSigns * 20 >= filled && others * 10 <= bestSigns) {
        form_ = static_cast<ChatForm>(best);
    } else {
        info_.mixedForms = forms > 1;
    }
    info_.form = form_;
    // Whether any line names its speaker decides how the judge tells the
    // players apart, from the first duel on.
    for (ChatPost p; at_.lastSpeaker.empty() && next(&p);) {
    }
    info_.named = !at_.lastSpeaker.empty();
    info_.replacedBytes = 0;
    at_ = ChatLogPosition{};
    // The bytes read as U+FFFD, counted in the one pass over the unreadable lines.
    for (std::size_t at = 0; neither > 0 && at < bytes.size();) {
        std::size_t next = 0;
        const std::string_view line = lineAt(bytes, at, &next);
        at = next;
        if (!blank(line) && formOf(line) == Form::Neither) {
            if (utf8Majority_) {
                repairedUtf8(line, &info_.replacedBytes);
            } else {
                const std::string text = fromCp932(line);
                for (std::size_t i = text.find("\xEF\xBF\xBD"); i != std::string::npos; i = text.find("\xEF\xBF\xBD", i + 3))
                    ++info_.replacedBytes;
            }
        }
    }
    return true;
}

bool ChatLogReader::next(ChatPost* out) {
    while (at_.offset < bytes_.size()) {
        std::size_t next = 0;
        const std::string_view raw = lineAt(bytes_, at_.offset, &next);
        at_.offset = next;
        ++at_.line;
        if (blank(raw)) continue;
        const bool unreadable = formOf(raw) == Form::Neither;
        int replaced = 0;
        const std::string decodedLine = decoded(raw, &replaced);
        const std::string folded = narrowFullWidth(decodedLine);
        const std::string_view whole = trim(folded);

        std::optional<ChatPost> post;
        std::string speaker;
        bool continued = false;
        const FormLine in = readInForm(form_, whole, &at_.block);
        switch (in.what) {
            case FormLine::What::Nothing:
                break;
            case FormLine::What::Speaker:
                at_.lastSpeaker = in.name;
                break;
            case FormLine::What::Text:
                // The form says whose the words are: they are read whole.
                if (!in.name.empty()) at_.lastSpeaker = in.name;
                speaker = at_.lastSpeaker;
                continued = in.name.empty() && !speaker.empty();
                post = classifyPost(in.text);
                if (!post && looksPasted(in.text)) {
                    post.emplace();
                    post->kind = ChatPost::Kind::Malformed;
                }
                break;
            case FormLine::What::Common: {
                const std::string_view rest = skipTime(whole);
                if (rest.empty()) continue;
                post = classifyPost(rest);
                std::string_view name, message;
                if (post) {
                    speaker = at_.lastSpeaker;
                    continued = !speaker.empty();
                } else if (splitName(rest, &name, &message)) {
                    speaker = at_.lastSpeaker = std::string(name);
                    post = classifyPost(message);
                    if (!post && looksPasted(message)) {
                        post.emplace();
                        post->kind = ChatPost::Kind::Malformed;
                    }
                } else if (looksPasted(rest)) {
                    post.emplace();
                    post->kind = ChatPost::Kind::Malformed;
                    speaker = at_.lastSpeaker;
                    continued = !speaker.empty();
                }
                break;
            }
        }
        if (unreadable) {
            // Read as far as it goes (the speaker counts for the lines after
            // it); what it says is set aside.
            if (!post) {
                post.emplace();
                speaker = at_.lastSpeaker;
            }
            post->kind = ChatPost::Kind::Unreadable;
        }
        if (!post) continue;
        post->line = at_.line;
        post->text = std::string(trim(decodedLine));
        post->speaker = std::move(speaker);
        post->continued = continued;
        *out = std::move(*post);
        return true;
    }
    return false;
}

bool readChatLog(std::string_view bytes, ChatLog* out, std::string* error) {
    ChatLogReader reader;
    if (!reader.open(bytes, error)) return false;
    ChatLog log;
    log.info = reader.info();
    for (ChatPost p; reader.next(&p);) log.posts.push_back(std::move(p));
    *out = std::move(log);
    return true;
}

}  // namespace kolmar::replay
