#pragma once
// Judges the duels of a chat log: finds the two players of each duel, their
// warrior numbers, IDs and battle numbers, replays both programs through the
// same handlers as the duel window, and says whether every posted ID is the
// one the numbers imply, or the first line where they part. Every choice it
// makes about a line (a repeat, a stale number, a quote, chatter) is kept
// as a note with that line.
//
// The log is read as a stream: each duel is handed on as it ends, as its
// summary (and, for the duels asked for, both windows after every step), so
// what the judge holds does not grow with the number of duels.
#include "data/catalogue.h"
#include "replay/chat_log.h"
#include "replay/replay.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kolmar::replay {

// Duels whose steps the reports give unless told otherwise.
inline constexpr int kDefaultStepDuels = 100;
// A log beyond this is no room's evening: it is refused before it is read.
inline constexpr std::size_t kMaxChatLogBytes = std::size_t{64} << 20;

struct ChatJudgeOptions {
    // The player who requested, for duels whose log lacks the challenge.
    std::string requester;
    std::uint64_t seed = kDefaultReplaySeed;
    // The first this many duels keep their steps (-1: every duel).
    int stepDuels = kDefaultStepDuels;
    // Judge only the duel that starts here (a JudgedDuel's `start`), with
    // its steps; `firstIndex` is its number in the whole log.
    std::optional<ChatLogPosition> only;
    int firstIndex = 0;
};

// A choice about one line, or a finding; `note` is what a player reads,
// `detail` the replay's own reason where there is one.
struct ChatNote {
    int line = 0;
    std::string text;
    std::string note;
    std::string detail;
};

// Notes up to a bound; past it only counted (a log of chatter with numbers
// could otherwise fill memory with them).
struct ChatNotes {
    static constexpr std::size_t kKept = 500;
    std::vector<ChatNote> kept;
    int leftOut = 0;
    void add(ChatNote n);
};

// One program's window as it stood after a step.
struct ProgramView {
    struct Unit {
        tchar unit;
        std::string label;    // the status label: name, element, HP, MP, statuses
        std::string picture;  // "cg/unit7.bmp"
    };
    struct Message {
        bool show = false;    // a new page of the pane (else a line added)
        std::string text;
    };
    int mode = 0, turn = 0, phase = 0;
    std::string modeLabel, turnLabel, music;
    std::array<Unit, 6> units;
    std::array<std::string, 4> iconLabels;
    std::array<std::string, 2> spectator;
    std::vector<Message> messages;  // said during this step
};

struct ChatStep {
    int line = 0;          // 0: the duel start
    std::string text;
    int party = -1;        // who posted: 0 requester, 1 acceptor
    int turn = 0;
    std::string number;
    std::array<ProgramView, 2> views;  // the requester's program, the acceptor's
};

struct PostedValue {
    bool posted = false;
    bool shownForm = false;  // in the form a window shows (see ChatPost::idShown)
    std::int32_t value = 0;
    int line = 0;
    std::string text;        // the line
    std::string number;      // the number as posted
    std::optional<int> check;  // a set ID's: the check of the last battle number
    bool is(std::int32_t v) const { return posted && shownForm && value == v; }
};

struct ChatParty {
    std::string name;
    bool hasWarrior = false;
    PartyNumbers warrior;
    int warriorLine = 0;
    std::string warriorText;
    PostedValue id, setId;
};

// Where one side's program ended.
struct ProgramEnd {
    bool started = false;
    bool over = false;
    std::int32_t verificationId = 0;
    std::int32_t setId = 0;              // when over
    std::string result = "ongoing";     // Replay::result()
    int mode = 0, turn = 0;
    std::array<tchar, 6> units{};
};

struct JudgedDuel {
    int index = 0;                       // in the log, from 0
    ChatLogPosition start;               // judging from here gives this duel again
    int firstLine = 0, lastLine = 0;
    std::array<ChatParty, 2> parties;    // the requester, the acceptor
    std::string rolesFrom;
    std::string verdict = "unreadable";  // clean, contradiction, incomplete, unreadable
    std::string summary;                 // the verdict in a sentence
    std::optional<ChatNote> partsAt;
    std::vector<ChatNote> findings;      // the contradictions, by line
    ChatNotes notes;                     // the choices, by line
    std::vector<std::string> missing;    // what an incomplete log lacks
    struct Played {
        int turn = 0, party = 0, line = 0;
        std::string number, text;
    };
    std::vector<Played> played;
    bool hasSteps = false;
    std::vector<ChatStep> steps;
    std::array<ProgramEnd, 2> ends;      // the requester's program, the acceptor's
    // 0 the requester won, 1 the acceptor, -1 not over.
    int winner() const;
};

