#include "duel/battle/battle_number.h"

#include "data/text_fold.h"
#include "duel/battle/battle_check.h"
#include "duel/battle/duel.h"

#include <cstdint>

namespace kolmar {

std::string BattleNumber::digits() const {
    return std::to_string(attacker) + std::to_string(target) + std::to_string(skillHigh) +
           std::to_string(randomDigit) + std::to_string(skillLow);
}

BattleNumber senderNumber(const DuelState& st) {
    return {st.attacker, st.target, st.skillHigh, st.randomDigit, st.skillLow};
}

std::string displayedBattleNumber(int turn, const BattleNumber& n) {
    return "ターン" + std::to_string(turn) + "／ＢＮ：" + n.digits();
}

void storeReceived(DuelState& st, const BattleNumber& n) {
    st.attacker = n.attacker + 3;
    st.target = n.target - 3;
    st.skillHigh = n.skillHigh;
    st.skillLow = n.skillLow;
    st.randomDigit = n.randomDigit;
}

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
bool endsWith(std::string_view s, std::string_view p) {
    return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}


bool skipLiteral(std::string_view& s, std::string_view lit, bool ignoreCase = false) {
    s = trim(s);
    if (s.size() < lit.size()) return false;
    for (std::size_t i = 0; i < lit.size(); ++i) {
        char a = s[i], b = lit[i];
        if (ignoreCase && a >= 'a' && a <= 'z') a = static_cast<char>(a - 'a' + 'A');
        if (a != b) return false;
    }
    s.remove_prefix(lit.size());
    return true;
}

bool isInteger(std::string_view s) {
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) s.remove_prefix(1);
    if (s.empty()) return false;
    for (char c : s) {
        if (!isDigit(c)) return false;
    }
    return true;
}

}  // namespace

BattleNumberEntry parseBattleNumberEntry(std::string_view text) {
    BattleNumberEntry e;
    std::string narrowed = narrowFullWidth(text);
    std::string_view s = trim(narrowed);
    if (startsWith(s, "【") && endsWith(s, "】")) {
        s.remove_prefix(std::string_view("【").size());
        s.remove_suffix(std::string_view("】").size());
        s = trim(s);
    }
    if (s.empty()) return e;
    e.kind = BattleNumberEntry::NotANumber;
    std::optional<int> writtenTurn;
    if (skipLiteral(s, "ターン")) {
        s = trim(s);
        std::size_t n = 0;
        while (n < s.size() && isDigit(s[n])) ++n;
        if (n == 0 || n > 6) return e;
        int turn = 0;
        for (std::size_t i = 0; i < n; ++i) turn = turn * 10 + (s[i] - '0');
        s.remove_prefix(n);
        if (!skipLiteral(s, "/") || !skipLiteral(s, "BN", true) || !skipLiteral(s, ":")) return e;
        writtenTurn = turn;
        s = trim(s);
    }
    std::optional<int> writtenCheck;
    if (const std::size_t at = s.find("/"); at != std::string_view::npos) {
        std::string_view tail = s.substr(at);
        s = trim(s.substr(0, at));
        if (!skipLiteral(tail, "/") || !skipLiteral(tail, "照合") || !skipLiteral(tail, ":")) return e;
        tail = trim(tail);
        if (tail.empty() || tail.size() > 3) return e;
        int check = 0;
        for (char c : tail) {
            if (!isDigit(c)) return e;
            check = check * 10 + (c - '0');
        }
        writtenCheck = check;
    }
    if (!isInteger(s)) return e;
    e.kind = BattleNumberEntry::Number;
    e.turn = writtenTurn;
    e.check = writtenCheck;
    e.number = std::string(s);
    return e;
}

bool checkReceivedNumber(Duel& d, std::string_view number) {
    // The integer value must lie in 10000..99999.
    std::string_view digits = number;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    if (negative || digits.size() != 5 || digits.front() == '0') return false;

    // Then the characters 1 to 5 of the text as it was typed.
    if (number.size() < 5) return false;
    int c[5];
    for (int i = 0; i < 5; ++i) {
        char ch = number[static_cast<std::size_t>(i)];
        if (!isDigit(ch)) return false;
        c[i] = ch - '0';
    }
    BattleNumber n{c[0], c[1], c[2], c[3], c[4]};
    storeReceived(d.st, n);

    const DuelState& st = d.st;
    if (st.target < 1 || st.target > 3 || !d.isAlive(st.target)) return false;
    if (st.attacker < 4 || st.attacker > 6 || !d.isAlive(st.attacker)) return false;
    if (st.skillHigh < 0 || st.skillHigh > 9) return false;
    if (st.skillLow < 0 || st.skillLow > 5) return false;
    if (st.randomDigit < 0 || st.randomDigit > 9) return false;
    return true;
}

