#include "data/cp932.h"
#include "data/player_data.h"
#include "data/rank.h"
#include "temp_game_dir.h"
#include "tests/support/crlf_lines.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>

namespace kolmar {
namespace {

using test::TempGameDir;

class SaveDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.installFixtures();
        g.paths.root = dir.root();
    }
    TempGameDir dir;
    GameData g;
};

TEST_F(SaveDataTest, ReadsAFileMadeByARealConverter) {
    LoadResult r = LoadData(g);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(g.my.wins, 12);
    EXPECT_EQ(g.my.last_won, 1);
    EXPECT_EQ(g.my.money, 150);
    EXPECT_EQ(g.my.duels, 15);
    EXPECT_EQ(g.my.losses, 2);
    EXPECT_EQ(g.my.reserved_text4, "予約の文字列４～");
    EXPECT_EQ(g.my.reserved_text1, "予約１：ｶﾀｶﾅと漢字");
    EXPECT_EQ(g.my.reserved_text2, "");
    EXPECT_EQ(g.my.reserved_text3, "予約３");
    EXPECT_EQ(g.my.deck[5], 83);
    EXPECT_EQ(g.my.deck[9], -1);
    EXPECT_EQ(g.my.card_count[100], 99);
    EXPECT_EQ(g.my.card_count[254], 1);
    EXPECT_EQ(g.my.icon_count[254], 2);
    EXPECT_EQ(g.my.pass_used[12], 1);
    EXPECT_EQ(g.my.icon_equip1, 56);
    EXPECT_EQ(g.my.icon_equip2, -1);
    // line 280 is the checksum kept, not line 3
    EXPECT_EQ(g.my.checksum, 687);
    EXPECT_TRUE(ChecksumMatches(g.my));
}

TEST_F(SaveDataTest, SaveThenLoadReproducesEveryField) {
    ASSERT_TRUE(LoadData(g).ok);
    g.my.money = 33;
    g.my.pass_used[7] = 1;
    g.my.reserved_int1 = -5;
    SaveResult s = SaveData(g);
    ASSERT_TRUE(s.errors.empty());
    GameData again;
    again.paths = g.paths;
    ASSERT_TRUE(LoadData(again).ok);
    EXPECT_EQ(again.my.money, 33);
    EXPECT_EQ(again.my.pass_used, g.my.pass_used);
    EXPECT_EQ(again.my.deck, g.my.deck);
    EXPECT_EQ(again.my.card_count, g.my.card_count);
    EXPECT_EQ(again.my.icon_count, g.my.icon_count);
    EXPECT_EQ(again.my.reserved_text1, g.my.reserved_text1);
    EXPECT_EQ(again.my.reserved_text4, g.my.reserved_text4);
    EXPECT_EQ(again.my.reserved_int1, -5);
    EXPECT_TRUE(ChecksumMatches(again.my));
}

TEST_F(SaveDataTest, LineThreeHoldsThePreviousChecksum) {
    ASSERT_TRUE(LoadData(g).ok);
    const std::int32_t before = g.my.checksum;
    g.my.money = 1;
    SaveData(g);
    auto ls = test::crlfLines(dir.read(g.paths.myDat()));
    ASSERT_EQ(ls.size(), 557u);
    EXPECT_EQ(ls[2], std::to_string(before));
    EXPECT_EQ(ls[279], std::to_string(ComputeChecksum(g.my)));
    // Editing line 3 changes nothing.
    ls[2] = "12345";
    dir.write(g.paths.myDat(), test::joinCrlf(ls));
    GameData again;
    again.paths = g.paths;
    ASSERT_TRUE(LoadData(again).ok);
    EXPECT_TRUE(ChecksumMatches(again.my));
}

TEST(Checksum, OfTheEmptyRecordIsMinusTwelve) {
    tmy m;
    m.deck.fill(-1);
    m.icon_equip1 = -1;
    m.icon_equip2 = -1;
    EXPECT_EQ(ComputeChecksum(m), -12);
}

