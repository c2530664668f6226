// The judge's JSON report: everything the text report says, and the
// windows of both programs after every step, for the onlookers' page. Each
// duel is one object of its own, written as it ends; the page's index gives
// each duel in a few fields, with the place to judge it again from.
#include "data/json.h"
#include "duel/battle/roles.h"
#include "duel/setup/party_draw.h"
#include "duel/setup/verification.h"
#include "replay/chat_judge.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace kolmar::replay {
namespace {

std::string where(const ChatNote& n) { return std::to_string(n.line) + "行目「" + n.text + "」"; }

void writeNote(JsonWriter& w, const ChatNote& n) {
    w.beginObject();
    w.key("line").value(n.line);
    w.key("where").value(where(n));
    w.key("text").value(n.text);
    w.key("note").value(n.note);
    if (!n.detail.empty()) w.key("detail").value(n.detail);
    w.endObject();
}

void writeNotes(JsonWriter& w, const char* key, const ChatNotes& notes) {
    w.key(key).beginArray();
    for (const ChatNote& n : notes.kept) writeNote(w, n);
    w.endArray();
    w.key((std::string(key) + "LeftOut").c_str()).value(notes.leftOut);
}

void writePosted(JsonWriter& w, const PostedValue& v) {
    if (!v.posted) {
        w.null();
        return;
    }
    w.beginObject().key("text").value(v.text).key("number").value(v.number).key("line").value(v.line);
    w.key("value");
    if (v.shownForm) {
        w.value(v.value);
    } else {
        w.null();
    }
    w.endObject();
}

void writeUnit(JsonWriter& w, const ProgramView::Unit& u) {
    w.beginObject();
    writeUnitFields(w, u.unit);
    // The status label's lines: name, element, HP, MP; then the statuses.
    w.key("label").beginArray();
    std::size_t from = 0;
    std::string statuses;
    for (int line = 0; from <= u.label.size(); ++line) {
        std::size_t end = u.label.find('\r', from);
        if (end == std::string::npos) end = u.label.size();
        const std::string part = u.label.substr(from, end - from);
        if (line < 4) {
            w.value(part);
        } else {
            statuses += part;
        }
        from = end + 1;
    }
    w.endArray();
    w.key("statuses").value(statuses);
    w.key("dead").value(u.unit.hp <= 0);
    w.key("picture").value(u.picture);
    w.endObject();
}

void writeSide(JsonWriter& w, const ProgramView& v, Side side, const std::string& heading) {
    w.beginObject();
    w.key("heading").value(heading);
    w.key("units").beginArray();
    for (int k : unitsOf(side)) writeUnit(w, v.units[static_cast<std::size_t>(k - 1)]);
    w.endArray();
    w.key("icons").beginArray();
    const std::size_t first = side == Side::Own ? 0 : 2;
    for (std::size_t i = first; i < first + 2; ++i) {
        if (!v.iconLabels[i].empty()) w.value("<" + v.iconLabels[i] + ">");
    }
    w.endArray();
    w.endObject();
}

void writeView(JsonWriter& w, const JudgedDuel& d, int party, const ProgramView& v) {
    const std::string self = partyName(d, party), other = partyName(d, 1 - party);
    w.beginObject();
    w.key("role").value(roleKey(roleOfParty(party)));
    w.key("title").value(self + "（" + roleWord(roleOfParty(party)) + "）の画面");
    w.key("mode").value(v.mode);
    w.key("modeLabel").value(v.modeLabel);
    w.key("turn").value(v.turn);
    w.key("phase").value(v.phase);
    w.key("turnLabel").value(v.turnLabel);
    w.key("music").value(v.music.empty() ? std::string() : "♪" + v.music);
    w.key("own");
    writeSide(w, v, Side::Own, "YOU（" + self + "）");
    w.key("opponent");
    writeSide(w, v, Side::Opponent, "ENEMY（" + other + "）");
    w.key("spectator").beginArray().value(v.spectator[0]).value(v.spectator[1]).endArray();
    w.key("spectatorText").value("あなた: " + v.spectator[0] + "\n相手: " + v.spectator[1]);
    w.key("messages").beginArray();
    for (const auto& m : v.messages) w.beginObject().key("kind").value(m.show ? "show" : "add").key("text").value(m.text).endObject();
    w.endArray();
    w.endObject();
}

// What the step shows: the windows after a number, at the turn they show.
std::string stepLabel(const JudgedDuel& d, const ChatStep& s, std::size_t i) {
    const std::string count = "（" + std::to_string(i + 1) + "／" + std::to_string(d.steps.size()) + "）";
    if (s.line == 0) return "デュエル開始" + count;
    const std::string& shown = s.views[0].turnLabel;
    return partyName(d, s.party) + "のターン" + std::to_string(s.turn) + "の数字 " + s.number + "（" +
           std::to_string(s.line) + "行目）のあと" + (shown.empty() ? std::string() : "：画面は" + shown) + count;
}

void writeStart(JsonWriter& w, const JudgedDuel& d) {
    w.key("start").beginObject();
    w.key("offset").value(static_cast<std::int64_t>(d.start.offset));
    w.key("line").value(d.start.line);
    w.key("speaker").value(d.start.lastSpeaker);
    w.key("block").value(d.start.block);
    w.endObject();
}

void writeHead(JsonWriter& w, const JudgedDuel& d) {
    w.key("index").value(d.index);
    w.key("title").value(duelTitle(d));
    w.key("verdict").value(d.verdict);
    w.key("verdictLabel").value(verdictWord(d.verdict));
    w.key("summary").value(d.summary);
    w.key("firstLine").value(d.firstLine);
    w.key("lastLine").value(d.lastLine);
    w.key("range").value(std::to_string(d.firstLine) + "行目〜" + std::to_string(d.lastLine) + "行目");
    const std::string win = winnerText(d);
    w.key("winner");
    if (win.empty()) {
        w.null();
    } else {
        w.beginObject().key("role").value(roleKey(roleOfParty(d.winner()))).key("label").value(win).endObject();
    }
    w.key("partsAt");
    if (d.partsAt) {
        writeNote(w, *d.partsAt);
    } else {
        w.null();
    }
    writeStart(w, d);
}

}  // namespace

