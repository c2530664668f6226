#pragma once
// A whole game over a private copy of the runtime folder, with recorded
// sounds and scripted dialogs, shown on the offscreen platform. The
// QApplication comes from qt_app.cpp.
#include "app/game.h"
#include "widgets/ui_style.h"
#include "data/player_data.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace kolmar::test {

using Sound = std::pair<int, std::string>;
using Sounds = std::vector<Sound>;

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(qApp, nullptr);  // made by qt_app.cpp
        static int serial = 0;
        root_ = std::filesystem::temp_directory_path() /
                ("kolmar-collection-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "cg");
        const std::filesystem::path runtime(KOLMAR_RUNTIME_DIR);
        std::filesystem::copy(runtime / "dat", root_ / "dat", std::filesystem::copy_options::recursive);
        if (std::filesystem::exists(runtime / "cg"))
            std::filesystem::copy(runtime / "cg", root_ / "cg",
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing);
        auto sound = std::make_unique<RecordingSoundService>();
        auto dialogs = std::make_unique<ScriptedDialogs>();
        sound_ = sound.get();
        dialogs_ = dialogs.get();
        game_ = std::make_unique<Game>(GameOptions{root_, std::move(sound), std::move(dialogs), 42});
        ASSERT_FALSE(form().loadFailed());
        ASSERT_TRUE(dialogs_->shown.empty());
        game_->show();
        // A known player: nothing owned, empty deck and slots.
        tmy& m = my();
        m.card_count.fill(0);
        m.icon_count.fill(0);
        m.deck.fill(-1);
        m.icon_equip1 = m.icon_equip2 = -1;
        m.money = 0;
        m.wins = m.duels = 0;
        saveData();  // the file matches memory from here on
        sound_->calls.clear();
    }
    void TearDown() override {
        game_.reset();
        std::filesystem::remove_all(root_);
    }

    TForm1& form() { return game_->mainWindow(); }
    tmy& my() { return game_->data().my; }
    const Catalogue& cat() { return game_->data().cat; }
    void saveData() { form().saveData(); }
    std::int32_t& cards(int k) { return my().card_count[static_cast<std::size_t>(k)]; }
    std::int32_t& icons(int i) { return my().icon_count[static_cast<std::size_t>(i)]; }

    QGroupBox* box(MainBox b) { return form().box(b); }
    template <class W>
    W* widget(MainBox b, const char* name) {
        W* w = box(b)->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QPushButton* button(MainBox b, const char* name) { return widget<QPushButton>(b, name); }
    QListWidget* list(MainBox b, const char* name) { return widget<QListWidget>(b, name); }
    QLabel* label(MainBox b, const char* name) { return widget<QLabel>(b, name); }
    std::string text(MainBox b, const char* name) { return label(b, name)->text().toStdString(); }
    // A label's text as the game writes it ("\r" between lines).
    std::string gameText(MainBox b, const char* name) {
        QString t = label(b, name)->text();
        t.replace(QLatin1Char('\n'), QLatin1Char('\r'));
        return t.toStdString();
    }
    void click(MainBox b, const char* name) { QTest::mouseClick(button(b, name), Qt::LeftButton); }
    void clickStart(const char* name) { click(MainBox::Start, name); }

    static void clickRow(QListWidget* l, int row) {
        ASSERT_NE(l->item(row), nullptr) << row;
        l->scrollToItem(l->item(row));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
    }
    static int highlighted(QListWidget* l) {
        const auto items = l->selectedItems();
        return items.isEmpty() ? -1 : l->row(items.front());
    }
    static std::string row(QListWidget* l, int r) { return l->item(r) ? l->item(r)->text().toStdString() : "<none>"; }
    static void key(QListWidget* l, Qt::Key k) { QTest::keyClick(l, k); }

    // Sounds played since the last call.
    Sounds takeSounds() {
        Sounds s = sound_->calls;
        sound_->calls.clear();
        return s;
    }
    bool visible(MainBox b) { return box(b)->isVisible(); }

    std::string myDatBytes() {
        std::ifstream in(root_ / "dat" / "my.dat", std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // The player as the save file holds it.
    tmy saved() {
        tmy m;
        int bad = 0;
        EXPECT_TRUE(ParseMyDat(myDatBytes(), m, &bad, nullptr));
        return m;
    }

    std::filesystem::path root_;
    RecordingSoundService* sound_ = nullptr;
    ScriptedDialogs* dialogs_ = nullptr;
    std::unique_ptr<Game> game_;
};

}  // namespace kolmar::test
