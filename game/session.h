#pragma once
// One game as both front ends drive it: the player's data and settings, the
// main window's screens and the buttons they show, the save points, the
// request screen, the record of a running duel's cards, and the main window
// as the duel sees it. It holds no window: a front end draws what view()
// says and forwards the player's input by the controls' names.
#include "collection/collection_host.h"
#include "collection/screen_models.h"
#include "data/drawn_cards.h"
#include "duel/battle/duel_host.h"
#include "duel/battle/roles.h"
#include "game/dialogs.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kolmar {

// The duel window, as far as the main window drives it. The front end that
// has one plugs it in; its duel calls the session back as its DuelHost.
class DuelWindowPort {
public:
    virtual ~DuelWindowPort() = default;
    // The last step of opening the request screen: the role, no battle mode,
    // no opponent icons, in the duel window's duel.
    virtual void prepare(int role) = 0;
    // "スタート": show the duel window and start the duel's setup.
    virtual void begin() = 0;
    virtual void hide() = 0;
    // Whether a duel shows in it.
    virtual bool showing() const = 0;
    // Closes it as its close button does.
    virtual void close() = 0;
};

// What one control shows now.
struct ControlView {
    bool visible = true;
    bool enabled = true;
    std::string text;                  // caption, label or field text
    const ListState* list = nullptr;   // a list's rows and highlight
    std::string picture;               // a picture box's file ("cg/unit7.bmp"), "" for none
    std::string pictureName;           // what the picture shows, for assistive technology
};

struct ScreenView {
    bool visible = false;
    std::string caption;
    std::vector<std::pair<std::string_view, ControlView>> controls;  // in the table's order
    const ControlView* find(std::string_view name) const;
};

struct SessionOptions {
    GamePaths paths{};  // dat/ (the catalogues, the defaults) and the player's places
    // Why the player's files have no usable place: the load fails as for a
    // damaged save (data/player_data.h).
    std::string placeProblem{};
    SoundService* sound = nullptr;
    Dialogs* dialogs = nullptr;
    RandomSource* random = nullptr;
    SaveStore* store = nullptr;  // the player's files; null: the files under paths
};

class GameSession final : public CollectionHost, public DuelHost {
public:
    explicit GameSession(const SessionOptions& o);
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // The main window's creation (TForm1's FormCreate): the data loaded (a
    // failure is told and leaves the design layout, with no music), the
    // title music, the money cap, START.
    void startUp();
    // Next, a duel that a crash interrupted (its record of the drawn cards
    // still names the save) is closed as its window would have been.
    void closeInterruptedDuel();

    // --- The player's input, by the window's control names ------------------
    // A button of the screen shown; false (nothing done) when no such button
    // is shown there.
    bool press(std::string_view button);
    // A mouse button on a list's row (-1: below the rows).
    void rowPressed(std::string_view list, int row);
    // The keyboard moved a list's highlight.
    void rowMoved(std::string_view list, int row);
    // An editable field's text as typed; Enter presses its button.
    void edited(std::string_view field, const std::string& text);
    void entered(std::string_view field);

    // --- What is shown ---------------------------------------------------------
    MainBox box() const { return box_; }
    bool mainShown() const { return mainShown_; }
    // Start-up stopped on a load error: the window keeps its design size and
    // shows no title picture.
    bool loadFailed() const { return loadFailed_; }
    ScreenView view(MainBox b) const;
    const std::string& rankText() const { return rankText_; }
    int requestRole() const { return requestRole_; }
    CollectionModels& models() { return models_; }

    // Runs after anything the session shows has changed.
    std::function<void()> onChanged;
    // How the front end ends the program (the duel window closed).
    std::function<void()> endProgram;
    // Tests: replaces endProgram.
    std::function<void()> quit;

    void setDuelWindow(DuelWindowPort* w) { duelWindow_ = w; }
    // Shows the main window with screen b (the duel window is gone).
    void showMain(MainBox b);

    // --- CollectionHost ---------------------------------------------------------
    GameData& data() override { return data_; }
    SoundService& sound() override { return *sound_; }
    RandomSource& random() override { return *random_; }
    Settings& settings() override { return settings_; }
    void information(const std::string& text) override { dialogs_->information(text); }
    bool yesNo(const std::string& text) override { return dialogs_->yesNo(text); }
    // SaveData with its errors told. With drawn cards out, their record
    // goes first (and when it cannot, the save is not made); once they are
    // back, it goes after the save that holds them.
    bool saveData() override;
    void showBox(MainBox b) override;

    // --- DuelHost -----------------------------------------------------------------
    bool bgmOn() const override { return bgmOn_; }
    void setBgmOn(bool on) override { bgmOn_ = on; }
    void showShopButton() override;
    void showGouseiButton() override;
    bool shopOffered() const override { return shopOffered_; }
    void withdrawShopButton() override;
    void returnToMain() override;
    void quitProgram() override;
    bool cardsDrawn(const DrawnCards& drawn) override;
    void cardsBack() override { keeper_.cardsBack(); }
    void duelNotStarted() override;

private:
    void changed();
    void requestDuel(int role);  // Button1Click, Button2Click
    void startDuel();            // Button4Click "スタート"
    void cancelRequest();        // Button3Click "キャンセル"
    void openHelp();             // Button13Click
    void openShop();             // shop_bClick
    void openSynthesis();        // gousei_bClick
    void resetData();            // Button5Click "初期化"
    void giftEverything();       // Button16Click "最強化"
    bool shown(std::string_view button) const;

    GameData data_;
    Settings settings_;
    SoundService* sound_;
    Dialogs* dialogs_;
    RandomSource* random_;
    CollectionModels models_;
    DrawnCardsKeeper keeper_;
    DuelWindowPort* duelWindow_ = nullptr;
    std::string notKept_;  // why the last draw could not be kept

    MainBox box_ = MainBox::Start;
    bool mainShown_ = true;
    bool loadFailed_ = false;
    bool bgmOn_ = true;  // the background-music switch
    bool shopOffered_ = false;    // shop_b
    bool gouseiOffered_ = false;  // gousei_b
    int requestRole_ = kRequesterRole;
    std::string rankText_;
};

}  // namespace kolmar
