// Saving from the screens: a damaged save is never written over, and a save
// that fails never traps the player in a screen.
#include "app/game.h"
#include "app/qt_dialogs.h"
#include "tests/support/game_fixture.h"

#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <sys/stat.h>

#include <QGroupBox>
#include <cstdlib>
#include <optional>
#include <random>
#include <utility>
#include <vector>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace kolmar {
namespace {

class SaveSafety : public ::testing::Test {
protected:
    void SetUp() override { test::qtApp(); }

    void start() { start(dir.root()); }
    void start(const std::filesystem::path& root) {
        auto dialogs = std::make_unique<ScriptedDialogs>();
        dialogs_ = dialogs.get();
        game_ = std::make_unique<Game>(
            GameOptions{root, std::make_unique<RecordingSoundService>(), std::move(dialogs), 3});
        game_->show();
        QApplication::processEvents();
    }
    void click(const char* name) {
        auto* b = game_->mainWindow().findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(b->isVisible()) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    bool showing(MainBox b) { return game_->mainWindow().box(b)->isVisible(); }
    // Starts the game at root: one box, which tells `told` and `locked`, and
    // the save is locked.
    // Returns the box's text.
    std::string startLocked(const std::filesystem::path& root, const std::string& told, const std::string& locked) {
        start(root);
        EXPECT_EQ(dialogs_->shown.size(), 1u);
        if (dialogs_->shown.empty()) return {};
        const std::string shown = dialogs_->shown[0];
        EXPECT_NE(shown.find(told), std::string::npos) << shown;
        EXPECT_NE(shown.find(locked), std::string::npos) << shown;
        EXPECT_TRUE(game_->data().saveLocked);
        dialogs_->shown.clear();
        return shown;
    }
    // Leaves deck building with BACK, which saves.
    void saveFromTheDeckScreen() {
        click("Button6");
        ASSERT_TRUE(showing(MainBox::Deck));
        click("Button9");
        EXPECT_TRUE(showing(MainBox::Start));
    }
    bool anyDialogMentions(const std::string& what) {
        for (const auto& s : dialogs_->shown)
            if (s.find(what) != std::string::npos) return true;
        return false;
    }

    test::RuntimeCopy dir;
    std::unique_ptr<Game> game_;
    ScriptedDialogs* dialogs_ = nullptr;
};

// The first lines of a save, as a cut copy or a failed sync leaves it.
std::string firstLines(const std::string& bytes, int lines) {
    std::size_t pos = 0;
    for (int line = 0; line < lines; ++line) pos = bytes.find("\r\n", pos) + 2;
    return bytes.substr(0, pos);
}

TEST_F(SaveSafety, ADamagedSaveIsRefusedWithItsLineAndNeverWrittenOver) {
    namespace fs = std::filesystem;
    const std::string good = dir.read(dir.dat("my.dat"));
    std::string badLine = good;
    badLine.insert(firstLines(good, 149).size(), "oops");  // line 150 is no number any more
    std::string noise(4000, '\0');
    std::mt19937 bytes(24);
    for (char& c : noise) c = static_cast<char>(bytes());
    struct Case {
        const char* what;
        std::optional<std::string> file;  // nullopt: a folder named my.dat
        const char* told;
    };
    const Case cases[] = {
        {"an empty file", "", "dat/my.dat が空です: 1 行目がありません（557 行あるはずです）"},
        {"cut inside the texts", firstLines(good, 10), "dat/my.dat が途中で切れています: 11 行目がありません（557 行あるはずです）"},
        {"cut at 300 lines", firstLines(good, 300), "dat/my.dat が途中で切れています: 301 行目がありません"},
        {"without its last line", firstLines(good, 556), "dat/my.dat が途中で切れています: 557 行目がありません"},
        {"a line that is no number", badLine, "dat/my.dat が壊れています: 150 行目が数値ではありません"},
        {"random bytes", noise, "dat/my.dat が壊れています: "},
        {"a folder", std::nullopt, "ファイルを読めません: dat/my.dat（ファイルではなくフォルダです）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::RuntimeCopy dir;
        fs::remove(dir.dat("my.dat"));
        if (c.file) {
            dir.write(dir.dat("my.dat"), *c.file);
        } else {
            fs::create_directories(dir.dat("my.dat") / "old");
        }
        const fs::path record = dir.root() / "記録.txt";
        dir.write(record, "the player's record");

        startLocked(dir.root(), c.told, "dat/my.dat と 記録.txt に書き込みません");
        saveFromTheDeckScreen();
        EXPECT_TRUE(anyDialogMentions("上書きせずに残してあります"));
        if (c.file) {
            EXPECT_EQ(dir.read(dir.dat("my.dat")), *c.file);
        } else {
            EXPECT_TRUE(fs::is_directory(dir.dat("my.dat") / "old"));
        }
        EXPECT_EQ(dir.read(record), "the player's record");
        EXPECT_FALSE(fs::exists(dir.dat("my.dat.tmp")));
        game_.reset();
    }
}

TEST_F(SaveSafety, AFailingSaveStillLetsThePlayerLeave) {
    start();
    const std::string before = dir.read(dir.dat("my.dat"));
    // Folders squatting on the temporary names make both writes fail, even as root.
    std::filesystem::create_directories(dir.dat("my.dat.tmp") / "x");
    std::filesystem::create_directories(dir.root() / "記録.txt.tmp" / "x");
    saveFromTheDeckScreen();
    EXPECT_TRUE(anyDialogMentions("my.dat"));
    EXPECT_TRUE(anyDialogMentions("記録.txt"));
    EXPECT_EQ(dir.read(dir.dat("my.dat")), before);
    // Once the disk is writable again the next save goes through.
    std::filesystem::remove_all(dir.dat("my.dat.tmp"));
    std::filesystem::remove_all(dir.root() / "記録.txt.tmp");
    dialogs_->shown.clear();
    saveFromTheDeckScreen();
    EXPECT_TRUE(dialogs_->shown.empty());
    EXPECT_TRUE(std::filesystem::exists(dir.root() / "記録.txt"));
}

// HOME and the XDG folders of the process for one test, put back after it.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::initializer_list<std::pair<const char*, std::string>> values) {
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
            const char* was = std::getenv(name);
            saved_.emplace_back(name, was ? std::optional<std::string>(was) : std::nullopt);
            unsetenv(name);
        }
        for (const auto& [name, value] : values) setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name, value->c_str(), 1);
            } else {
                unsetenv(name);
            }
        }
    }

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST_F(SaveSafety, AnInstalledGameKeepsThePlayersFilesInTheHome) {
    namespace fs = std::filesystem;
    test::RuntimeCopy installed(test::RuntimeCopy::Layout::Installed);
    const fs::path config = installed.top() / "config";
    fs::create_directories(config / "kolmar");
    installed.write(config / "kolmar/kolmar.ini", "[chat]\nurl=https://room.example/\n");
    ScopedEnvironment env{{"HOME", installed.home().string()}, {"XDG_CONFIG_HOME", config.string()}};
    start(installed.root());
    EXPECT_TRUE(dialogs_->shown.empty());
    const fs::path saves = installed.home() / ".local/share/kolmar";
    EXPECT_EQ(installed.read(saves / "my.dat"), installed.read(installed.top() / "usr/share/kolmar/my.dat"));
    EXPECT_EQ(game_->settings().value("chat", "url"), "https://room.example/");
    saveFromTheDeckScreen();
    EXPECT_TRUE(dialogs_->shown.empty());
    EXPECT_TRUE(fs::exists(saves / "記録.txt"));
    EXPECT_FALSE(fs::exists(installed.top() / "usr/share/kolmar/記録.txt"));
    EXPECT_FALSE(fs::exists(installed.top() / "usr/share/kolmar/dat/my.dat"));
    game_.reset();
}

