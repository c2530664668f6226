#include "app/game.h"

#include "app/duel_link.h"
#include "app/qt_dialogs.h"
#include "collection/collection_screen.h"
#include "sound/sdl_sound_service.h"

#include <QEvent>
#include <QTimer>

#include <chrono>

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
    // Screens of later features connect themselves here.
    // Deck, icons, shop, synthesis and passwords.
    main_->installCollectionScreens(buildCollectionScreens(*main_));
    // Request screen and duel window.
    duel_ = std::make_unique<DuelLink>(*main_, *dialogs_,
                                       dynamic_cast<QtDialogs*>(dialogs_.get()) != nullptr);
}

namespace {

// Opens the audio device once the main window first paints.
class StartAudioOnPaint : public QObject {
public:
    StartAudioOnPaint(QObject* parent, SdlSoundService* sdl) : QObject(parent), sdl_(sdl) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint && sdl_) {
            sdl_->startDevice();
            sdl_ = nullptr;
            deleteLater();
        }
        return false;
    }

private:
    SdlSoundService* sdl_;
};

}  // namespace

void Game::show() {
    if (sdl_) {
        main_->installEventFilter(new StartAudioOnPaint(main_.get(), sdl_));
        // Should no paint come (a minimised start), the music still begins.
        QTimer::singleShot(1000, main_.get(), [sdl = sdl_] { sdl->startDevice(); });
    }
    main_->show();
}

}  // namespace kolmar
