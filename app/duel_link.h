#pragma once
// The duel side of the main window: the request screen, the duel window and
// the main window as the duel sees it (DuelHost).
#include "app/dialogs.h"
#include "app/main_window.h"
#include "duel/battle/duel_host.h"

#include <functional>
#include <memory>

namespace kolmar {

class DuelRequestBox;
class Tform2;

// DuelHost over TForm1.
class MainWindowDuelHost final : public DuelHost {
public:
    explicit MainWindowDuelHost(TForm1& form1) : form1_(form1) {}
    void setDuelWindow(QWidget* w) { duelWindow_ = w; }

    void saveData() override { form1_.saveData(); }
    bool bgmOn() const override { return form1_.bgmOn; }
    void setBgmOn(bool on) override { form1_.bgmOn = on; }
    void showShopButton() override;
    void showGouseiButton() override;
    void returnToMain() override;
    void quitProgram() override;

    // What ends the program; by default the main window closes and the event
    // loop stops. Tests replace it.
    std::function<void()> quit;

private:
    TForm1& form1_;
    QWidget* duelWindow_ = nullptr;
};

class DuelLink {
public:
    // realDialogs: message boxes of the duel window appear over it; with
    // stand-in dialogs (tests) they go to `dialogs` like the main window's.
    DuelLink(TForm1& form1, Dialogs& dialogs, bool realDialogs);
    ~DuelLink();

    // Both are built on first use: a start-up shows neither.
    Tform2& window();
    DuelRequestBox& requestBox();
    MainWindowDuelHost& host() { return host_; }

    // START's "デュエルを申しこむ" (3) and "デュエルを受ける" (4).
    void requestDuel(int role);
    void start();   // "スタート"
    void cancel();  // "キャンセル"

private:
    TForm1& form1_;
    Dialogs& dialogs_;
    bool realDialogs_;
    MainWindowDuelHost host_;
    std::unique_ptr<Tform2> window_;
    DuelRequestBox* box_ = nullptr;  // owned by the main window
};

}  // namespace kolmar
