#pragma once
// One complete game: the player's data, the services and both windows, wired
// in one place. A test can hold two of them at once.
#include "app/main_window.h"
#include "data/player_data.h"
#include "data/random_source.h"
#include "data/settings.h"
#include "game/dialogs.h"
#include "game/session.h"
#include "sound/sound_service.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

namespace kolmar {

class QtDialogs;
class SdlSoundService;
class DuelLink;

struct GameOptions {
    std::filesystem::path root;               // the program's folder (locations.h)
    std::unique_ptr<SoundService> sound;      // null: the SDL mixer
    std::unique_ptr<Dialogs> dialogs;         // null: Qt message boxes
    std::uint64_t seed = 0;                   // 0: from the clock
};

class Game {
public:
    explicit Game(GameOptions options);
    explicit Game(const std::filesystem::path& root);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    void show();
    // What SIGTERM and SIGINT do: in a duel its window closes first, as its
    // close button does; then the main window closes and the event loop ends.
    void quitOnRequest();
    MainWindow& mainWindow() { return *main_; }
    GameSession& session() { return *session_; }
    GameData& data() { return session_->data(); }
    SoundService& sound() { return *sound_; }
    Dialogs& dialogs() { return *dialogs_; }
    Settings& settings() { return session_->settings(); }
    RandomSource& random() { return *random_; }
    // The request screen, the duel window and their ties to the main window.
    DuelLink& duel() { return *duel_; }

private:
    std::unique_ptr<SoundService> sound_;
    SdlSoundService* sdl_ = nullptr;  // sound_ when it is the real mixer
    std::unique_ptr<Dialogs> dialogs_;
    std::unique_ptr<RandomSource> random_;
    std::unique_ptr<GameSession> session_;
    std::unique_ptr<MainWindow> main_;
    std::unique_ptr<DuelLink> duel_;  // after main_: goes first
};

// Runs a game until it ends, as the program does: SIGTERM and SIGINT end it
// the way its windows close, from the first box of start-up on. `started`
// runs once the main window is shown.
int runGame(GameOptions options, const std::function<void(Game&)>& started = {});

}  // namespace kolmar