class ChatJudge {
public:
    using Sink = std::function<void(JudgedDuel&&)>;
    using Progress = std::function<void(std::size_t done, std::size_t total, int duels)>;

    ChatJudge(const Catalogue& cat, ChatJudgeOptions options = {});
    ~ChatJudge();

    // Reads and judges the log, handing each duel to `sink` as it ends
    // (without one, the duels are kept: duels()). False, with `error`
    // saying why, when the bytes are no text log.
    bool judge(std::string_view bytes, std::string* error, Sink sink = {});
    // The same from a reader already open (its info known to the caller).
    void judge(ChatLogReader& reader, Sink sink = {});
    void onProgress(Progress p) { progress_ = std::move(p); }

    const ChatLogInfo& info() const { return info_; }
    int posts() const { return posts_; }
    int duelCount() const { return duelCount_; }
    int cleanCount() const { return clean_; }
    int contradictionCount() const { return contradictions_; }
    const std::vector<JudgedDuel>& duels() const { return kept_; }
    // The notes about lines outside any duel.
    const ChatNotes& notes() const { return notes_; }
    // "clean" when every duel is, "contradiction" when one is, else
    // "incomplete" (also for a log without a duel).
    std::string verdict() const;
    // 0 clean, 1 contradiction, 2 nothing to prove.
    int exitStatus() const;
    // The first duel with a contradiction, else the first one not clean
    // (-1 for none); its summary.
    int firstFlawed() const { return flawed_; }
    const std::string& flawedSummary() const { return flawedSummary_; }
    // With exactly one duel: its summary and winner.
    const JudgedDuel* single() const { return duelCount_ == 1 ? &first_ : nullptr; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Progress progress_;
    ChatLogInfo info_;
    int posts_ = 0;
    int duelCount_ = 0, clean_ = 0, contradictions_ = 0;
    int flawed_ = -1;
    bool flawedIsContradiction_ = false;
    std::string flawedSummary_;
    JudgedDuel first_;  // without its steps
    std::vector<JudgedDuel> kept_;
    ChatNotes notes_;
    void count(const JudgedDuel& d);
    friend struct Impl;
};

// The reports, written as the duels come. What `write` gets, put together,
// is the whole report.
using ReportWriter = std::function<void(std::string_view)>;

enum class ChatReport {
    Text,    // the readable report
    Json,    // one JSON object, every duel in full (steps where kept)
    Index,   // one JSON object, each duel in a few fields and its start
};

// All of `kolmar-replay --chat` after the bytes are in: reads the log,
// judges it and writes the report. Returns the exit status (2 for a log
// that cannot be read, its report then saying why).
int judgeChatLog(const Catalogue& cat, std::string_view bytes, const ChatJudgeOptions& options, ChatReport report,
                 const ReportWriter& write, const ChatJudge::Progress& progress = {});

// The report of a log refused before judging (too large, not there, not a
// file): verdict "unreadable", exit status 2, with the reason.
std::string refusedReport(ChatReport report, const std::string& reason);

// The words the reports and the page use.
const char* verdictWord(const std::string& verdict);   // "矛盾なし" …
const char* resultWord(const std::string& result);     // "勝ち" …
std::string tooLargeReason(std::size_t bytes);          // over kMaxChatLogBytes
std::string partyName(const JudgedDuel& d, int party);  // the name, else the role's word
std::string duelTitle(const JudgedDuel& d);             // "デュエル3"
std::string winnerText(const JudgedDuel& d);            // "たろう（申しこみ側）の勝ち", "" while not over
std::string formText(const ChatLogInfo& info);          // the form the log was read in, "LINE のトーク履歴" …
// The verdict of the whole log in one sentence, and who won when it holds
// one duel.
std::string headline(const ChatJudge& j);

// The parts of the reports (chat_report_json.cpp, chat_report_text.cpp).
std::string duelJson(const JudgedDuel& d, bool index);
std::string tailJson(const ChatJudge& j);
std::string duelText(const JudgedDuel& d);
std::string headText(const ChatLogInfo& info);
std::string tailText(const ChatJudge& j);

}  // namespace kolmar::replay
