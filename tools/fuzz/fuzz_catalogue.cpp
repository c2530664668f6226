// card.dat (KOLMAR_FUZZ_CARDS) or icon.dat content: the reading rules, then
// the built-in entries over it, then every text, price and draw of the
// collection screens for every number they can be asked about. An edited
// catalogue changes the total, and the duel request refuses it, so the duel
// itself never sees these values.
#include "fuzz_support.h"

#include "collection/card_text.h"
#include "collection/icon_equipment.h"
#include "collection/sale.h"
#include "collection/shop.h"
#include "collection/synthesis.h"

using namespace kolmar;

namespace {

tmy ownerOfEverything() {
    tmy m;
    ResetToInitial(m);
    for (int k = 0; k < kSavedCounts; ++k) {
        m.card_count[static_cast<std::size_t>(k)] = 1;
        m.icon_count[static_cast<std::size_t>(k)] = 1;
    }
    m.money = 300;
    m.duels = 500;
    m.wins = 200;
    return m;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Catalogue cat;
    int badLine = -1;
    const std::string bytes = kolmar::fuzz::bytesOf(data, size);
#ifdef KOLMAR_FUZZ_CARDS
    const bool ok = ParseCardDat(bytes, cat, &badLine);
    FUZZ_CHECK(cat.cards[255].name.empty() && cat.cards[255].hp == 0);
#else
    const bool ok = ParseIconDat(bytes, cat, &badLine);
    FUZZ_CHECK(cat.icons[255].name.empty() && cat.icons[255].price_level == 0);
#endif
    FUZZ_CHECK(ok || badLine >= 1);
    // LoadData installs the built-in entries only after a complete read; the
    // screens then run on whatever was read.
    if (ok) cat.installBuiltins();
    (void)cat.total();

    tmy m = ownerOfEverything();
    SeededRandom random(kolmar::fuzz::seedOf(data, size));
    for (int k = -1; k <= kCatalogueSize; ++k) {
#ifdef KOLMAR_FUZZ_CARDS
        (void)RarityGlyph(cat.card(k).rarity);
        (void)CollectionRowText(cat, m, k);
        (void)CardInfoText(cat, m, k, k % 2 == 0);
        (void)ShopCardText(cat, m, k);
        (void)SaleQuestion(cat, m, k);
        (void)CardPrice(cat, k);
#else
        (void)IconRowText(cat, m, k);
        (void)IconInfoText(cat, m, k, k % 2 == 0);
        (void)ShopIconText(cat, m, k);
        (void)IconPrice(cat.icon(k));
#endif
    }
    for (int k = 0; k < kRecipeCount; ++k) {
        (void)RecipeText(cat, m, k);
        (void)MaterialLine(cat, m, k);
    }
    const std::vector<ShopItem> stock = DrawShopStock(cat, m.wins, random);
    for (const ShopItem& item : stock) {
        (void)ShopItemName(cat, item);
        (void)ShopPrice(cat, item);
        tmy buyer = m;
        (void)Buy(buyer, cat, item);
    }
    // Prices follow the catalogue's classes as they stand; a hand-made class
    // can make one negative, which the next load then reports as damaged.
    for (int k = 0; k < kCatalogueSize; ++k) {
        tmy seller = m;
        (void)SellCard(seller, cat, k);
    }
    for (int k = 0; k < kRecipeCount; ++k) {
        tmy maker = m;
        (void)Synthesise(maker, cat, k);
    }
    return 0;
}