std::string duelJson(const JudgedDuel& d, bool index) {
    JsonWriter w;
    w.beginObject();
    writeHead(w, d);
    if (index) {
        w.endObject();
        return w.str();
    }
    w.key("rolesFrom").value(d.rolesFrom);
    w.key("about").value(std::to_string(d.firstLine) + "行目〜" + std::to_string(d.lastLine) + "行目" +
                         (d.rolesFrom.empty() ? std::string() : "（役割：" + d.rolesFrom + "）"));
    // The findings and the choices in the order of their lines, as read.
    std::vector<std::pair<const ChatNote*, bool>> all;
    for (const ChatNote& n : d.findings) all.emplace_back(&n, true);
    for (const ChatNote& n : d.notes.kept) all.emplace_back(&n, false);
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first->line < b.first->line; });
    w.key("lines").beginArray();
    for (const auto& [n, finding] : all) {
        w.beginObject().key("line").value(n->line).key("finding").value(finding);
        w.key("text").value(where(*n) + "：" + (finding ? "【矛盾】" : "") + n->note);
        if (!n->detail.empty()) w.key("detail").value("（" + n->detail + "）");
        w.endObject();
    }
    if (d.notes.leftOut) w.beginObject().key("line").value(0).key("finding").value(false)
        .key("text").value("ほかに " + std::to_string(d.notes.leftOut) + " 件の注記は省きました").endObject();
    w.endArray();
    w.key("players").beginArray();
    for (int k = 0; k < 2; ++k) {
        const ChatParty& p = d.parties[static_cast<std::size_t>(k)];
        const ProgramEnd& e = d.ends[static_cast<std::size_t>(k)];
        w.beginObject();
        w.key("role").value(roleKey(roleOfParty(k)));
        w.key("roleLabel").value(roleWord(roleOfParty(k)));
        w.key("name").value(p.name);
        w.key("warrior");
        if (p.hasWarrior) {
            w.beginObject().key("text").value(WarriorNumber(p.warrior.cards, p.warrior.icons)).key("line").value(p.warriorLine).endObject();
        } else {
            w.null();
        }
        w.key("verificationId");
        writePosted(w, p.id);
        w.key("setId");
        writePosted(w, p.setId);
        w.key("shownVerificationId");
        if (e.started) {
            w.value(e.verificationId);
        } else {
            w.null();
        }
        w.key("shownSetId");
        if (e.over) {
            w.value(e.setId);
        } else {
            w.null();
        }
        w.key("result").value(e.result);
        w.key("resultLabel").value(resultWord(e.result));
        // The row of the page's table, as read.
        const auto posted = [](const PostedValue& v) {
            return v.posted ? v.number + "（" + std::to_string(v.line) + "行目）" : std::string("なし");
        };
        const auto cell = [&](bool shown, std::int32_t value, const PostedValue& v) {
            w.beginObject();
            w.key("text").value((shown ? std::to_string(value) : std::string("—")) + " ／ " + posted(v));
            w.key("fits");
            if (!shown || !v.posted) {
                w.null();
            } else {
                w.value(v.is(value));
            }
            w.endObject();
        };
        w.key("row").beginObject();
        w.key("name").value(p.name.empty() ? std::string("（名前なし）") : p.name);
        w.key("warrior").value(p.hasWarrior ? WarriorNumber(p.warrior.cards, p.warrior.icons) + "（" +
                                                   std::to_string(p.warriorLine) + "行目）"
                                             : std::string("なし"));
        w.key("verificationId");
        cell(e.started, e.verificationId, p.id);
        w.key("setId");
        cell(e.over, e.setId, p.setId);
        w.endObject();
        w.key("units").beginArray();
        for (std::size_t u = 0; e.started && u < e.units.size(); ++u) {
            w.beginObject();
            writeUnitFields(w, e.units[u]);
            w.endObject();
        }
        w.endArray();
        w.endObject();
    }
    w.endArray();
    w.key("missing").beginArray();
    for (const std::string& m : d.missing) w.value(m);
    w.endArray();
    w.key("findings").beginArray();
    for (const ChatNote& n : d.findings) writeNote(w, n);
    w.endArray();
    writeNotes(w, "notes", d.notes);
    w.key("battleNumbers").beginArray();
    for (const auto& p : d.played)
        w.beginObject().key("turn").value(p.turn).key("role").value(roleKey(roleOfParty(p.party)))
            .key("number").value(p.number).key("line").value(p.line).key("text").value(p.text).endObject();
    w.endArray();
    w.key("steps");
    if (!d.hasSteps) {
        w.null();
    } else {
        w.beginArray();
        for (std::size_t i = 0; i < d.steps.size(); ++i) {
            const ChatStep& s = d.steps[i];
            w.beginObject();
            w.key("line").value(s.line);
            w.key("text").value(s.text);
            w.key("role");
            if (s.party < 0) {
                w.null();
            } else {
                w.value(roleKey(roleOfParty(s.party)));
            }
            w.key("turn").value(s.turn);
            w.key("number").value(s.number);
            w.key("label").value(stepLabel(d, s, i));
            w.key("views").beginArray();
            writeView(w, d, 0, s.views[0]);
            writeView(w, d, 1, s.views[1]);
            w.endArray();
            w.endObject();
        }
        w.endArray();
    }
    w.endObject();
    return w.str();
}

