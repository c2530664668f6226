#include "duel/setup/verification.h"

#include "data/wrap.h"
#include "duel/battle/duel.h"
#include "duel/battle/game_set.h"
#include "duel/battle/messages.h"
#include "duel/setup/battle_mode.h"
#include "duel/setup/duel_request.h"
#include "duel/setup/duel_start.h"
#include "duel/setup/party_draw.h"

namespace kolmar {
namespace {

// Odd weights whose pairwise differences are not divisible by 32. A change
// of one number by d (|d| < 256) moves the sum by an odd multiple of d, a swap
// by a multiple of d whose factor holds at most 2^4: neither can vanish in the
// 29 bits the sum keeps, so every such slip changes the ID.
constexpr std::uint32_t kWeights[10] = {
    0x9E3779B1u, 0x85EBCA77u, 0xC2B2AE3Du,  // own cards 1..3
    0x27D4EB2Fu, 0x165667C5u,               // own icons 1, 2
    0xD3A2646Bu, 0xFD7046C3u, 0xB55A4F09u,  // other cards 1..3
    0x61C88647u, 0x7FEB352Du,               // other icons 1, 2
};

constexpr bool weightsSeparate() {
    for (int i = 0; i < 10; ++i) {
        if ((kWeights[i] & 1u) == 0) return false;
        for (int j = i + 1; j < 10; ++j)
            if (((kWeights[i] - kWeights[j]) & 31u) == 0) return false;
    }
    return true;
}
static_assert(weightsSeparate());

// The card number in the low byte, its catalogue numbers above it: equal
// cards give equal values, different card numbers below 256 never do.
std::uint32_t cardValue(std::int32_t card, const Catalogue& cat) {
    const tcard& c = cat.card(card);
    const std::int32_t s = wrapMul(c.hp, wrapAdd(c.mp, kVerifyA));
    return static_cast<std::uint32_t>(card) + 256u * static_cast<std::uint32_t>(s);
}

}  // namespace

std::int32_t VerificationId(int role, const PartyNumbers& self, const PartyNumbers& other,
                            const Catalogue& cat) {
    const auto r = static_cast<std::uint32_t>(role);
    std::uint32_t h = static_cast<std::uint32_t>(kVerifyK) * r;
    for (int p = 0; p < 3; ++p) {
        h += kWeights[p] * cardValue(self.cards[static_cast<std::size_t>(p)], cat);
        h += kWeights[5 + p] * cardValue(other.cards[static_cast<std::size_t>(p)], cat);
    }
    for (int s = 0; s < 2; ++s) {
        h += kWeights[3 + s] * static_cast<std::uint32_t>(self.icons[static_cast<std::size_t>(s)]);
        h += kWeights[8 + s] * static_cast<std::uint32_t>(other.icons[static_cast<std::size_t>(s)]);
    }
    // The role sits in the low three bits: a requester's ID never equals an
    // acceptor's.
    return static_cast<std::int32_t>(r + 8u * h);
}

PartyNumbers ownParty(const Duel& d) {
    return {{d.unit(1).card, d.unit(2).card, d.unit(3).card}, {d.ownIcon(0), d.ownIcon(1)}};
}

PartyNumbers opponentParty(const Duel& d) {
    return {{d.unit(4).card, d.unit(5).card, d.unit(6).card},
            {d.opponentIcon(0), d.opponentIcon(1)}};
}

std::string VerificationIdText(std::int32_t id) { return "検証ＩＤ：" + std::to_string(id); }

bool verificationIdAccepted(const std::string& typed, std::int32_t expected) {
    const std::string number = std::to_string(expected);
    return typed == number || typed == VerificationIdText(expected);
}

void enterOpponentNumbers(Duel& d) {
    DuelView& v = d.view;
    d.sound.PlayWaveCh0("2.wav");
    v.setVisible(Control::kensyou_l, true);
    v.setVisible(Control::kensyou_lll, true);
    v.setVisible(Control::kensyou_ll, true);
    v.setVisible(Control::number_box, false);
    d.buildUnit(4, v.value(Control::num1));
    d.buildUnit(5, v.value(Control::num2));
    d.buildUnit(6, v.value(Control::num3));
    d.st.opponentIcons = {v.value(Control::num4), v.value(Control::num5)};
    d.sound.PlayWaveCh0("1.wav");
    v.setText(Control::hint_l, "【検証ＩＤ】を対戦相手に教えてください。");
    d.pane.showLine("検証ＩＤを対戦相手に教えてあげてください");
    d.pane.addLine("\r※検証ＩＤ欄に表示されている数字をチャット文字入力部にコピー＆ペーストして下さい");
    d.ownId = VerificationId(d.st.role, ownParty(d), opponentParty(d), d.cat);
    d.expectedId = VerificationId(otherRole(d.st.role), opponentParty(d), ownParty(d), d.cat);
    v.setText(Control::kensyou_l, VerificationIdText(d.ownId));
    v.setFocus(Control::kensyou_l);
    d.pane.waitClick();
    if (d.pane.closed()) return;
    v.setText(Control::hint_l,
              "【検証ＩＤ】を対戦相手に教えてください。それから、相手の【検証ＩＤ】を教えてもらい【相手ＩＤ】欄に入力して下さい。準備が整ったら、ＯＫを押してください");
    d.pane.addLine("\r※対戦相手から、相手の検証ＩＤを教えてもらい、相手ＩＤの欄に【数字部分】のみをコピー＆ペースしてください");
    v.setVisible(Control::input_b, true);
    v.setText(Control::kensyou_l2, "");
    v.setVisible(Control::aite_l, true);
    v.setVisible(Control::kensyou_lll2, true);
    v.setVisible(Control::kensyou_l2, true);
    v.setFocus(Control::kensyou_l2);
}

void input_bClick(Duel& d) {
    if (d.st.phase == phase::kGameSet) {
        gameSetInputClick(d);
        return;
    }
    DuelView& v = d.view;
    const std::optional<std::string> typed = confirmedTypedId(d);
    if (!typed) return;
    if (!verificationIdAccepted(*typed, d.expectedId)) {
        refuseTypedId(d, "ＩＤが間違っているか、正しく入力されていない可能性があります。もう一度、対戦相手の戦士ナンバーを確認して下さい");
        for (Control c : {Control::aite_l, Control::kensyou_lll2, Control::kensyou_l2, Control::input_b})
            v.setVisible(c, false);
        v.setVisible(Control::number_box, true);
        return;
    }
    v.setVisible(Control::num_l2, false);
    v.setVisible(Control::num_l22, false);
    v.setVisible(Control::INPUT_box, false);
    announceIdCleared(d);
    ShowOpponentPictures(d);
    d.pane.waitClick();
    if (d.pane.closed()) return;
    v.setVisible(Control::enemy_box, true);
    d.sound.PlayWaveCh1("card.wav");
    showAndWait(d.pane, "それではデュエルスタートです！！！！！");
    if (d.pane.closed()) return;
    d.host.saveData();
    DrawBattleMode(d);
    if (d.pane.closed()) return;
    StartDuel(d);
}

}  // namespace kolmar
