// A save as the desktop program writes it, for the page's browser test:
// written through data/ (BuildMyDat), with what the game must show for it.
//
//   kolmar-save-fixture RUNTIME_DIR OUT_FILE [--duelist]   (prints the expectations as JSON)
//
// --duelist: ten kinds of cards in the deck and no icon, for duels of more
// than a few turns.
#include "data/json.h"
#include "data/player_data.h"
#include "data/rank.h"

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    const bool duelist = argc == 4 && std::string(argv[3]) == "--duelist";
    if (argc != 3 && !duelist) {
        std::fprintf(stderr, "usage: kolmar-save-fixture RUNTIME_DIR OUT_FILE [--duelist]\n");
        return 2;
    }
    kolmar::GameData g;
    g.paths.root = argv[1];
    // The names the screens show come from the catalogue.
    const auto cards = kolmar::readWholeFile(g.paths.dat("card.dat"), nullptr);
    if (!cards || !kolmar::ParseCardDat(*cards, g.cat, nullptr)) return 1;
    g.cat.installBuiltins();
    kolmar::tmy& m = g.my;
    kolmar::ResetToInitial(m);
    // A ten-card deck, material for the first recipe, money for the shop.
    const int plain[] = {0, 0, 1, 1, 2, 2, 3, 4, 71, 72};
    const int varied[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const int* deck = duelist ? varied : plain;
    if (duelist) {
        for (int c = 0; c < 10; ++c) m.card_count[static_cast<std::size_t>(c)] += 2;
    }
    m.card_count[71] = 1;
    m.card_count[72] = 1;
    for (int s = 0; s < kolmar::kDeckSlots; ++s) {
        m.deck[static_cast<std::size_t>(s)] = deck[s];
        --m.card_count[static_cast<std::size_t>(deck[s])];
    }
    m.card_count[0] += 10;
    m.card_count[5] = 3;
    m.icon_count[43] = 2;
    m.icon_equip1 = duelist ? -1 : 50;
    m.money = 300;
    m.wins = 4;
    m.duels = 7;
    m.losses = 3;
    m.reserved_text1 = "予約";
    const std::string bytes = kolmar::BuildMyDat(m);
    std::ofstream(argv[2], std::ios::binary) << bytes;

    kolmar::JsonWriter w;
    w.beginObject().key("rank").value(kolmar::RankText(m)).key("money").value(m.money);
    w.key("cardRows").beginArray();
    for (int c = 0; c < kolmar::kListedCards; ++c)
        w.value(m.cardCount(c) >= 1 ? g.cat.card(c).name : std::string("????"));
    w.endArray().key("deckRows").beginArray();
    for (int s = 0; s < kolmar::kDeckSlots; ++s) w.value(g.cat.card(m.deck[static_cast<std::size_t>(s)]).name);
    w.endArray().key("bytes").value(static_cast<std::int64_t>(bytes.size())).endObject();
    std::printf("%s\n", w.str().c_str());
    return 0;
}