TEST(Checksum, WrapsAroundInThirtyTwoBits) {
    tmy m;
    m.deck.fill(0);
    m.icon_equip1 = m.icon_equip2 = 0;
    m.card_count[0] = INT32_MAX;
    m.card_count[1] = 1;
    EXPECT_EQ(ComputeChecksum(m), INT32_MIN);
}

TEST_F(SaveDataTest, ADeckEditInTheFileIsCaughtByTheChecksum) {
    auto ls = test::crlfLines(dir.read(g.paths.myDat()));
    ls[13 + 3] = "8";  // slot 4: card 3 -> 8
    dir.write(g.paths.myDat(), test::joinCrlf(ls));
    ASSERT_TRUE(LoadData(g).ok);
    EXPECT_FALSE(ChecksumMatches(g.my));
}

TEST_F(SaveDataTest, ShortCataloguesLeaveWhatTheyLackEmpty) {
    // my.dat must be whole (the start-up tests refuse it cut short); the
    // catalogues and the name list may end early.
    auto cut = [&](const char* file, std::size_t lines) {
        auto ls = test::crlfLines(dir.read(g.paths.dat(file)));
        ls.resize(lines);
        dir.write(g.paths.dat(file), test::joinCrlf(ls));
    };
    cut("card.dat", 22);  // card 5: its name and HP, no MP or class
    cut("name.dat", 100);
    LoadResult r = LoadData(g);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(g.cat.card(5).name, "ﾃｽﾄ兵～");
    EXPECT_EQ(g.cat.card(5).hp, 7);
    EXPECT_EQ(g.cat.card(5).mp, 0);
    EXPECT_EQ(g.cat.card(5).rarity, 0);
    EXPECT_EQ(g.cat.card(100).name, "ｳﾞｧﾝﾊﾟｲｱ");  // the built-in entries still come
    ASSERT_EQ(g.names.size(), 226u);
    EXPECT_EQ(g.names[99], "名前99");
    EXPECT_EQ(g.names[100], "");
}

TEST_F(SaveDataTest, AMalformedLineStopsTheLoadAndTheFileIsNeverSavedOver) {
    auto ls = test::crlfLines(dir.read(g.paths.myDat()));
    ls[149] = "x1";
    const std::string damaged = test::joinCrlf(ls);
    dir.write(g.paths.myDat(), damaged);
    LoadResult r = LoadData(g);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("dat/my.dat"), std::string::npos);
    EXPECT_NE(r.error.find("150"), std::string::npos);
    // values before the bad line kept, nothing of the catalogue installed
    EXPECT_EQ(g.my.wins, 12);
    EXPECT_TRUE(g.cat.card(100).name.empty());
    // the first save (e.g. leaving deck building) must not write zeros over it
    SaveResult s = SaveData(g);
    EXPECT_FALSE(s.myDatWritten);
    ASSERT_FALSE(s.errors.empty());
    EXPECT_NE(s.errors[0].find("dat/my.dat"), std::string::npos);
    EXPECT_EQ(dir.read(g.paths.myDat()), damaged);
    EXPECT_FALSE(std::filesystem::exists(g.paths.recordFile()));
}

TEST_F(SaveDataTest, AMissingFileIsReportedAndLocksSaving) {
    std::filesystem::remove(g.paths.myDat());
    LoadResult r = LoadData(g);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("dat/my.dat"), std::string::npos);
    EXPECT_EQ(g.my.deck[0], 0);  // zero-filled
    EXPECT_FALSE(SaveData(g).myDatWritten);
    EXPECT_FALSE(std::filesystem::exists(g.paths.myDat()));
}

