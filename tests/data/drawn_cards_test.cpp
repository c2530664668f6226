// The record of a duel's drawn cards: read back only when whole, and kept in
// step with the saves so that my.dat and the record never both lack them.
#include "data/drawn_cards.h"
#include "temp_game_dir.h"

#include <gtest/gtest.h>

namespace kolmar {
namespace {

using test::TempGameDir;

DrawnCardsRecord sample() {
    DrawnCardsRecord r;
    r.saveDigest = 0x0123456789abcdefull;
    r.saveSize = 2345;
    r.drawn = {{9, 2, 0}, {12, 12, 254}};
    return r;
}

TEST(DrawnCardsRecord, ReadsBackWholeAndRefusesEveryDamage) {
    const std::string good = encodeDrawnCardsRecord(sample());
    const auto back = parseDrawnCardsRecord(good);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->saveDigest, sample().saveDigest);
    EXPECT_EQ(back->saveSize, sample().saveSize);
    EXPECT_EQ(back->drawn, sample().drawn);

    // A record of slots or cards no deck can hold, even with a right check.
    auto reencoded = [](DrawnCards d) {
        DrawnCardsRecord r = sample();
        r.drawn = d;
        return encodeDrawnCardsRecord(r);
    };
    auto edited = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    const struct {
        const char* what;
        std::string bytes;
    } damaged[] = {
        {"empty", ""},
        {"cut before the check", good.substr(0, good.find("check"))},
        {"cut inside the check", good.substr(0, good.size() - 5)},
        {"no last line end", good.substr(0, good.size() - 1)},
        {"a digit changed", edited("slot 2", "slot 3")},
        {"the check changed", edited("check ", "check 0") },
        {"a line added", good + "slot 1 card 1\n"},
        {"the same slot twice", reencoded({{4, 4, 0}, {1, 2, 3}})},
        {"slot 10", reencoded({{10, 2, 0}, {1, 2, 3}})},
        {"card 255", reencoded({{1, 2, 0}, {1, 2, 255}})},
        {"a negative slot", reencoded({{-1, 2, 0}, {1, 2, 3}})},
        {"CRLF line ends", [&] {
             std::string s;
             for (char c : good) s += c == '\n' ? std::string("\r\n") : std::string(1, c);
             return s;
         }()},
    };
    for (const auto& d : damaged) EXPECT_FALSE(parseDrawnCardsRecord(d.bytes)) << d.what;
}

class DrawnCardsKeeping : public ::testing::Test {
protected:
    void SetUp() override {
        g.paths.root = dir.root();
        ResetToInitial(g.my);
        for (int s = 0; s < kDeckSlots; ++s) g.my.deck[static_cast<std::size_t>(s)] = 20 + s;
        ASSERT_TRUE(SaveData(g).errors.empty());
    }
    // As the party draw takes slots 1, 5 and 8.
    DrawnCards draw() {
        DrawnCards d{{1, 5, 8}, {21, 25, 28}};
        for (int s : d.deckSlots) g.my.deck[static_cast<std::size_t>(s)] = -1;
        return d;
    }
    void save() {
        EXPECT_EQ(keeper.beforeSave(g), "");
        EXPECT_TRUE(SaveData(g).errors.empty());
        keeper.afterSave(g);
    }
    DrawnCardsFile record() { return readDrawnCardsRecord(*PlayerFiles(g)); }
    bool namesMyDat() {
        const DrawnCardsFile f = record();
        return f.state == DrawnCardsFile::State::Valid &&
               recordNamesSave(f.record, dir.read(g.paths.myDat()));
    }

    TempGameDir dir;
    GameData g;
    DrawnCardsKeeper keeper;
};

TEST_F(DrawnCardsKeeping, TheRecordNamesTheDuelStartSaveAndGoesWithTheSaveAfterIt) {
    const DrawnCards d = draw();
    EXPECT_EQ(keeper.cardsOut(g, d), "");
    // Written at the draw, for the save still to come: my.dat holds the cards.
    ASSERT_EQ(record().state, DrawnCardsFile::State::Valid);
    EXPECT_EQ(record().record.drawn, d);
    EXPECT_FALSE(namesMyDat());

    save();  // the duel start
    EXPECT_TRUE(namesMyDat());
    EXPECT_FALSE(removeStaleDrawnCardsRecord(*PlayerFiles(g)));  // it counts now

    for (std::size_t p = 0; p < 3; ++p) g.my.deck[static_cast<std::size_t>(d.deckSlots[p])] = d.cards[p];
    keeper.cardsBack();
    EXPECT_TRUE(namesMyDat());  // until the save that holds them
    save();
    EXPECT_EQ(record().state, DrawnCardsFile::State::Absent);
}

TEST_F(DrawnCardsKeeping, ARecordLeftFromBeforeTheDuelStartSaveIsOnlyRemoved) {
    keeper.cardsOut(g, draw());
    // Killed before the duel start saved: my.dat still holds every card.
    EXPECT_TRUE(removeStaleDrawnCardsRecord(*PlayerFiles(g)));
    EXPECT_EQ(record().state, DrawnCardsFile::State::Absent);
}

TEST_F(DrawnCardsKeeping, ADamagedRecordIsReportedAndPutAsideByTheNextDuel) {
    dir.write(g.paths.drawnCardsRecord(), "KOLMAR duel cards 1\nsave 12");
    const DrawnCardsFile f = record();
    ASSERT_EQ(f.state, DrawnCardsFile::State::Damaged);
    EXPECT_NE(f.error.find("dat/duel_cards.dat"), std::string::npos) << f.error;
    EXPECT_FALSE(removeStaleDrawnCardsRecord(*PlayerFiles(g)));

    keeper.cardsOut(g, draw());
    EXPECT_EQ(dir.read(dir.dat("duel_cards.dat.damaged")), "KOLMAR duel cards 1\nsave 12");
    EXPECT_EQ(record().state, DrawnCardsFile::State::Valid);
}

TEST_F(DrawnCardsKeeping, ASaveTheRecordCannotNameIsRefused) {
    keeper.cardsOut(g, draw());
    save();  // the duel start
    g.my.money += 5;  // the cards still out
    std::filesystem::create_directories(dir.dat("duel_cards.dat.tmp") / "x");
    EXPECT_NE(keeper.beforeSave(g).find("dat/duel_cards.dat"), std::string::npos);
    // Without that save, the record on disk still names the save on disk.
    EXPECT_TRUE(namesMyDat());
}

TEST_F(DrawnCardsKeeping, ALockedSaveGetsNoRecord) {
    g.saveLocked = true;
    keeper.cardsOut(g, draw());
    EXPECT_EQ(record().state, DrawnCardsFile::State::Absent);
}

}  // namespace
}  // namespace kolmar