// A place the save cannot have: told, and locked as a damaged save is.
TEST_F(SaveSafety, AnInstalledGameWithoutAPlaceForTheSaveSavesNothing) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        bool home;  // else neither HOME nor XDG_DATA_HOME
        const char* told;
    };
    const Case cases[] = {
        {"a file where the folder should be", true,
         "保存先のフォルダ ~/.local/share/kolmar を作れません（~/.local/share/kolmar がフォルダではなくファイルです）"},
        {"no home", false, "セーブデータの置き場所が決まりません（HOME も XDG_DATA_HOME も設定されていません）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::RuntimeCopy installed(test::RuntimeCopy::Layout::Installed);
        const fs::path saves = installed.home() / ".local/share/kolmar";
        fs::create_directories(saves.parent_path());
        installed.write(saves, "mine");
        ScopedEnvironment env{};
        if (c.home) setenv("HOME", installed.home().c_str(), 1);
        const std::string locked = startLocked(installed.root(), c.told,
                                               "この起動中はセーブデータと 記録.txt に書き込みません。保存先を直してから");
        EXPECT_EQ(locked.find("dat/my.dat"), std::string::npos) << locked;
        saveFromTheDeckScreen();
        // A folder problem is no failed read, and no dat/my.dat is involved.
        EXPECT_TRUE(anyDialogMentions("保存先に問題があるため、セーブしませんでした。"));
        EXPECT_FALSE(anyDialogMentions("読み込みに失敗"));
        EXPECT_FALSE(anyDialogMentions("dat/my.dat"));
        EXPECT_EQ(installed.read(saves), "mine");
        EXPECT_FALSE(fs::exists(installed.top() / "usr/share/kolmar/dat/my.dat"));
        EXPECT_FALSE(fs::exists(installed.top() / "usr/share/kolmar/記録.txt"));
        game_.reset();
    }
}

