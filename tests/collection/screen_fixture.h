/*
 * Input from a test goes through QTest to the widgets of a TableScreen, from there to the session,
 * and the session's onChanged callback redraws the screens. Calls made directly on a model go
 * through Drawn, which redraws when the call ends. Results are read back from the widgets, from
 * the player in memory, or from the save file, which differ until something saves. Each test gets
 * its own folder and host, so saving in one test cannot affect another.
 */
#pragma once
// The five collection screens over a stand-in host: the player's data loaded
// from a private copy of the runtime folder, recorded sounds, scripted
// message boxes, and a plain window that shows one screen at a time. The
// QApplication comes from qt_app.cpp.
#include "app/screens/table_screen.h"
#include "collection/screen_models.h"
#include "data/player_data.h"
#include "game/dialogs.h"
#include "game/layout.h"
#include "game/session.h"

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
#include <map>
#include <sstream>
#include <unistd.h>

namespace kolmar::test {

using Sound = std::pair<int, std::string>;
using Sounds = std::vector<Sound>;

// The session with the screens drawn from it in a plain window, recorded
// sounds and scripted message boxes.
class TestCollectionHost {
public:
    // The fixed seed makes random draws repeat from run to run. The session receives pointers to
    // the three services, which this object owns.
    explicit TestCollectionHost(const std::filesystem::path& root)
        : random_(42), session_(SessionOptions{GamePaths{root}, "", &sound_, &dialogs_, &random_}) {
        // Loading comes before the first render so the screens start from real data; the result is
        // kept for the fixture to assert on.
        loaded = LoadData(session_.data());
        window.resize(353, 413);
        for (MainBox b : {MainBox::Start, MainBox::Deck, MainBox::Icon, MainBox::Shop, MainBox::Synthesis,
                          MainBox::Password}) {
            // The window is the Qt parent and deletes the screens, so nothing here deletes them.
            auto* screen = new TableScreen(layout::screen(b), session_, root, &window);
            screen->move(0, 0);
            screens_[b] = screen;
        }
        // Set once every screen exists, because render() walks the whole map.
        session_.onChanged = [this] { render(); };
        render();
    }
    // The callback captures this, and screens_ is destroyed before session_; clearing it keeps a
    // late change from rendering into a map that is gone.
    ~TestCollectionHost() { session_.onChanged = nullptr; }

    // Hidden screens are redrawn too, so a test may read widgets of a box that is not showing.
    // Visibility follows the session's current box.
    void render() {
        for (auto& [b, screen] : screens_) {
            screen->render(session_.view(b));
            screen->setVisible(b == session_.box());
        }
    }
    GameSession& session() { return session_; }
    CollectionModels& models() { return session_.models(); }
    GameData& data() { return session_.data(); }
    tmy& my() { return session_.my(); }
    const Catalogue& cat() { return session_.cat(); }
    Settings& settings() { return session_.settings(); }
    void saveData() { session_.saveData(); }
    void showBox(MainBox b) { session_.showBox(b); }
    // Throws std::out_of_range for a box that the constructor did not create.
    TableScreen* box(MainBox b) const { return screens_.at(b); }
    RecordingSoundService& recorded() { return sound_; }

