#include "app/game.h"

#include "app/duel_link.h"
#include "app/qt_dialogs.h"
#include "app/quit_signals.h"
#include "data/locations.h"
#include "data/program_info.h"
#include "sound/sdl_sound_service.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <chrono>
#include <functional>

namespace kolmar {

Game::Game(const std::filesystem::path& root) : Game(GameOptions{root, nullptr, nullptr, 0}) {}

Game::Game(GameOptions o) {
    // A folder build at root, or an installed game whose programs are there.
    // Where the player's files go is the desktop's business; the session is
    // handed the places.
    const Locations at = findLocations(o.root, kShareFromBin, XdgEnvironment::fromProcess());
    SessionOptions so{.paths = GamePaths{at.shipped, at.saves, at.settings, at.home}};
    if (at.installed) {
        // Before the load: a first start finds the shipped save in its place.
        so.placeProblem = preparePlayerFolder(at);
        if (so.placeProblem.empty()) so.placeProblem = seedSave(at);
    }
    if (o.sound) {
        sound_ = std::move(o.sound);
    } else {
        auto sdl = std::make_unique<SdlSoundService>(so.paths.root / "dat", SdlSoundOptions{.deferDevice = true});
        sdl_ = sdl.get();
        sound_ = std::move(sdl);
    }
    dialogs_ = o.dialogs ? std::move(o.dialogs) : std::make_unique<QtDialogs>(nullptr);
    auto* qtDialogs = dynamic_cast<QtDialogs*>(dialogs_.get());
    std::uint64_t seed = o.seed;
    if (seed == 0) {
        seed = static_cast<std::uint64_t>(
            std::chrono::high_resolution_clock::now().time_since_epoch().count());
    }
    random_ = std::make_unique<SeededRandom>(seed);

    so.sound = sound_.get();
    so.dialogs = dialogs_.get();
    so.random = random_.get();
    session_ = std::make_unique<GameSession>(so);
    main_ = std::make_unique<MainWindow>(*session_);
    // The request screen and the duel window.
    duel_ = std::make_unique<DuelLink>(*main_, *session_, *dialogs_, qtDialogs != nullptr);
    session_->endProgram = [this] {
        duel_->hide();
        main_->close();
        QCoreApplication::quit();
    };
    // The boxes of a failed load come before the window has a place.
    session_->startUp();
    main_->render();
    main_->place();
    if (qtDialogs) qtDialogs->setParent(main_.get());
    session_->closeInterruptedDuel();
}

Game::~Game() {
    session_->endProgram = nullptr;
}

namespace {

// Runs `then` a frame after the watched window first paints, so that the
// picture is on screen before it starts.
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget* window, std::function<void()> then)
        : QObject(window), then_(std::move(then)) {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint && then_) {
            QTimer::singleShot(16, parent(), std::move(then_));
            then_ = nullptr;
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> then_;
};

}  // namespace

void Game::quitOnRequest() {
    duel_->closeOpenDuel();
    main_->close();
    QCoreApplication::quit();
}

int runGame(GameOptions options, const std::function<void(Game&)>& started) {
    if (!options.dialogs) options.dialogs = std::make_unique<QtDialogs>(nullptr);
    Dialogs& boxes = *options.dialogs;
    Game* running = nullptr;
    bool ended = false;
    QuitSignals quitSignals([&] {
        if (running) {
            running->quitOnRequest();
            return;
        }
        // A box of start-up: nothing is unsaved yet (a duel a crash left
        // open is saved before its box), so the box goes and so does the
        // program, once start-up is through.
        ended = true;
        boxes.dismiss();
    });
    Game game(std::move(options));
    if (ended) return 0;
    running = &game;
    game.show();
    if (started) started(game);
    return QApplication::exec();
}

void Game::show() {
    // What the first picture does not need waits for it: the audio
    // libraries (loading them beside the window's own start-up slows both)
    // and the screens not shown.
    auto rest = [main = main_.get(), sdl = sdl_] {
        if (sdl) sdl->startDevice();
        main->buildDeferredScreens();
    };
    new AfterFirstPaint(main_.get(), rest);
    // Should no paint come (a minimised start), the rest still follows.
    QTimer::singleShot(1000, main_.get(), rest);
    main_->show();
}

}  // namespace kolmar
