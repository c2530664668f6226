#pragma once
// The duel window as the session drives it (DuelWindowPort), built on first
// use: a start-up shows none.
#include "app/main_window.h"
#include "game/dialogs.h"
#include "game/session.h"

#include <memory>

namespace kolmar {

class DuelWindow;

class DuelLink final : public DuelWindowPort {
public:
    // realDialogs: message boxes of the duel window appear over it; with
    // stand-in dialogs (tests) they go to `dialogs` like the main window's.
    DuelLink(MainWindow& main, GameSession& session, Dialogs& dialogs, bool realDialogs);
    ~DuelLink() override;

    DuelWindow& window();
    // The request screen (duel_box1) of the main window.
    TableScreen& requestBox() { return *main_.box(MainBox::Duel); }
    // The main window as the duel sees it.
    GameSession& host() { return session_; }

    void prepare(int role) override;
    void begin() override;
    void hide() override;
    bool showing() const override;
    void close() override;
    // Closes the duel window if a duel shows in it, as its close button does.
    void closeOpenDuel() {
        if (showing()) close();
    }

private:
    MainWindow& main_;
    GameSession& session_;
    Dialogs& dialogs_;
    bool realDialogs_;
    std::unique_ptr<DuelWindow> window_;
};

}  // namespace kolmar