    LoadResult loaded;
    QWidget window;

private:
    RecordingSoundService sound_;
    ScriptedDialogs dialogs_;
    SeededRandom random_;
    // Must stay below the three services: members are built in declaration order and destroyed in
    // reverse, so the services outlive the session that points to them.
    GameSession session_;
    std::map<MainBox, TableScreen*> screens_;

public:
    // These references bind to members of dialogs_ and session_, so they have to be declared after
    // both.
    std::vector<std::string>& shown = dialogs_.shown;   // information boxes
    std::vector<std::string>& asked = dialogs_.asked;   // Yes/No questions
    std::vector<bool>& answers = dialogs_.answers;      // then Yes
    int& SelectedCard = session_.SelectedCard;
    int& SelectedIcon = session_.SelectedIcon;
};

// A screen's model; the screens are drawn again once a call on it is done,
// as the front end does after each input.
template <class Model>
class Drawn {
public:
    // Leaves null pointers so that the fixture can hold these before SetUp assigns real ones; do
    // not use one earlier.
    Drawn() = default;
    Drawn(Model& m, TestCollectionHost& h) : model_(&m), host_(&h) {}
    // A temporary that lives to the end of the full expression. In screens_.deck->enter(), the
    // arrow on Drawn yields a Call, the arrow on Call yields the model, enter() runs, and then the
    // destructor redraws.
    struct Call {
        Model* model;
        TestCollectionHost* host;
        Model* operator->() const { return model; }
        ~Call() { host->render(); }
    };
    Call operator->() const { return {model_, host_}; }
    // Reaches the model with no redraw, so the caller must call render() before looking at
    // widgets.
    Model& operator*() const { return *model_; }

private:
    Model* model_ = nullptr;
    TestCollectionHost* host_ = nullptr;
};

// The screens' models, by the names the screens had.
struct ScreenModels {
    Drawn<DeckModel> deck;
    Drawn<IconModel> icon;
    Drawn<ShopModel> shop;
    Drawn<SynthesisModel> synthesis;
    Drawn<PasswordModel> password;
};

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(qApp, nullptr);  // made by qt_app.cpp
        static int serial = 0;
        // Process id plus a counter keeps folders apart between parallel runs and between tests of
        // one run.
        root_ = std::filesystem::temp_directory_path() /
                ("kolmar-collection-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        // A folder may remain from an earlier process that had the same id and did not finish.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "cg");
        const std::filesystem::path runtime(KOLMAR_RUNTIME_DIR);
        std::filesystem::copy(runtime / "dat", root_ / "dat", std::filesystem::copy_options::recursive);
        // The pictures are optional. The cg folder already exists in the copy, so the screens get
        // a folder either way.
        if (std::filesystem::exists(runtime / "cg"))
            std::filesystem::copy(runtime / "cg", root_ / "cg",
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing);
        host_ = std::make_unique<TestCollectionHost>(root_);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a
        // player that did not load.
        ASSERT_TRUE(host_->loaded.ok) << host_->loaded.error;
        CollectionModels& models = host_->models();
        // Aggregate initialisation: the order here must match the member order of ScreenModels.
        screens_ = {{models.deck, *host_}, {models.icon, *host_}, {models.shop, *host_}, {models.synthesis, *host_},
                    {models.password, *host_}};
        host_->showBox(MainBox::Start);
        host_->window.show();
        // A known player: nothing owned, empty deck and slots.
        tmy& m = my();
        m.card_count.fill(0);
        m.icon_count.fill(0);
        m.deck.fill(-1);
        m.icon_equip1 = m.icon_equip2 = -1;
        m.money = 0;
        m.wins = m.duels = 0;
        host_->saveData();  // the file matches memory from here on
        ASSERT_TRUE(host_->shown.empty());
        // Drops whatever the setup played, so tests start with an empty record.
        takeSounds();
    }
    void TearDown() override {
        // The host goes first so that the session and screens are gone before their folder is
        // deleted.
        host_.reset();
        std::filesystem::remove_all(root_);
    }

    TestCollectionHost& host() { return *host_; }
    tmy& my() { return host_->my(); }
    const Catalogue& cat() { return host_->cat(); }
    std::int32_t& cards(int k) { return my().card_count[static_cast<std::size_t>(k)]; }
    std::int32_t& icons(int i) { return my().icon_count[static_cast<std::size_t>(i)]; }

    QGroupBox* box(MainBox b) { return host_->box(b); }
    template <class W>
    W* widget(MainBox b, const char* name) {
        // Looks the widget up by Qt object name and type. The check is non-fatal because a
        // function returning a value cannot use ASSERT, so a wrong name yields null after the
        // message.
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

    static void clickRow(QListWidget* l, int row) {
        // A fatal check leaves just this helper; the calling test carries on.
        ASSERT_NE(l->item(row), nullptr) << row;
        // The row must be scrolled into view first, since the click goes to its rectangle in
        // viewport coordinates and long lists show a part of their rows.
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
        Sounds s = host_->recorded().calls;
        host_->recorded().calls.clear();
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
        // Parses the file anew on each call, so it shows what has really been saved rather than
        // what is in memory.
        tmy m;
        EXPECT_TRUE(ParseMyDat(myDatBytes(), m, nullptr, nullptr));
        return m;
    }

    std::filesystem::path root_;
    std::unique_ptr<TestCollectionHost> host_;
    ScreenModels screens_;
};

}  // namespace kolmar::test
