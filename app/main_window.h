#pragma once
// The main window: start-up, the START and HELP screens, navigation between
// the collection screens, and the services the duel window calls.
#include "app/dialogs.h"
#include "data/player_data.h"
#include "data/random_source.h"
#include "data/settings.h"
#include "sound/sound_service.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include <array>
#include <functional>

namespace kolmar {

enum class MainBox { Start, Duel, Deck, Icon, Shop, Gousei, Pass, Help };
constexpr int kMainBoxCount = 8;

// Everything the main window hands to its screens and to the duel window.
struct MainServices {
    GameData* data = nullptr;
    SoundService* sound = nullptr;
    RandomSource* random = nullptr;
    Dialogs* dialogs = nullptr;
    Settings* settings = nullptr;
};

class TForm1 : public QWidget {
    Q_OBJECT
public:
    // Runs the creation handler: loads the data, starts the title music and
    // shows the START screen (or stays in its design layout on a load error).
    explicit TForm1(MainServices services, QWidget* parent = nullptr);
    ~TForm1() override;

    GameData& data() { return *s_.data; }
    tmy& my() { return s_.data->my; }
    const Catalogue& cat() const { return s_.data->cat; }
    SoundService& sound() { return *s_.sound; }
    RandomSource& random() { return *s_.random; }
    Dialogs& dialogs() { return *s_.dialogs; }
    Settings& settings() { return *s_.settings; }

    // SaveData with its errors shown in message boxes; the caller carries
    // on whatever happened (the next save tries again).
    void saveData();
    // The rank text, also put into rank_l when the request screen has one.
    std::string updateRank();

    // Shows exactly one screen.
    void showBox(MainBox b);
    QGroupBox* box(MainBox b) const { return boxes_[static_cast<int>(b)]; }
    // Installs the real screen for b in place of the placeholder.
    void installBox(MainBox b, QGroupBox* screen);

    QPushButton* shopButton() const { return shop_b_; }
    QPushButton* gouseiButton() const { return gousei_b_; }
    QPushButton* button(const char* objectName) const;

    bool loadFailed() const { return loadFailed_; }
    bool bgmOn = true;  // the background-music switch
    int SelectedCard = -1;
    int SelectedIcon = -1;

    // Called by saveData with the fresh rank text (the request screen shows it).
    std::function<void(const std::string&)> onRankText;
    // Pressing the START screen's request/accept buttons (wired by the duel side).
    std::function<void(int role)> onDuelButton;
    // Opening deck building (fills its lists); wired by the collection side.
    std::function<void()> onDeckOpened;
    std::function<void()> onShopOpened;
    std::function<void()> onGouseiOpened;

private:
    void buildStartBox();
    void buildHelpBox();
    void buildPanel();
    QGroupBox* placeholder(MainBox b, const char* name, const char* caption, int w, int h);
    void startUp();
    void fillHelp();
    static void coverWhenFullSize(QGroupBox* box);
    void resetData();     // Button5
    void giftEverything();  // Button16

    MainServices s_;
    std::array<QGroupBox*, kMainBoxCount> boxes_{};
    QPushButton* shop_b_ = nullptr;
    QPushButton* gousei_b_ = nullptr;
    QLabel* pic_ = nullptr;
    QWidget* panel_ = nullptr;
    QPlainTextEdit* helpMemo_ = nullptr;
    bool loadFailed_ = false;
};

}  // namespace kolmar
