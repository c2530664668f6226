// What a start-up does with the record of an interrupted duel's drawn cards:
// applied only while it names my.dat, only removed when it does not, and
// reported and kept when damaged or when my.dat itself cannot be trusted.
#include "app/game.h"
#include "data/drawn_cards.h"
#include "tests/support/game_fixture.h"

#include <gtest/gtest.h>

namespace kolmar {
namespace {

TEST(InterruptedDuel, TheRecordCountsOnlyWhileItNamesTheSave) {
    test::qtApp();
    enum class Record { None, Damaged, OtherSave, ThisSave };
    struct Case {
        const char* what;
        Record record;
        bool brokenSave;  // my.dat with a line that is no number
        bool cardsBack;
        const char* told;  // part of the one message, "" for none
        bool recordKept;
    };
    const Case cases[] = {
        {"no record", Record::None, false, false, "", false},
        {"damaged", Record::Damaged, false, false, "dat/duel_cards.dat", true},
        {"an older save's", Record::OtherSave, false, false, "", false},
        // Fewer than ten different cards: no penalty, still one message.
        {"this save's", Record::ThisSave, false, true, "中断されたデュエルのカードがデッキへ戻りました。", false},
        {"a save that failed to load", Record::ThisSave, true, false, "", true},
    };
    for (const Case& c : cases) {
        test::RuntimeCopy dir;
        tmy m;
        ResetToInitial(m);
        for (int s = 0; s < kDeckSlots; ++s) m.deck[static_cast<std::size_t>(s)] = 5 + s;
        const auto fullDeck = m.deck;
        const DrawnCards drawn{{2, 6, 9}, {7, 11, 14}};
        for (int s : drawn.deckSlots) m.deck[static_cast<std::size_t>(s)] = -1;
        std::string save = BuildMyDat(m);
        if (c.brokenSave) save.replace(save.find("\r\n") + 2, 1, "x");
        dir.write(dir.dat("my.dat"), save);
        DrawnCardsRecord r{saveDigest(save), save.size(), drawn};
        if (c.record == Record::OtherSave) r.saveDigest ^= 1;
        std::string recordBytes = encodeDrawnCardsRecord(r);
        if (c.record == Record::Damaged) recordBytes.resize(recordBytes.size() / 2);
        const auto recordPath = GamePaths{dir.root()}.drawnCardsRecord();
        if (c.record != Record::None) dir.write(recordPath, recordBytes);

        auto dialogs = std::make_unique<ScriptedDialogs>();
        ScriptedDialogs& shown = *dialogs;
        Game game(GameOptions{dir.root(), std::make_unique<RecordingSoundService>(), std::move(dialogs), 5});

        std::vector<std::string> messages;
        for (const std::string& s : shown.shown) {
            // A broken save says so itself; that is not this record's message.
            if (!c.brokenSave) messages.push_back(s);
        }
        if (std::string(c.told).empty()) {
            EXPECT_TRUE(messages.empty()) << c.what;
        } else {
            ASSERT_EQ(messages.size(), 1u) << c.what;
            EXPECT_NE(messages[0].find(c.told), std::string::npos) << c.what << ": " << messages[0];
        }
        EXPECT_EQ(game.data().my.deck == fullDeck, c.cardsBack) << c.what;
        if (c.cardsBack) {
            tmy onDisk;
            ASSERT_TRUE(ParseMyDat(dir.read(dir.dat("my.dat")), onDisk, nullptr, nullptr));
            EXPECT_EQ(onDisk.deck, fullDeck) << c.what;
        } else {
            EXPECT_EQ(dir.read(dir.dat("my.dat")), save) << c.what;
        }
        EXPECT_EQ(std::filesystem::exists(recordPath), c.recordKept) << c.what;
        if (c.recordKept) {
            EXPECT_EQ(dir.read(recordPath), recordBytes) << c.what;
        }
    }
}

}  // namespace
}  // namespace kolmar
