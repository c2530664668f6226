// The judge's report as text: the log, each duel with both windows' messages
// step by step, the choices, the findings and the verdicts. Each duel is
// written as it ends.
#include "duel/battle/roles.h"
#include "duel/setup/party_draw.h"
#include "replay/chat_judge.h"

#include <sstream>

namespace kolmar::replay {
namespace {

void noteLine(std::ostringstream& o, const ChatNote& n) {
    o << "  " << n.line << "行目「" << n.text << "」: " << n.note;
    if (!n.detail.empty()) o << " [" << n.detail << "]";
    o << "\n";
}

void notesOf(std::ostringstream& o, const ChatNotes& notes) {
    for (const ChatNote& n : notes.kept) noteLine(o, n);
    if (notes.leftOut) o << "  ほかに " << notes.leftOut << " 件（省きました）\n";
}

std::string posted(const PostedValue& v) {
    return v.posted ? v.number + "（" + std::to_string(v.line) + "行目）" : std::string("なし");
}

}  // namespace

std::string headText(const ChatLogInfo& info) {
    std::ostringstream o;
    o << "ログ: " << info.encoding << "、" << formText(info) << "、" << info.lines << "行、" << (info.named ? "名前つき" : "名前なし")
      << "\n";
    if (info.otherEncodingLines)
        o << "  " << info.otherEncodingLines << " 行は " << (info.encoding == "UTF-8" ? "CP932" : "UTF-8") << " として読みました\n";
    if (info.unreadableLines)
        o << "  読めない行 " << info.unreadableLines << "（文字にならないバイト " << info.replacedBytes
          << " 個を U+FFFD として読みました）\n";
    return o.str();
}

std::string duelText(const JudgedDuel& d) {
    std::ostringstream o;
    o << "\n=== " << duelTitle(d) << "（" << d.firstLine << "行目〜" << d.lastLine << "行目） ===\n";
    for (int k = 0; k < 2; ++k) {
        const ChatParty& p = d.parties[static_cast<std::size_t>(k)];
        o << roleWord(roleOfParty(k)) << ": " << (p.name.empty() ? "（名前なし）" : p.name);
        if (p.hasWarrior) o << "  " << WarriorNumber(p.warrior.cards, p.warrior.icons) << "（" << p.warriorLine << "行目）";
        o << "\n";
    }
    if (!d.rolesFrom.empty()) o << "役割の決め手: " << d.rolesFrom << "\n";
    if (d.ends[0].started) {
        for (int k = 0; k < 2; ++k)
            o << "検証ＩＤ " << partyName(d, k) << ": 画面 " << d.ends[static_cast<std::size_t>(k)].verificationId << "、ログ "
              << posted(d.parties[static_cast<std::size_t>(k)].id) << "\n";
        for (const ChatStep& s : d.steps) {
            if (s.line == 0) {
                o << "\n--- デュエル開始 ---\n";
            } else {
                o << "\n--- ターン" << s.turn << "  " << partyName(d, s.party) << "  " << s.number << "（" << s.line << "行目） ---\n";
            }
            for (int k = 0; k < 2; ++k) {
                const ProgramView& v = s.views[static_cast<std::size_t>(k)];
                o << "[" << partyName(d, k) << "の画面] " << (v.modeLabel.empty() ? "" : v.modeLabel + "  ") << "あなた: "
                  << v.spectator[0] << " / 相手: " << v.spectator[1] << "\n";
                for (const ProgramView::Message& m : v.messages) {
                    std::istringstream parts(m.text);
                    for (std::string piece; std::getline(parts, piece, '\r');) {
                        if (!piece.empty()) o << "    " << piece << "\n";
                    }
                }
            }
        }
        if (!d.hasSteps) o << "（このデュエルの画面は省きました: --steps で数を変えられます）\n";
        o << "\n";
        for (int k = 0; k < 2; ++k) {
            const ProgramEnd& e = d.ends[static_cast<std::size_t>(k)];
            o << "セットID " << partyName(d, k) << ": 画面 "
              << (e.over ? std::to_string(e.setId) : std::string("（終わっていません）")) << "、ログ "
              << posted(d.parties[static_cast<std::size_t>(k)].setId) << "\n";
        }
        const std::string win = winnerText(d);
        if (!win.empty()) o << "勝敗: " << win << "\n";
    }
    if (!d.notes.kept.empty()) o << "\n選んだこと:\n";
    notesOf(o, d.notes);
    if (!d.findings.empty()) o << "\n矛盾:\n";
    for (const ChatNote& n : d.findings) noteLine(o, n);
    o << "\n判定: " << d.verdict << " — " << d.summary << "\n";
    if (d.partsAt) o << "食い違い: " << d.partsAt->line << "行目「" << d.partsAt->text << "」\n";
    return o.str();
}

std::string tailText(const ChatJudge& j) {
    std::ostringstream o;
    if (!j.notes().kept.empty()) o << "\nデュエルの外の行:\n";
    notesOf(o, j.notes());
    if (j.duelCount() == 0) o << "\nデュエルが見つかりません\n";
    o << "\n数字と言葉 " << j.posts() << "、デュエル " << j.duelCount() << "戦\n";
    o << "\n総合判定: " << j.verdict() << " — " << headline(j) << "\n";
    return o.str();
}

}  // namespace kolmar::replay
