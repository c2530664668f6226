// The page's entry into the core, run in its worker: the bytes of a chat log
// in, the JSON of the judge out (the same functions as `kolmar-replay
// --chat --json`), and the few words the page shows around them.
#include "replay/chat_judge.h"
#include "replay/program.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <string>

using namespace kolmar;
using namespace kolmar::replay;

namespace {

// The catalogue files are embedded at /dat; read once, as the game does.
const Catalogue* catalogue(std::string* error) {
    static Catalogue cat;
    static std::string failure;
    static const bool loaded = loadCatalogue("/", cat, &failure);
    *error = failure;
    return loaded ? &cat : nullptr;
}

std::string_view bytesOf(const char* bytes, double size) {
    return std::string_view(bytes, size > 0 ? static_cast<std::size_t>(size) : 0);
}

ChatJudgeOptions optionsOf(const char* requester) {
    ChatJudgeOptions o;
    o.requester = requester ? requester : "";
    o.stepDuels = 0;
    return o;
}

std::string megabytes(double bytes) {
    char buf[32];
    if (bytes < 1e6) {
        std::snprintf(buf, sizeof buf, "%.1f KB", bytes / 1e3);
    } else {
        std::snprintf(buf, sizeof buf, "%.1f MB", bytes / 1e6);
    }
    return buf;
}

}  // namespace

EM_JS(void, kolmar_report_progress, (double done, double total, int duels), {
    if (Module["onJudgeProgress"]) Module["onJudgeProgress"](done, total, duels);
});

extern "C" {

// The whole log: its verdict and each duel in a few fields (the page asks
// for a duel's steps when it shows them).
EMSCRIPTEN_KEEPALIVE const char* kolmar_judge(const char* bytes, double size, const char* requester) {
    // Each answer stays valid until the next call of its function (the
    // progress words are asked for while the judge runs).
    static std::string out;
    std::string error;
    const Catalogue* cat = catalogue(&error);
    if (!cat) {
        out = refusedReport(ChatReport::Index, "カードの表を読めません（" + error + "）");
        return out.c_str();
    }
    out.clear();
    judgeChatLog(*cat, bytesOf(bytes, size), optionsOf(requester), ChatReport::Index,
                 [&](std::string_view s) { out.append(s); },
                 [](std::size_t done, std::size_t total, int duels) {
                     kolmar_report_progress(static_cast<double>(done), static_cast<double>(total), duels);
                 });
    return out.c_str();
}

// One duel in full, with both windows after every step: judged again from
// where the index says it starts. "null" when none starts there.
EMSCRIPTEN_KEEPALIVE const char* kolmar_judge_duel(const char* bytes, double size, const char* requester,
                                                   double offset, int line, const char* speaker, int block, int index) {
    static std::string out;
    std::string error;
    const Catalogue* cat = catalogue(&error);
    out = "null";
    ChatLogReader reader;
    if (!cat || !reader.open(bytesOf(bytes, size), &error)) return out.c_str();
    ChatJudgeOptions o = optionsOf(requester);
    o.only = ChatLogPosition{static_cast<std::size_t>(offset), line, speaker ? speaker : "", block};
    o.firstIndex = index;
    ChatJudge judge(*cat, o);
    judge.judge(reader, [&](JudgedDuel&& d) { out = duelJson(d, false); });
    return out.c_str();
}

// The report on a file refused before it is read: larger than any room's log.
EMSCRIPTEN_KEEPALIVE double kolmar_max_bytes() { return static_cast<double>(kMaxChatLogBytes); }
EMSCRIPTEN_KEEPALIVE const char* kolmar_too_large(double size) {
    static std::string out;
    out = refusedReport(ChatReport::Index, tooLargeReason(static_cast<std::size_t>(size)));
    return out.c_str();
}

// "room.txt（20.0 MB）" and "判定中… 45%（デュエル 120戦）".
EMSCRIPTEN_KEEPALIVE const char* kolmar_file_label(const char* name, double size) {
    static std::string out;
    out = std::string(name ? name : "") + "（" + megabytes(size) + "）";
    return out.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* kolmar_progress_label(double done, double total, int duels) {
    static std::string out;
    if (total <= 0 || done < 0) {
        out = "読みこみ中…";
    } else {
        const int percent = static_cast<int>(done * 100 / total);
        out = "判定中… " + std::to_string(percent) + "%（" + megabytes(done) + "／" + megabytes(total) + "、デュエル" +
              std::to_string(duels) + "戦）";
    }
    return out.c_str();
}

}