namespace {

void refuse(Duel& d) {
    d.sound.PlayWaveCh0("no.wav");
    d.pane.showLine(kRefusedNumberText);
}

// A pasted text is shown back in the notice; keep the box small.
std::string shortened(const std::string& text) {
    constexpr std::size_t kMax = 40;
    if (text.size() <= kMax) return text;
    std::size_t cut = kMax;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut) + "…";
}

// The two programs differed before the battle this number starts: the
// number is not played, and the player is told who goes back.
void refuseCheck(Duel& d, int theirs) {
    d.sound.PlayWaveCh0("no.wav");
    const CheckBase& base = d.checkBase;
    const std::string checks = "（相手の照合：" + checkDigits(theirs) + "／こちらの照合：" +
                               checkDigits(battleCheck(base)) + "）";
    if (!base.played) {
        d.pane.showLine(kCheckMismatchText);
        d.pane.addLine("デュエルの始めから食いちがっています。");
        d.view.notice(std::string(kCheckMismatchText) + checks + "\n" +
                      "二つのプログラムは、デュエルの始めから食いちがっています（データファイルの版がちがう可能性があります）。"
                      "戻れるBATTLE NUMBERはありません。");
        return;
    }
    const std::string turn = "ターン" + std::to_string(base.turn);
    if (base.received) {
        // This program took the last number: it goes back itself.
        d.pane.showLine(kCheckMismatchText);
        d.pane.addLine("「ひとつ前に戻る」を押して、" + turn + "のBATTLE NUMBERを入力し直して下さい");
        d.view.notice(std::string(kCheckMismatchText) + checks + "\n" + "このBATTLE NUMBERより前から、二つのプログラムのデュエルが食いちがっています。" +
                      "こちらのプログラムが、" + turn + "のBATTLE NUMBERを正しく受け取れなかったためです。\n" +
                      "「ひとつ前に戻る」を押して、" + turn + "のBATTLE NUMBERを入力し直して下さい。");
        return;
    }
    const std::string request = goBackRequest(base.turn);
    // This program took everything right: its partner goes back, not it.
    d.view.setVisible(Control::back_b, false);
    d.pane.showLine(kCheckMismatchText);
    d.pane.addLine("次の一行を相手に送ってください");
    d.pane.addLine(request);
    d.view.noticeToPost(std::string(kCheckMismatchText) + checks + "\n" + "このBATTLE NUMBERより前から、二つのプログラムのデュエルが食いちがっています。" +
                            "相手のプログラムが、" + turn + "のBATTLE NUMBERを正しく受け取れなかったためです。\n" +
                            "このBATTLE NUMBERは使わずに、次の一行を相手に送ってください。相手が「ひとつ前に戻る」を押して入力し直し、" +
                            "新しいBATTLE NUMBERを送ってくれます。",
                        request);
}

}  // namespace

bool readBattleNumber(Duel& d) {
    const std::string text = d.view.text(Control::battle_num_l);
    BattleNumberEntry e = parseBattleNumberEntry(text);
    if (e.kind == BattleNumberEntry::Empty) {
        d.sound.PlayWaveCh0("no.wav");
        return false;
    }
    if (d.st.phase != phase::kOpponentTurn) return true;
    if (e.kind == BattleNumberEntry::NotANumber) {
        d.view.notice("「" + shortened(text) + "」は数字として読めません。\n"
                      "BATTLENUMBERの５ケタの数字を入力して下さい。");
        return false;
    }
    // A pasted text names its turn; one from another turn is a stale number.
    if (e.turn && *e.turn != d.st.turn) {
        refuse(d);
        return false;
    }
    // A check that differs says more than the number's own checks: a number
    // made from another duel may well name a unit that is dead here.
    if (e.check && d.checksOn && *e.check != battleCheck(d.checkBase)) {
        refuseCheck(d, *e.check);
        return false;
    }
    if (!checkReceivedNumber(d, e.number)) {
        refuse(d);
        return false;
    }
    return true;
}

}  // namespace kolmar
