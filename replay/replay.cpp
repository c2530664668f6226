#include "replay/replay.h"

#include "data/json.h"
#include "duel/battle/action.h"
#include "duel/battle/battle_check.h"
#include "duel/battle/battle_number.h"
#include "duel/battle/battle_phase.h"
#include "duel/battle/game_end.h"
#include "duel/battle/game_set.h"
#include "duel/battle/go_back.h"
#include "duel/battle/skill_table.h"
#include "duel/setup/battle_mode.h"
#include "duel/setup/duel_request.h"
#include "duel/setup/party_draw.h"
#include "duel/setup/verification.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace kolmar::replay {
namespace {

using Entry = RecordingMessagePane::Entry;

const SkillButton* buttonForSkill(int skill) {
    for (const SkillButton& b : skillButtons()) {
        if (b.skill == skill) return &b;
    }
    return nullptr;
}

// Whether the acting unit's window can have shown this button: it shows the
// offer again under every draw its random part can make (0..24, the size of
// the pool) and looks whether the button was among them.
bool couldOffer(Program& p, Control button) {
    for (int draw = 0; draw < kRandomButtonCount; ++draw) {
        for (int k = 0; k < 3; ++k) p.random.force(draw);
        showSkillButtons(p.duel);
        p.random.clearForced();
        if (p.view.isVisible(button)) return true;
    }
    return false;
}

// Position of unit k among the living units of its side (the pass draws it).
int livingIndex(const Duel& d, int k) {
    int index = 0;
    for (int u : unitsOf(sideOf(k))) {
        if (u == k) return index;
        if (d.isAlive(u)) ++index;
    }
    return 0;
}

// Why the duel window refuses a received number, in the order it checks.
std::string receivedRefusal(const Duel& d, const ReplayBattleLine& b) {
    if (b.turn && *b.turn != d.st.turn)
        return "ターン" + std::to_string(*b.turn) + "の数字ですが、デュエルはターン" + std::to_string(d.st.turn) + "です";
    const std::string& n = b.number;
    if (n.size() != 5 || n[0] < '1' || n[0] > '9' || !std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return "バトルナンバーは 10000 から 99999 までの五けたです";
    const int target = (n[1] - '0') - 3;
    const int attacker = (n[0] - '0') + 3;
    if (target < 1 || target > 3) return "二けため（ターゲット）は 4 から 6 です";
    if (!d.isAlive(target)) return "ターゲットのあなたの" + std::to_string(target) + "体目は死んでいます";
    if (attacker < 4 || attacker > 6) return "一けため（攻撃するキャラ）は 1 から 3 です";
    if (!d.isAlive(attacker)) return "攻撃する相手の" + std::to_string(attacker - 3) + "体目は死んでいます";
    if (n[4] > '5') return "五けためは 0 から 5 です";
    return "デュエルの画面が受け付けません";
}

const char* phaseName(int ph) {
    switch (ph) {
        case phase::kSetup: return "準備";
        case phase::kChooseActor: return "自分の手番";
        case phase::kChooseTarget: return "自分の手番、キャラを選んだ所";
        case phase::kChooseSkill: return "自分の手番、ターゲットを選んだ所";
        case phase::kOpponentTurn: return "相手の手番";
        case phase::kGameSet: return "ゲームセット";
        default: return "?";
    }
}

std::string unitLine(const tchar& u) {
    std::ostringstream o;
    o << u.name << "  #" << u.card << " " << elementTag(u.element) << "  HP " << u.hp << "  MP " << u.mp;
    if (u.badStatus) o << "  " << badStatusTag(u.badStatus);
    if (u.goodStatus) o << "  " << goodStatusTag(u.goodStatus);
    return o.str();
}

}  // namespace

void writeUnitFields(JsonWriter& w, const tchar& u) {
    w.key("name").value(u.name);
    w.key("card").value(u.card);
    w.key("element").value(u.element);
    w.key("hp").value(u.hp);
    w.key("mp").value(u.mp);
    w.key("badStatus").value(u.badStatus);
    w.key("goodStatus").value(u.goodStatus);
}

Replay::Replay(const Catalogue& cat, std::uint64_t seed) : p_(std::make_unique<Program>(cat, seed)) {}

bool Replay::refuse(int line, const std::string& why) {
    refusedLine_ = line;
    refusal_ = why;
    p_->random.clearForced();
    return false;
}

bool Replay::over() const { return p_->duel.st.phase == phase::kGameSet; }

int Replay::mode() const { return over() ? p_->duel.finishedMode : p_->duel.st.mode; }

std::string Replay::result() const {
    if (!over()) return "ongoing";
    const Duel& d = p_->duel;
    const bool mutual = sideHpSum(d, Side::Own) <= 0 && sideHpSum(d, Side::Opponent) <= 0;
    const bool won = p_->my.last_won == 1;
    return std::string(mutual ? "mutual-" : "") + (won ? "won" : "lost");
}

bool Replay::begin(int role, const PartyNumbers& own, const PartyNumbers& opponent, int line,
                   std::int32_t money) {
    Program& p = *p_;
    Duel& d = p.duel;
    tmy& my = p.my;
    role_ = role;
    ResetToInitial(my);
    for (int s = 0; s < kDeckSlots; ++s) my.deck[static_cast<std::size_t>(s)] = own.cards[static_cast<std::size_t>(s % 3)];
    my.icon_equip1 = own.icons[0];
    my.icon_equip2 = own.icons[1];
    my.money = money;
    my.checksum = ComputeChecksum(my);

    prepareDuelRequest(d, role);
    // The party draw takes deck slots 0, 1, 2: the posted warrior number.
    for (int slot : {0, 1, 2}) p.random.force(slot);
    BeginDuelSetup(d);
    p.random.clearForced();
    const Control spins[] = {Control::num1, Control::num2, Control::num3, Control::num4, Control::num5};
    const int values[] = {opponent.cards[0], opponent.cards[1], opponent.cards[2], opponent.icons[0], opponent.icons[1]};
    for (int i = 0; i < 5; ++i) p.view.setValue(spins[i], values[i]);
    enterOpponentNumbers(d);
    verificationId_ = d.ownId;
    expectedVerificationId_ = d.expectedId;
    // The replay takes the ID the opponent's program must have shown; whether
    // the posted one is that is the caller's question.
    p.view.setText(Control::kensyou_l2, std::to_string(d.expectedId));
    input_bClick(d);
    if (d.st.phase != phase::kChooseActor && d.st.phase != phase::kOpponentTurn)
        return refuse(line, "デュエルが始まりませんでした");
    return true;
}

bool Replay::play(const ReplayBattleLine& b) {
    Duel& d = p_->duel;
    // The button, or a number of the turn going back enters again.
    if (b.goBack || (b.turn && *b.turn == turnToEnterAgain(d) && (*b.turn < d.st.turn || over()))) {
        if (!canGoBack(d)) return refuse(b.line, "戻れるBATTLE NUMBERはありません");
        goBackClick(d);
        if (b.goBack) return true;
    }
    if (over()) return refuse(b.line, "デュエルは終わっています：ゲームセットの後にバトルナンバーはありません");
    const bool ok = p_->duel.st.phase == phase::kOpponentTurn ? opponentNumber(b) : ownNumber(b);
    if (ok) ++replayed_;
    return ok;
}

std::optional<std::string> Replay::receivingRefusal(const ReplayBattleLine& b) {
    Duel& d = p_->duel;
    if (d.st.phase != phase::kOpponentTurn) return std::string("相手の手番ではありません");
    const BattleNumberEntry e = parseBattleNumberEntry(b.text);
    if (e.kind != BattleNumberEntry::Number) return std::string("数字ではありません");
    // The check stores the digits it reads; they are put back, so nothing
    // of the duel changes.
    const DuelState before = d.st;
    const bool accepted = (!e.turn || *e.turn == d.st.turn) && checkReceivedNumber(d, e.number);
    d.st = before;
    if (accepted) return std::nullopt;
    return receivedRefusal(d, b);
}

bool Replay::ownTurn() const { return p_->duel.st.phase == phase::kChooseActor; }

int Replay::turn() const { return p_->duel.st.turn; }

bool Replay::run(const ReplayInput& in) {
    if (!begin(in.role, in.own, in.opponent, in.opponentLine, in.money)) return false;
    for (const ReplayBattleLine& b : in.battles) {
        if (!play(b)) return false;
    }
    return true;
}

bool Replay::ownNumber(const ReplayBattleLine& b) {
    Program& p = *p_;
    Duel& d = p.duel;
    if (d.st.phase != phase::kChooseActor) return refuse(b.line, std::string("デュエルは「") + phaseName(d.st.phase) + "」の所です");
    if (b.turn && *b.turn != d.st.turn)
        return refuse(b.line, "ターン" + std::to_string(*b.turn) + "の数字ですが、デュエルはターン" + std::to_string(d.st.turn) + "です");
    const std::string& n = b.number;
    if (n.size() != 5 || !std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return refuse(b.line, "バトルナンバーは五けたの数字です");
    const int a = n[0] - '0', t = n[1] - '0', high = n[2] - '0', digit = n[3] - '0', low = n[4] - '0';
    if (a < 1 || a > 3) return refuse(b.line, "自分の手番の一けため（攻撃するキャラ）は 1 から 3 です");
    if (t < 4 || t > 6) return refuse(b.line, "自分の手番の二けため（ターゲット）は 4 から 6 です");
    if (low > 5) return refuse(b.line, "五けためは 0 から 5 です");
    const int skill = 10 * high + low;
    if (skill == kPassSkill) {
        if (!d.isAlive(a) || !d.isAlive(t)) return refuse(b.line, "パスの数字は生きている二体のキャラです");
        // The pass draws both units among the living ones, then the digit.
        p.random.force(livingIndex(d, a));
        p.random.force(livingIndex(d, t));
        p.random.force(digit);
        passTurn(d);
    } else {
        chooseActingUnit(d, a);
        if (d.st.phase != phase::kChooseTarget) {
            const std::string said = p.pane.caption();
            return refuse(b.line, "あなたの" + std::to_string(a) + "体目は攻撃できません" +
                                      (d.isAlive(a) ? (said.empty() ? "" : "：" + said) : "：死んでいます"));
        }
        chooseTarget(d, t);
        if (d.st.phase != phase::kChooseSkill)
            return refuse(b.line, "ターゲットの相手の" + std::to_string(t - 3) + "体目は死んでいます");
        const SkillButton* button = buttonForSkill(skill);
        if (!button) return refuse(b.line, "技の番号 " + std::to_string(skill) + " のボタンはありません");
        if (!couldOffer(p, button->button))
            return refuse(b.line, "「" + d.unit(a).name + "」に「" + std::string(button->caption) + "」のボタンは出ません");
        // The offer's random part was drawn by the sender's own source; the
        // replay shows the button that was pressed.
        p.view.setVisible(button->button, true);
        p.random.force(digit);
        skillButtonClick(d, button->button);
    }
    p.random.clearForced();
    if (!p.view.isVisible(Control::ba_b) || senderNumber(d.st).digits() != n)
        return refuse(b.line, "デュエルの画面はこの数字を出しません");
    // A check other than this side's: its window had already parted from
    // the duel the numbers make.
    if (b.check && *b.check != battleCheck(d.checkBase))
        return refuse(b.line, std::string(kCheckMismatchText) + "（この数字の照合：" + checkDigits(*b.check) +
                                  "／この側のプログラムの照合：" + checkDigits(battleCheck(d.checkBase)) +
                                  "）：この側のプログラムが、ターン" + std::to_string(d.checkBase.turn) +
                                  "のBATTLE NUMBERを正しく受け取れなかった");
    ba_bClick(d);
    return true;
}

bool Replay::opponentNumber(const ReplayBattleLine& b) {
    Program& p = *p_;
    Duel& d = p.duel;
    p.view.setText(Control::battle_num_l, b.text);
    const int turn = d.st.turn;
    const std::size_t notices = p.view.notices.size();
    // Through the button, so the duel keeps its way one battle back.
    ba_bClick(d);
    if (d.st.phase != phase::kOpponentTurn || d.st.turn != turn) return true;
    if (p.view.notices.size() > notices && p.view.notices.back().starts_with(kCheckMismatchText)) {
        std::string why = p.view.notices.back();
        std::replace(why.begin(), why.end(), '\n', ' ');
        return refuse(b.line, why);
    }
    return refuse(b.line, std::string(kRefusedNumberText) + "（" + receivedRefusal(d, b) + "）");
}

std::string Replay::json() const {
    const Program& p = *p_;
    const Duel& d = p.duel;
    JsonWriter w;
    w.beginObject();
    w.key("verdict").value(refusal_.empty() ? "replayed" : "refused");
    w.key("exitStatus").value(refusal_.empty() ? 0 : 2);
    w.key("role").value(role_);
    w.key("mode").value(mode());
    w.key("turn").value(d.st.turn);
    w.key("phase").value(d.st.phase);
    w.key("result").value(result());
    w.key("units").beginArray();
    for (int k : kAllUnits) {
        w.beginObject();
        writeUnitFields(w, d.unit(k));
        w.endObject();
    }
    w.endArray();
    w.key("icons").beginObject();
    w.key("own").beginArray().value(p.my.icon_equip1).value(p.my.icon_equip2).endArray();
    w.key("opponent").beginArray().value(d.st.opponentIcons[0]).value(d.st.opponentIcons[1]).endArray();
    w.endObject();
    w.key("verificationId").value(verificationId_);
    w.key("expectedVerificationId").value(expectedVerificationId_);
    if (over()) {
        w.key("setId").value(ownSetId(d));
        w.key("expectedSetId").value(d.expectedId);
    } else {
        w.key("setId").null();
        w.key("expectedSetId").null();
    }
    w.key("battleNumbers").value(replayed_);
    w.key("messages").beginArray();
    for (const Entry& e : p.pane.log) {
        if (e.kind == Entry::Wait) continue;
        w.beginObject();
        w.key("kind").value(e.kind == Entry::Show ? "show" : "add");
        w.key("text").value(e.text);
        w.endObject();
    }
    w.endArray();
    w.key("sounds").beginArray();
    for (const auto& [channel, file] : p.sound.calls) {
        w.beginArray();
        if (channel == RecordingSoundService::kMusicChannel) {
            w.value("music");
        } else {
            w.value(channel);
        }
        w.value(file).endArray();
    }
    w.endArray();
    if (refusedLine_ || !refusal_.empty()) {
        w.key("error").beginObject();
        w.key("line").value(refusedLine_);
        w.key("reason").value(refusal_);
        w.endObject();
    }
    w.endObject();
    return w.str() + "\n";
}

std::string Replay::text() const {
    const Program& p = *p_;
    const Duel& d = p.duel;
    std::ostringstream o;
    for (const Entry& e : p.pane.log) {
        if (e.kind == Entry::Wait || e.text.empty()) continue;
        std::istringstream parts(e.text);
        o << (e.kind == Entry::Show ? "\n" : "");
        for (std::string piece; std::getline(parts, piece, '\r');) {
            if (!piece.empty()) o << "  " << piece << "\n";
        }
    }
    o << "\n--- where the duel stands ---\n";
    o << "side:     " << (role_ == kRequesterRole ? "requested the duel (role 3)" : "accepted the duel (role 4)") << "\n";
    const char* label = battleModeLabel(mode());
    o << "mode:     " << mode() << (label && *label ? std::string(" ") + label : std::string(" (none)")) << "\n";
    o << "turn:     " << d.st.turn << ", " << phaseName(d.st.phase) << "\n";
    o << "result:   " << result() << "\n";
    for (int k : kAllUnits)
        o << (isOwnUnit(k) ? "own " : "opp ") << k << ":    " << unitLine(d.unit(k)) << "\n";
    o << "icons:    own " << p.my.icon_equip1 << " " << p.my.icon_equip2 << ", opponent " << d.st.opponentIcons[0]
      << " " << d.st.opponentIcons[1] << "\n";
    o << "ID:       " << VerificationIdText(verificationId_) << " (the opponent's must be " << expectedVerificationId_
      << ")\n";
    if (over())
        o << "set ID:   セットID：" << ownSetId(d) << " (the opponent's must be " << d.expectedId << ")\n";
    if (!refusal_.empty()) o << "refused:  line " << refusedLine_ << ": " << refusal_ << "\n";
    return o.str();
}

}  // namespace kolmar::replay
