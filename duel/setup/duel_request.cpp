#include "duel/setup/duel_request.h"

#include "data/expected_catalogue.h"
#include "duel/battle/duel.h"

namespace kolmar {

std::string duelRequestRefusal(const tmy& my, const Catalogue& cat) {
    for (std::int32_t card : my.deck) {
        if (card == -1) return "デッキが10枚に足りていません";
    }
    if (!ChecksumMatches(my)) return "データが破壊されています";
    if (cat.total() != kExpectedCatalogueTotal) return "データが破壊されています";
    return std::string();
}

RequestScreenTexts requestScreenTexts(int role) {
    if (role == kAcceptorRole) {
        return {"デュエルを受ける", "君の目に僕映る限り。",
                "上記の言葉は、相手から【ゆこう、果ての先へ！】という言葉を申しこまれた時に、デュエルを受諾する際に詠唱して下さい。"};
    }
    return {"デュエルを申しこむ", "ゆこう、果ての先へ！",
            "２、相手から【君の目に僕映る限り。】という言葉が返って来ればスタートを、返ってこなければキャンセルを押してください"};
}

void prepareDuelRequest(Duel& d, int role) {
    d.my.role = role;
    d.st.role = role;
    d.st.mode = 0;
    d.st.opponentIcons = {-1, -1};
}

}  // namespace kolmar
