#include "app/game.h"

#include "app/duel_link.h"
#include "app/qt_dialogs.h"
#include "collection/collection_screen.h"
#include "sound/sdl_sound_service.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <chrono>
#include <functional>

namespace kolmar {

Game::Game(const std::filesystem::path& root) : Game(GameOptions{root, nullptr, nullptr, 0}) {}

Game::Game(GameOptions o) {
    data_.paths.root = o.root;
    settings_.load(data_.paths.dat("kolmar.defaults.ini"));
    settings_.load(data_.paths.dat("kolmar.ini"));  // the player's own, if any
    if (o.sound) {
        sound_ = std::move(o.sound);
    } else {
        auto sdl = std::make_unique<SdlSoundService>(data_.paths.root / "dat",
                                                      SdlSoundOptions{.deferDevice = true});
        sdl_ = sdl.get();
        sound_ = std::move(sdl);
    }
    QtDialogs* qtDialogs = nullptr;
    if (o.dialogs) {
        dialogs_ = std::move(o.dialogs);
    } else {
        auto d = std::make_unique<QtDialogs>(nullptr);
        qtDialogs = d.get();
        dialogs_ = std::move(d);
    }
    std::uint64_t seed = o.seed;
    if (seed == 0) {
        seed = static_cast<std::uint64_t>(
            std::chrono::high_resolution_clock::now().time_since_epoch().count());
    }
    random_ = std::make_unique<SeededRandom>(seed);

    MainServices s{&data_, sound_.get(), random_.get(), dialogs_.get(), &settings_};
    main_ = std::make_unique<MainWindow>(s);
    if (qtDialogs) qtDialogs->setParent(main_.get());
    wire();
}

Game::~Game() = default;

void Game::wire() {
    // Screens of later features connect themselves here. The collection
    // screens (deck, icons, shop, synthesis, passwords) are not on the START
    // screen: built once it is up, or when first asked for.
    main_->deferCollectionScreens([main = main_.get()] { return buildCollectionScreens(*main); });
    // Request screen and duel window.
    duel_ = std::make_unique<DuelLink>(*main_, *dialogs_,
                                       dynamic_cast<QtDialogs*>(dialogs_.get()) != nullptr);
    duel_->closeInterruptedDuel();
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
