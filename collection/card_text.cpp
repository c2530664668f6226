#include "collection/card_text.h"

namespace kolmar {

std::string CollectionRowText(const Catalogue& cat, const tmy& my, int card) {
    return my.cardCount(card) >= 1 ? cat.card(card).name : std::string(kUnknownRow);
}

std::string DeckRowText(const Catalogue& cat, const tmy& my, int slot) {
    if (slot < 0 || slot >= kDeckSlots) return kEmptySlotRow;
    int card = my.deck[static_cast<std::size_t>(slot)];
    return card == -1 ? std::string(kEmptySlotRow) : cat.card(card).name;
}

std::string CardInfoText(const Catalogue& cat, const tmy& my, int card, bool inDeck) {
    const tcard& c = cat.card(card);
    std::string s = "★" + c.name + " " + elementTag(card < 0 ? -1 : cardElement(card));
    if (inDeck) s += "inデッキ";
    s += "\rHP:" + std::to_string(c.hp);
    s += "\rMP:" + std::to_string(c.mp);
    s += "\r所持：" + std::to_string(my.cardCount(card)) + "枚";
    s += "\rレア度:" + std::string(RarityGlyph(c.rarity));
    return s;
}

std::string MoneyLine(std::int32_t money) { return "所持金：" + std::to_string(money) + "円"; }

}  // namespace kolmar
