// The session without a window: input by the controls' names reaches only
// what a player can see, and the player's files go through the store it is
// given (the page's storage), refusals included.
#include "game/session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace kolmar {
namespace {

// The player's files in memory; writes can be refused, as a full or
// forbidden browser storage refuses them.
class MemoryStore final : public SaveStore {
public:
    std::optional<std::string> read(PlayerFile f, FileError* err) override {
        auto it = files.find(f);
        if (it != files.end()) return it->second;
        if (err) *err = {name(f) + " がありません", ENOENT};
        return std::nullopt;
    }
    bool exists(PlayerFile f) override { return files.contains(f); }
    bool write(PlayerFile f, const std::string& bytes, FileError* err) override {
        if (refuse) {
            if (err) *err = {"書き込めません: " + name(f), ENOSPC};
            return false;
        }
        files[f] = bytes;
        return true;
    }
    bool remove(PlayerFile f, FileError*) override { return files.erase(f), true; }
    void setAside(PlayerFile f) override { files.erase(f); }
    std::string name(PlayerFile f) const override { return f == PlayerFile::Save ? "my.dat" : "other"; }

    std::map<PlayerFile, std::string> files;
    bool refuse = false;
};

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The runtime folder's catalogues and settings, and the shipped save in the store.
class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        store.files[PlayerFile::Save] = readFile(runtime / "share" / "my.dat");
        session.startUp();
        ASSERT_FALSE(session.loadFailed());
        sound.calls.clear();
    }
    const std::filesystem::path runtime{KOLMAR_RUNTIME_DIR};
    MemoryStore store;
    RecordingSoundService sound;
    ScriptedDialogs dialogs;
    SeededRandom random{3};
    GameSession session{SessionOptions{GamePaths{runtime}, "", &sound, &dialogs, &random, &store}};
};

TEST_F(SessionTest, OnlyAButtonShownOnTheScreenShownCanBePressed) {
    const struct {
        const char* button;
        bool pressed;
    } cases[] = {
        {"Button13", true},   // HELP on START
        {"Button5", false},   // 初期化: hidden and disabled
        {"Button16", false},  // 最強化
        {"shop_b", false},    // not offered yet
        {"Button8", false},   // → of deck building, not shown
        {"Button15", false},  // the window's hidden button
        {"nothing", false},
    };
    for (const auto& c : cases) {
        session.showBox(MainBox::Start);
        EXPECT_EQ(session.press(c.button), c.pressed) << c.button;
    }
    session.showShopButton();
    EXPECT_TRUE(session.press("shop_b"));
    EXPECT_EQ(session.box(), MainBox::Shop);
    EXPECT_FALSE(session.view(MainBox::Start).find("shop_b")->visible);  // one visit
}

TEST_F(SessionTest, SavesGoToTheStoreAndARefusalIsTold) {
    const std::string before = readFile(runtime / "dat" / "my.dat");
    ASSERT_TRUE(session.press("Button6"));
    session.rowPressed("card_list", 0);
    ASSERT_TRUE(session.press("Button8"));
    ASSERT_TRUE(session.press("Button9"));  // BACK saves
    tmy saved;
    ASSERT_TRUE(ParseMyDat(store.files[PlayerFile::Save], saved, nullptr, nullptr));
    EXPECT_EQ(saved.deck[0], 0);
    EXPECT_TRUE(store.files.contains(PlayerFile::Record));
    EXPECT_EQ(readFile(runtime / "dat" / "my.dat"), before);  // the files beside the program are not the store's
    EXPECT_TRUE(dialogs.shown.empty());

    store.refuse = true;
    const std::string kept = store.files[PlayerFile::Save];
    ASSERT_TRUE(session.press("Button6"));
    session.rowPressed("card_list", 0);
    ASSERT_TRUE(session.press("Button8"));
    ASSERT_TRUE(session.press("Button9"));
    ASSERT_EQ(dialogs.shown.size(), 2u);  // my.dat, then the record
    EXPECT_NE(dialogs.shown[0].find("書き込めません: my.dat"), std::string::npos);
    EXPECT_EQ(store.files[PlayerFile::Save], kept);
    EXPECT_EQ(session.box(), MainBox::Start);  // the player still gets home
}

}  // namespace
}  // namespace kolmar