TEST_F(SaveDataTest, ACatalogueFailureLeavesTheBuiltinsOut) {
    std::filesystem::remove(g.paths.dat("icon.dat"));
    LoadResult r = LoadData(g);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("icon.dat"), std::string::npos);
    EXPECT_EQ(g.cat.card(5).hp, 7);  // card.dat was read
    EXPECT_EQ(g.cat.card(100).name, "偽物");
    // my.dat itself was complete: saving stays allowed
    EXPECT_TRUE(SaveData(g).myDatWritten);
}

struct RangeCase {
    int line;          // 1-based line of my.dat
    const char* value;
    int expectReplaced;  // the value it reads as
};

std::ostream& operator<<(std::ostream& o, const RangeCase& c) {
    return o << "line " << c.line << " = " << c.value;
}

class OutOfRange : public SaveDataTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(OutOfRange, IsReplacedAndCountsAsDamaged) {
    const RangeCase& c = GetParam();
    auto ls = test::crlfLines(dir.read(g.paths.myDat()));
    ls[static_cast<std::size_t>(c.line - 1)] = c.value;
    dir.write(g.paths.myDat(), test::joinCrlf(ls));
    LoadResult r = LoadData(g);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_FALSE(r.error.empty());
    ASSERT_EQ(r.replaced.size(), 1u);
    EXPECT_EQ(r.replaced[0].line, c.line);
    EXPECT_EQ(std::to_string(r.replaced[0].was), c.value);
    EXPECT_EQ(r.replaced[0].now, c.expectReplaced);
    // The box says what the value became.
    EXPECT_NE(r.error.find(std::to_string(c.line) + " 行目 " + c.value + " → " + std::to_string(c.expectReplaced)),
              std::string::npos)
        << r.error;
    EXPECT_FALSE(ChecksumMatches(g.my));
    int got = 0;
    if (c.line >= 14 && c.line <= 23) got = g.my.deck[c.line - 14];
    if (c.line >= 24 && c.line <= 278) got = g.my.card_count[c.line - 24];
    if (c.line >= 301 && c.line <= 555) got = g.my.icon_count[c.line - 301];
    if (c.line == 556) got = g.my.icon_equip1;
    if (c.line == 557) got = g.my.icon_equip2;
    if (c.line == 5) got = g.my.money;
    if (c.line == 7) got = g.my.duels;
    EXPECT_EQ(got, c.expectReplaced);
    // a save writes the safe values and the record is sound again
    EXPECT_TRUE(SaveData(g).myDatWritten);
    EXPECT_TRUE(ChecksumMatches(g.my));
}

INSTANTIATE_TEST_SUITE_P(Cases, OutOfRange,
                         ::testing::Values(RangeCase{14, "300", -1}, RangeCase{15, "-7", -1},
                                           RangeCase{14 + 9, "255", -1}, RangeCase{556, "999", -1},
                                           RangeCase{557, "-2", -1}, RangeCase{30, "-1", 0},
                                           RangeCase{400, "-5", 0}, RangeCase{5, "-10", 0},
                                           // no room left for one more copy or duel
                                           RangeCase{30, "2147483647", kMaxLoadedCount},
                                           RangeCase{400, "1500000000", kMaxLoadedCount},
                                           RangeCase{7, "2147483647", kMaxLoadedCount}));

TEST_F(SaveDataTest, AReadOnlyRecordFileStillSavesTheData) {
    ASSERT_TRUE(LoadData(g).ok);
    dir.write(g.paths.recordFile(), "old");
    chmod(g.paths.recordFile().c_str(), 0444);
    if (access(g.paths.recordFile().c_str(), W_OK) == 0) {
        // Root writes anyway; replace the file by a folder of that name.
        std::filesystem::remove(g.paths.recordFile());
        std::filesystem::create_directories(g.paths.recordFile() / "x");
    }
    g.my.money = 77;
    SaveResult s = SaveData(g);
    EXPECT_TRUE(s.myDatWritten);
    ASSERT_EQ(s.errors.size(), 1u);
    EXPECT_NE(s.errors[0].find("記録.txt"), std::string::npos);
    GameData again;
    again.paths = g.paths;
    ASSERT_TRUE(LoadData(again).ok);
    EXPECT_EQ(again.my.money, 77);
}