std::string tailJson(const ChatJudge& j) {
    JsonWriter w;
    w.beginObject();
    w.key("verdict").value(j.verdict());
    w.key("exitStatus").value(j.exitStatus());
    w.key("verdictLabel").value(verdictWord(j.verdict()));
    w.key("headline").value(headline(j));
    const JudgedDuel* one = j.single();
    w.key("winner").value(one ? winnerText(*one) : std::string());
    w.key("log").beginObject();
    const ChatLogInfo& info = j.info();
    w.key("encoding").value(info.encoding);
    w.key("lines").value(info.lines);
    w.key("posts").value(j.posts());
    w.key("named").value(info.named);
    w.key("form").value(chatFormKey(info.form));
    w.key("formLabel").value(formText(info));
    w.key("otherEncodingLines").value(info.otherEncodingLines);
    w.key("unreadableLines").value(info.unreadableLines);
    w.key("replacedBytes").value(info.replacedBytes);
    w.key("duels").value(j.duelCount());
    w.key("summary").value(info.encoding + "、" + formText(info) + "、" + std::to_string(info.lines) + "行、デュエル" +
                           std::to_string(j.duelCount()) + "戦" +
                           (info.unreadableLines ? "、読めない行 " + std::to_string(info.unreadableLines) : std::string()));
    w.endObject();
    writeNotes(w, "notes", j.notes());
    w.endObject();
    // The caller puts these fields after the duels: the object without its
    // opening brace.
    return w.str().substr(1);
}

std::string refusedReport(ChatReport report, const std::string& reason) {
    if (report == ChatReport::Text) return "読めません: " + reason + "\n\n総合判定: unreadable\n";
    JsonWriter w;
    w.beginObject().key("verdict").value("unreadable").key("exitStatus").value(2);
    w.key("verdictLabel").value(verdictWord("unreadable")).key("headline").value(reason);
    w.key("error").beginObject().key("line").value(0).key("reason").value(reason).endObject();
    w.key("duels").beginArray().endArray();
    w.endObject();
    return w.str() + "\n";
}

int judgeChatLog(const Catalogue& cat, std::string_view bytes, const ChatJudgeOptions& options, ChatReport report,
                 const ReportWriter& write, const ChatJudge::Progress& progress) {
    if (bytes.size() > kMaxChatLogBytes) {
        write(refusedReport(report, tooLargeReason(bytes.size())));
        return 2;
    }
    ChatLogReader reader;
    std::string error;
    if (!reader.open(bytes, &error)) {
        write(refusedReport(report, error));
        return 2;
    }
    ChatJudge judge(cat, options);
    if (progress) judge.onProgress(progress);
    const bool text = report == ChatReport::Text;
    if (text) {
        write(headText(reader.info()));
    } else {
        write("{\"duels\":[");
    }
    bool first = true;
    judge.judge(reader, [&](JudgedDuel&& d) {
        if (text) {
            write(duelText(d));
        } else {
            write(first ? "\n" : ",\n");
            write(duelJson(d, report == ChatReport::Index));
        }
        first = false;
    });
    if (text) {
        write(tailText(judge));
    } else {
        write("\n],");
        write(tailJson(judge));
        write("\n");
    }
    return judge.exitStatus();
}

}  // namespace kolmar::replay
