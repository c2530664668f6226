// The check that travels with every battle number: a one-digit slip or two
// swapped digits in the number it covers always change it, two mirrored
// programs compute the same value, and the receiver refuses a number whose
// check differs from its own, saying which turn to go back to.
#include "duel/battle/battle_check.h"
#include "duel/battle/battle_number.h"
#include "duel_fixture.h"

#include <array>
#include <vector>

namespace kolmar::test {
namespace {

// Every number a window can send, as digits in the sender's numbering.
std::vector<BattleNumber> everyNumber() {
    std::vector<BattleNumber> out;
    for (int a = 1; a <= 3; ++a)
        for (int t = 4; t <= 6; ++t)
            for (int h = 0; h <= 9; ++h)
                for (int r = 0; r <= 9; ++r)
                    for (int l = 0; l <= 5; ++l) out.push_back({a, t, h, r, l});
    return out;
}

std::array<int, 5> digitsOf(const BattleNumber& n) {
    return {n.attacker, n.target, n.skillHigh, n.randomDigit, n.skillLow};
}
BattleNumber numberOf(const std::array<int, 5>& d) { return {d[0], d[1], d[2], d[3], d[4]}; }

TEST(BattleCheck, ASlipOfOneDigitOrTwoSwappedDigitsAlwaysChangesIt) {
    for (std::uint32_t digest : {0u, 999u, 123456789u, 0xFFFFFFFFu}) {
        for (const BattleNumber& n : everyNumber()) {
            const int check = battleCheck({digest, n});
            const std::array<int, 5> d = digitsOf(n);
            for (std::size_t i = 0; i < 5; ++i) {
                for (int v = 0; v <= 9; ++v) {
                    if (v == d[i]) continue;
                    std::array<int, 5> slip = d;
                    slip[i] = v;
                    ASSERT_NE(battleCheck({digest, numberOf(slip)}), check) << n.digits() << " digit " << i << " -> " << v;
                }
                if (i + 1 < 5 && d[i] != d[i + 1]) {
                    std::array<int, 5> swapped = d;
                    std::swap(swapped[i], swapped[i + 1]);
                    ASSERT_NE(battleCheck({digest, numberOf(swapped)}), check) << n.digits() << " swap " << i;
                }
            }
        }
        // Before the first battle the check is the duel's own.
        EXPECT_EQ(battleCheck({digest, std::nullopt}), static_cast<int>(digest % 1000));
    }
}

// Two programs of one duel see each other's units and icons mirrored.
struct Mirrored {
    DuelFixture requester, acceptor;
    Mirrored() {
        requester.d.st.role = 3;
        acceptor.d.st.role = 4;
        for (int k = 1; k <= 3; ++k) {
            requester.setUnit(k, "申" + std::to_string(k), 10 + k, k, k % 5, 20 + k);
            requester.setUnit(k + 3, "受" + std::to_string(k), 3 + k, 2 * k, 0, 40 + k);
            acceptor.d.unit(k + 3) = requester.d.unit(k);
            acceptor.d.unit(k) = requester.d.unit(k + 3);
        }
        requester.ownIcons(12, -1);
        requester.opponentIcons(7, 99);
        acceptor.ownIcons(7, 99);
        acceptor.opponentIcons(12, -1);
        for (DuelFixture* f : {&requester, &acceptor}) {
            f->d.st.turn = 4;
            f->d.st.mode = 6;
        }
    }
};

TEST(BattleCheck, MirroredProgramsMakeTheSameDigestAndAnyDifferenceShows) {
    {
        Mirrored m;
        EXPECT_EQ(duelDigest(m.requester.d), duelDigest(m.acceptor.d));
        // The phase and the action's digits are not the duel: they differ.
        m.requester.d.st.phase = phase::kChooseSkill;
        m.acceptor.d.st.phase = phase::kOpponentTurn;
        m.requester.d.st.randomDigit = 4;
        EXPECT_EQ(duelDigest(m.requester.d), duelDigest(m.acceptor.d));
    }
    struct Change {
        const char* what;
        void (*apply)(Duel&);
    };
    const Change changes[] = {
        {"hp", [](Duel& d) { d.unit(5).hp += 1; }},
        {"mp", [](Duel& d) { d.unit(1).mp -= 1; }},
        {"name", [](Duel& d) { d.unit(2).name = kDeadName; }},
        {"bad status", [](Duel& d) { d.unit(6).badStatus = status::kSleep; }},
        {"good status", [](Duel& d) { d.unit(3).goodStatus = status::kShield; }},
        {"element", [](Duel& d) { d.unit(4).element = 3; }},
        {"card", [](Duel& d) { d.unit(1).card = 99; }},
        {"own icon", [](Duel& d) { d.my.icon_equip2 = 5; }},
        {"opponent icon", [](Duel& d) { d.st.opponentIcons[0] = -1; }},
        {"turn", [](Duel& d) { d.st.turn += 1; }},
        {"mode", [](Duel& d) { d.st.mode = 0; }},
        {"units swapped within a side", [](Duel& d) { std::swap(d.unit(1), d.unit(2)); }},
    };
    for (const Change& c : changes) {
        Mirrored m;
        c.apply(m.acceptor.d);
        EXPECT_NE(duelDigest(m.requester.d), duelDigest(m.acceptor.d)) << c.what;
    }
}

TEST(BattleCheck, ShownAfterTheNumberAndReadBackFromAnyPastedForm) {
    EXPECT_EQ(displayedBattleNumber(3, BattleNumber{2, 4, 1, 0, 0}, 27), "ターン3／ＢＮ：24100／照合：027");
    struct Case {
        const char* typed;
        BattleNumberEntry::Kind kind;
        const char* number;
        std::optional<int> turn, check;
    };
    const Case cases[] = {
        {"ターン3／ＢＮ：24100／照合：527", BattleNumberEntry::Number, "24100", 3, 527},
        {"【ターン3／ＢＮ：24100／照合：527】", BattleNumberEntry::Number, "24100", 3, 527},
        {"24100／照合：527", BattleNumberEntry::Number, "24100", std::nullopt, 527},
        {" ２４１００ / 照合 : ０２７ ", BattleNumberEntry::Number, "24100", std::nullopt, 27},
        {"ターン3／ＢＮ：24100", BattleNumberEntry::Number, "24100", 3, std::nullopt},
        {"24100", BattleNumberEntry::Number, "24100", std::nullopt, std::nullopt},
        {"24100／照合：", BattleNumberEntry::NotANumber, "", std::nullopt, std::nullopt},
        {"24100／照合：5270", BattleNumberEntry::NotANumber, "", std::nullopt, std::nullopt},
        {"24100／照合：52a", BattleNumberEntry::NotANumber, "", std::nullopt, std::nullopt},
        {"24100／527", BattleNumberEntry::NotANumber, "", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const BattleNumberEntry e = parseBattleNumberEntry(c.typed);
        EXPECT_EQ(e.kind, c.kind) << c.typed;
        if (c.kind != BattleNumberEntry::Number) continue;
        EXPECT_EQ(e.number, c.number) << c.typed;
        EXPECT_EQ(e.turn, c.turn) << c.typed;
        EXPECT_EQ(e.check, c.check) << c.typed;
    }
}

TEST(ReceivedCheck, ADifferentCheckIsRefusedAndTheRequestNamesTheTurnToEnterAgain) {
    // This program sent turn 2's number; the partner's turn-3 number comes.
    auto receiver = [] {
        auto f = std::make_unique<DuelFixture>();
        f->d.st.turn = 3;
        f->d.st.phase = phase::kOpponentTurn;
        f->d.checkBase = {4242, BattleNumber{1, 5, 1, 3, 0}, 2, false};
        return f;
    };
    const std::string right = checkDigits(battleCheck(receiver()->d.checkBase));
    const std::string wrong = checkDigits((battleCheck(receiver()->d.checkBase) + 1) % 1000);
    struct Case {
        std::string typed;
        bool checksOn;
        bool accepted;
    };
    const Case cases[] = {
        {"ターン3／ＢＮ：24100／照合：" + right, true, true},
        {"24100／照合：" + right, true, true},
        {"24100", true, true},  // typed by hand: no check, taken as ever
        {"ターン3／ＢＮ：24100／照合：" + wrong, true, false},
        {"ターン3／ＢＮ：24100／照合：" + wrong, false, true},
        // A number naming a dead unit with a wrong check: the check speaks.
        {"ターン3／ＢＮ：14100／照合：" + wrong, true, false},
    };
    for (const Case& c : cases) {
        auto f = receiver();
        f->kill(4);
        f->d.checksOn = c.checksOn;
        f->view.setText(Control::battle_num_l, c.typed);
        EXPECT_EQ(readBattleNumber(f->d), c.accepted) << c.typed;
        if (c.accepted) {
            EXPECT_TRUE(f->view.notices.empty()) << c.typed;
            continue;
        }
        EXPECT_TRUE(f->played(0, "no.wav"));
        ASSERT_EQ(f->view.notices.size(), 1u) << c.typed;
        const std::string& notice = f->view.notices.front();
        EXPECT_TRUE(notice.starts_with(kCheckMismatchText)) << notice;
        EXPECT_NE(notice.find("相手のプログラムが、ターン2のBATTLE NUMBERを正しく受け取れなかった"), std::string::npos) << notice;
        EXPECT_TRUE(notice.ends_with(goBackRequest(2))) << notice;
        EXPECT_TRUE(f->said(goBackRequest(2)));
        EXPECT_EQ(f->d.st.phase, phase::kOpponentTurn);
        // Its partner goes back, not this program.
        EXPECT_FALSE(f->view.isVisible(Control::back_b));
    }
    EXPECT_EQ(goBackRequest(2), "照合ちがい：ターン2 からやり直してください");
}

}  // namespace
}  // namespace kolmar::test
