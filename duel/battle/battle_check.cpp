#include "duel/battle/battle_check.h"

#include "duel/battle/battlefield.h"
#include "duel/battle/roles.h"

#include <array>

namespace kolmar {
namespace {

// FNV-1a over the bytes, finished with a murmur mix so that the low decimal
// digits depend on every byte.
struct Digest {
    std::uint32_t h = 2166136261u;
    void byte(std::uint8_t b) {
        h ^= b;
        h *= 16777619u;
    }
    void number(std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i) byte(static_cast<std::uint8_t>(u >> (8 * i)));
    }
    void text(const std::string& s) {
        number(static_cast<std::int32_t>(s.size()));
        for (char c : s) byte(static_cast<std::uint8_t>(c));
    }
    std::uint32_t done() const {
        std::uint32_t x = h;
        x ^= x >> 16;
        x *= 0x85EBCA6Bu;
        x ^= x >> 13;
        x *= 0xC2B2AE35u;
        x ^= x >> 16;
        return x;
    }
};

// Digit weights: |weight x change| stays below the modulus for any change of
// one digit (at most 9) and for a swap of neighbours, so neither can leave
// the sum unchanged.
constexpr std::array<int, 5> kDigitWeights{1, 3, 7, 9, 11};

}  // namespace

std::uint32_t duelDigest(const Battlefield& f) {
    Digest d;
    const Side first = requesterSide(f);
    for (Side side : {first, otherSide(first)}) {
        for (int k : unitsOf(side)) {
            const tchar& u = f.unit(k);
            d.text(u.name);
            d.number(u.badStatus);
            d.number(u.goodStatus);
            d.number(u.element);
            d.number(u.card);
            d.number(u.hp);
            d.number(u.mp);
        }
        d.number(f.icon(side, 0));
        d.number(f.icon(side, 1));
    }
    d.number(f.st.turn);
    d.number(f.st.mode);
    return d.done();
}

int battleCheck(const CheckBase& base) {
    int sum = static_cast<int>(base.digest % kCheckModulus);
    if (base.played) {
        const BattleNumber& n = *base.played;
        const std::array<int, 5> digits{n.attacker, n.target, n.skillHigh, n.randomDigit, n.skillLow};
        // Weighted with a marker, so that "no battle yet" differs from any number.
        sum += 1;
        for (std::size_t i = 0; i < digits.size(); ++i) sum += kDigitWeights[i] * digits[i];
    }
    return sum % kCheckModulus;
}

BattleNumber numberInPlay(const Battlefield& f) {
    const DuelState& st = f.st;
    if (f.actingSide() == Side::Own) return senderNumber(st);
    return {st.attacker - 3, st.target + 3, st.skillHigh, st.randomDigit, st.skillLow};
}

CheckBase checkBaseOfBattle(const Battlefield& f) {
    return {duelDigest(f), numberInPlay(f), f.st.turn, f.actingSide() == Side::Opponent};
}

CheckBase checkBaseAtStart(const Battlefield& f) { return {duelDigest(f), std::nullopt, 0, false}; }

std::string checkDigits(int check) {
    std::string s = std::to_string(check % kCheckModulus);
    while (s.size() < 3) s.insert(s.begin(), '0');
    return s;
}

std::string displayedBattleNumber(int turn, const BattleNumber& n, int check) {
    return displayedBattleNumber(turn, n) + "／照合：" + checkDigits(check);
}

std::string goBackRequest(int turn) { return "照合ちがい：ターン" + std::to_string(turn) + " からやり直してください"; }

}  // namespace kolmar