// A save the player linked elsewhere (a synced folder) stays a link and its
// target takes the save, with the permissions it had; a read-only one is
// told and left as it is.
TEST_F(SaveSafety, ALinkedSaveIsWrittenThroughAndAReadOnlyOneIsToldNotReplaced) {
    namespace fs = std::filesystem;
    const fs::path synced = dir.root() / "synced";
    fs::create_directories(synced);
    fs::rename(dir.dat("my.dat"), synced / "my.dat");
    fs::create_symlink("../synced/my.dat", dir.dat("my.dat"));
    // Line 3 is the previous save's checksum: any save rewrites it.
    std::string before = dir.read(synced / "my.dat");
    const std::size_t line3 = firstLines(before, 2).size();
    before.replace(line3, before.find("\r\n", line3) - line3, "12345");
    dir.write(synced / "my.dat", before);
    fs::permissions(synced / "my.dat", fs::perms(0600));
    start();
    ASSERT_TRUE(dialogs_->shown.empty());
    saveFromTheDeckScreen();
    EXPECT_TRUE(dialogs_->shown.empty());
    EXPECT_TRUE(fs::is_symlink(dir.dat("my.dat")));
    EXPECT_NE(dir.read(synced / "my.dat"), before);
    EXPECT_EQ(fs::status(synced / "my.dat").permissions() & fs::perms::all, fs::perms(0600));
    EXPECT_FALSE(fs::exists(synced / "my.dat.tmp"));

    fs::permissions(synced / "my.dat", fs::perms(0444));
    const std::string kept = dir.read(synced / "my.dat");
    saveFromTheDeckScreen();
    EXPECT_TRUE(anyDialogMentions("ファイルに書き込めません: dat/my.dat（読み取り専用のファイルです）"));
    EXPECT_EQ(dir.read(synced / "my.dat"), kept);
    EXPECT_TRUE(fs::is_symlink(dir.dat("my.dat")));
    EXPECT_EQ(fs::status(synced / "my.dat").permissions() & fs::perms::all, fs::perms(0444));
    game_.reset();
}

// A message that holds markup (here a save folder's path) shows it as text.
TEST_F(SaveSafety, AMessageBoxShowsMarkupAsPlainText) {
    namespace fs = std::filesystem;
    test::RuntimeCopy installed(test::RuntimeCopy::Layout::Installed);
    const fs::path data = installed.top() / "<img src=cg/char-1.bmp><b>bold";
    fs::create_directories(data / "kolmar");
    installed.write(data / "kolmar/my.dat", "x\r\n");
    ScopedEnvironment env{{"HOME", installed.home().string()}, {"XDG_DATA_HOME", data.string()}};
    struct Seen {
        Qt::TextFormat format = Qt::AutoText;
        QString text;
    };
    std::vector<Seen> seen;
    // Answers every box as it opens and notes how its text is shown.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        seen.push_back({label ? label->textFormat() : box->textFormat(), box->text()});
        box->accept();
    });
    closer.start(10);
    {
        Game game(GameOptions{installed.root(), std::make_unique<RecordingSoundService>(),
                              std::make_unique<QtDialogs>(nullptr), 3});
    }
    closer.stop();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].format, Qt::PlainText);
    EXPECT_TRUE(seen[0].text.contains(QStringLiteral("<img src=cg/char-1.bmp><b>bold/kolmar"))) << seen[0].text.toStdString();
}

}  // namespace
}  // namespace kolmar