TEST_F(SaveDataTest, AnUnwritableFolderKeepsTheOldFile) {
    ASSERT_TRUE(LoadData(g).ok);
    const std::string before = dir.read(g.paths.myDat());
    // A folder squatting on the temporary name makes the write fail even as root.
    std::filesystem::create_directories(g.paths.root / "dat" / "my.dat.tmp" / "x");
    g.my.money = 5;
    SaveResult s = SaveData(g);
    EXPECT_FALSE(s.myDatWritten);
    ASSERT_FALSE(s.errors.empty());
    EXPECT_EQ(dir.read(g.paths.myDat()), before);
}

TEST_F(SaveDataTest, RecordFileHasItsThreeLines) {
    ASSERT_TRUE(LoadData(g).ok);
    SaveData(g);
    auto ls = test::crlfLines(dir.read(g.paths.recordFile()));
    ASSERT_EQ(ls.size(), 3u);
    EXPECT_EQ(fromCp932(ls[0]), "★ＫＯＬＭＡＲ５ｔｈデータver1.1");
    EXPECT_EQ(fromCp932(ls[1]), RankText(g.my));
    EXPECT_EQ(fromCp932(ls[2]), "カード所持総数：" + std::to_string(CardTotal(g.my)) + "枚");
}

// A save as another tool may leave it reads as SaveData writes it: every
// value as read, nothing after line 557; both checksum lines untouched.
TEST(NormalisedMyDat, IsTheSaveAsSaveDataWritesIt) {
    tmy m;
    ResetToInitial(m);
    m.reserved_text1 = "予約 の 文字";
    m.money = 123;
    m.checksum = 4711;  // line 3, not what line 280 will hold
    const std::string normal = BuildMyDat(m);
    auto edit = [&](auto change) {
        std::vector<std::string> ls = test::crlfLines(normal);
        change(ls);
        return test::joinCrlf(ls);
    };
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"as written", normal},
        {"lines after line 557", normal + "999\r\nmore\r\n"},
        {"text after a number", edit([](auto& ls) { ls[4] += " yen"; })},
        {"a plus sign", edit([](auto& ls) { ls[0] = "+" + ls[0]; })},
        {"line feeds only", [&] {
             std::string lf = normal;
             for (std::size_t at; (at = lf.find("\r\n")) != std::string::npos;) lf.erase(at, 1);
             return lf;
         }()},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(CheckSave(c.bytes, "my.dat").ok) << c.what;
        EXPECT_EQ(NormalisedMyDat(c.bytes), normal) << c.what;
    }
    // A wrong checksum stays wrong: normalising is no repair.
    const std::string tampered = edit([](auto& ls) { ls[279] = "5"; });
    EXPECT_EQ(NormalisedMyDat(tampered), tampered);
    EXPECT_FALSE(ChecksumMatches(CheckSave(tampered, "my.dat").my));
}

TEST(Reset, GivesTheStarterCollectionAndKeepsReservedValues) {
    tmy m;
    m.reserved_text1 = "keep";
    m.reserved_int2 = 9;
    m.card_count[50] = 4;
    m.pass_used[3] = 1;
    m.wins = 5;
    ResetToInitial(m);
    EXPECT_EQ(m.reserved_text1, "keep");
    EXPECT_EQ(m.reserved_int2, 9);
    EXPECT_EQ(m.card_count[0], 5);
    EXPECT_EQ(m.card_count[4], 1);
    EXPECT_EQ(m.card_count[50], 0);
    EXPECT_EQ(m.pass_used[3], 0);
    EXPECT_EQ(m.wins, 0);
    EXPECT_EQ(CardTotal(m), 12);
    for (int s : m.deck) EXPECT_EQ(s, -1);
    EXPECT_EQ(m.icon_equip1, -1);
}

}  // namespace
}  // namespace kolmar
