#pragma once
// A chat room's log as players and onlookers save it: who posted what, and
// which of the posts are the texts the duel windows show (request phrases,
// warrior numbers, IDs, battle numbers). Everything else is chatter.
// No duel runs here: the reader is small enough to fuzz.
#include "duel/setup/verification.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kolmar::replay {

struct ChatPost {
    enum class Kind {
        Challenge, Answer, Refusal, Warrior, VerificationId, BattleNumber, SetId,
        // Lines set aside, for the notes: bytes that are no character in
        // either encoding, and what looks like a paste in no form the windows
        // show.
        Unreadable, Malformed,
    };
    Kind kind = Kind::Challenge;
    int line = 0;              // 1-based line of the log
    std::string text;          // the whole line as read (UTF-8), for reports
    std::string speaker;       // "" when the line names nobody
    bool continued = false;    // no name on the line: the one of the line before
    std::string message;       // the posted text, full-width forms folded
    PartyNumbers warrior;      // Warrior
    // VerificationId, SetId: the number as posted and, when it is the
    // decimal a window shows (no sign but '-', no leading zero, 32 bits),
    // its value. Any other form is one that no window takes.
    std::string idText;
    bool idShown = false;
    std::int32_t id = 0;
    std::string number;        // BattleNumber: the integer part, ASCII
    std::optional<int> turn;   // BattleNumber: the turn a pasted "ターンN／ＢＮ：" names
    // BattleNumber, SetId: the check pasted after it ("／照合：527").
    std::optional<int> check;
};

// The forms chat apps save or copy a room in. Lines: no app's form, or
// several mixed; each line is read on its own.
enum class ChatForm { Lines, Line, DiscordExport, DiscordCopy, Weechat, HexChat, Irssi, Mirc };
inline constexpr int kChatForms = 8;
const char* chatFormKey(ChatForm form);    // "lines", "line", "discord-export", ...
const char* chatFormLabel(ChatForm form);  // "LINE のトーク履歴", ...
std::optional<ChatForm> chatFormOfKey(std::string_view key);

// What the first look at the whole log found.
struct ChatLogInfo {
    std::string encoding;      // "UTF-8" or "CP932": that of most lines
    int lines = 0;             // lines in the log (CR, LF and CRLF end one)
    int otherEncodingLines = 0;  // lines read in the other encoding
    int unreadableLines = 0;   // lines with bytes that are no character
    int replacedBytes = 0;     // such bytes, read as U+FFFD
    bool named = false;        // some line names its speaker
    ChatForm form = ChatForm::Lines;
    bool mixedForms = false;   // lines of several apps' forms: read line by line
};

// Where the reader stands: enough to read on from a line as if from the start.
struct ChatLogPosition {
    std::size_t offset = 0;    // of the next line
    int line = 0;              // lines read so far
    std::string lastSpeaker;
    int block = 0;             // inside a message of several lines (its form's mark)
};

// The phrases of the request screen and the refusal the screen mentions.
inline constexpr std::string_view kChallengePhrase = "ゆこう、果ての先へ！";
inline constexpr std::string_view kAnswerPhrase = "君の目に僕映る限り。";
inline constexpr std::string_view kRefusalPhrase = "風はやんだ";

// Reads a log post by post, holding nothing but its place. Each line is
// read as UTF-8 when it is valid UTF-8 and not also valid CP932, as CP932
// in the opposite case, and as most of the log's lines otherwise; a UTF-8
// BOM is skipped. A log in one app's form (LINE's export, Discord's export
// or a copy from its window, an IRC client's log) is read in that form: the
// name where the form puts it, the lines of a message its author's, the
// app's own lines (dates, joins, parts) nobody's. Otherwise lines may carry
// a time ("[21:03]", "21:03", "(2024/05/01 21:03:15)") and a name ("name: ",
// "name：", "name> ", "<name> "); a line without a name continues the
// message of the line before. Nothing in the input can make it crash, hang
// or read outside it.
class ChatLogReader {
public:
    // Looks at the whole log first (the encoding of most lines, whether any
    // line names its speaker). False with a reason for bytes that are no
    // text log: UTF-16, or mostly lines that are no text at all.
    bool open(std::string_view bytes, std::string* error);
    const ChatLogInfo& info() const { return info_; }

    // The next post or set-aside line; false at the end of the log.
    bool next(ChatPost* post);

    ChatLogPosition position() const { return at_; }
    void seek(const ChatLogPosition& p) { at_ = p; }
    // Bytes read so far, of all.
    std::size_t done() const { return at_.offset; }
    std::size_t size() const { return bytes_.size(); }

private:
    std::string_view bytes_;
    ChatLogInfo info_;
    bool utf8Majority_ = true;
    ChatForm form_ = ChatForm::Lines;
    ChatLogPosition at_;
    std::string decoded(std::string_view raw, int* replaced) const;
};

// A whole log's posts at once, for small logs (tests, fuzzing): the reader's
// info and every post and set-aside line in order.
struct ChatLog {
    ChatLogInfo info;
    std::vector<ChatPost> posts;
};
bool readChatLog(std::string_view bytes, ChatLog* out, std::string* error);

// The post a text is, as the duel windows show it; nullopt for chatter.
// Full-width digits and letters are folded; the text may sit inside
// 【】 or 「」.
std::optional<ChatPost> classifyPost(std::string_view text);

}  // namespace kolmar::replay
