// Opens the duel window on a duel in the middle of the local turn (a target
// marker blinking, every label filled) and lets it sit idle for a while; then
// plays the summon and sparkle animations back to back, and idles again;
// prints how much of one core the process used in each.
//
//   kolmar-duelidle [seconds]      (QT_QPA_PLATFORM=offscreen works headless)
//   kolmar-duelidle --frames DIR   three frames of each animation, as the
//                                  screen shows them, into DIR (under X)
#include "data/catalogue.h"
#include "data/player_data.h"
#include "data/random_source.h"
#include "duel/battle/duel_host.h"
#include "duel/battle/unit_pictures.h"
#include "duel/present/status_display.h"
#include "duel/ui/duel_window.h"
#include "sound/sound_service.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return s(u.ru_utime) + s(u.ru_stime);
}

double secondsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Wall and CPU seconds that run() took.
struct Spent {
    double wall, cpu;
    double percent() const { return 100.0 * cpu / wall; }
};
template <class Run>
Spent spentOn(Run run) {
    const double cpu0 = cpuSeconds();
    const auto wall0 = std::chrono::steady_clock::now();
    run();
    return {secondsSince(wall0), cpuSeconds() - cpu0};
}

void fillDuel(kolmar::Duel& d) {
    using namespace kolmar;
    const int cards[] = {0, 1, 2, 3, 4, 5, 6};
    for (int k = 1; k <= 6; ++k) {
        d.buildUnit(k, cards[k]);
        if (d.unit(k).name.empty()) d.unit(k).name = "兵" + std::to_string(k);
        d.unit(k).badStatus = k % 3;
        d.unit(k).goodStatus = k % 4;
        d.view.setPicture(k <= 3 ? static_cast<Control>(static_cast<int>(Control::my_cg1) + k - 1)
                                 : static_cast<Control>(static_cast<int>(Control::e_cg1) + k - 4),
                          CardPicturePath(cards[k]));
    }
    d.st.opponentIcons = {77, 47};
    d.st.phase = phase::kChooseSkill;
    d.st.turn = 3;
    d.st.mode = 7;
    d.track = 4;
    d.st.attacker = 2;
    d.st.target = 5;
    d.placeMarkers(2, 5);
    // The boxes of a duel under way, the skill offer up.
    for (Control c : {Control::my_box, Control::enemy_box, Control::waza_box, Control::waza_box2,
                      Control::m1, Control::m2, Control::pass_b, Control::side_l})
        d.view.setVisible(c, true);
    d.view.setVisible(Control::INPUT_box, false);
}

// Start, middle and end of each animation: the summon on the own side, the
// sparkle on the opponent's.
bool saveFrames(kolmar::DuelWindow& window, const std::string& dir) {
    using kolmar::Animation;
    struct Shot {
        Animation kind;
        const char* picture;
        int phase;
        const char* said;  // the message the animation follows
        int steps[3];
        const char* name;
    };
    const Shot shots[] = {
        {Animation::Summon, "cg/s_jil.bmp", kolmar::phase::kChooseSkill, "召喚＞ジル", {3, 20, 61}, "summon"},
        {Animation::Sparkle, "", kolmar::phase::kOpponentTurn, "＞魔剣 (MP -1)", {1, 10, 19}, "sparkle"},
    };
    const char* const when[] = {"start", "middle", "end"};
    // Units of a real duel for the pictures.
    const int cards[] = {0, 72, 80, 85, 83, 87, 75};
    for (int k = 1; k <= 6; ++k) {
        window.duel().buildUnit(k, cards[k]);
        kolmar::showCardPicture(window.duel(), k);
    }
    window.duel().unit(3).hp = 4;
    window.duel().unit(5).goodStatus = kolmar::status::kShield;
    {
        QEventLoop refresh;  // the labels follow at the window's next refresh
        QTimer::singleShot(200, &refresh, &QEventLoop::quit);
        refresh.exec();
    }
    bool ok = true;
    window.pane().setPace(0, 100);
    for (const Shot& shot : shots) {
        window.duel().st.phase = shot.phase;
        window.pane().showLine(shot.said);
        window.onAnimationStep = [&](int step) {
            for (int i = 0; i < 3; ++i) {
                if (step != shot.steps[i]) continue;
                // What the screen shows now: the animation waits meanwhile.
                QApplication::processEvents();
                const QPixmap frame = window.screen()->grabWindow(window.winId());
                const std::string file = dir + "/" + shot.name + "-" + when[i] + ".png";
                ok &= frame.save(QString::fromStdString(file), "PNG");
                std::printf("%s\n", file.c_str());
            }
        };
        window.view().playAnimation(shot.kind, shot.picture);
    }
    window.onAnimationStep = nullptr;
    window.duel().st.phase = kolmar::phase::kChooseSkill;
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool frames = argc > 2 && std::string(argv[1]) == "--frames";
    const double seconds = argc > 1 && !frames ? std::atof(argv[1]) : 10.0;

    kolmar::tmy my;
    my.icon_equip1 = 45;
    my.icon_equip2 = -1;
    kolmar::Catalogue cat;
    cat.installBuiltins();
    kolmar::SilentSoundService sound;
    kolmar::SeededRandom random(1);
    kolmar::RecordingDuelHost host;
    kolmar::DuelWindowServices s;
    s.my = &my;
    s.cat = &cat;
    s.sound = &sound;
    s.random = &random;
    s.host = &host;
    s.root = KOLMAR_RUNTIME_DIR;
    s.yesNo = [](const std::string&) { return true; };
    s.notice = [](const std::string&) {};

    kolmar::DuelWindow window(s);
    fillDuel(window.duel());
    window.show();

    // Runs the window's events for a while. (Not app.exec() and quit(): quit
    // would close the window.)
    auto idle = [](int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    };
    // Let the window settle (first paint, fonts) before measuring.
    idle(1000);
    if (frames) return saveFrames(window, argv[2]) ? 0 : 1;

    // Two idle screens: choosing (the target marker blinks at every refresh)
    // and waiting for the opponent's number (no marker).
    for (bool marker : {true, false}) {
        QWidget* mark = window.control(kolmar::Control::mark_l2);
        window.view().setVisible(kolmar::Control::mark_l2, marker);
        idle(200);
        // Count the marker's repaints, so the figure is known to include them.
        struct PaintCounter final : QObject {
            int n = 0;
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::Paint) ++n;
                return false;
            }
        } paints;
        mark->installEventFilter(&paints);

        const Spent t = spentOn([&] { idle(static_cast<int>(seconds * 1000)); });
        mark->removeEventFilter(&paints);

        std::printf("%-34s %5.1f s idle, %.3f s CPU: %.2f %% of one core (%.0f us per 50-ms tick, "
                    "%d marker repaints)\n",
                    marker ? "choosing, target marker blinking:" : "waiting, no marker:", t.wall, t.cpu,
                    t.percent(), 1e6 * t.cpu / (t.wall * 20.0), paints.n);
    }

    // While an animation plays (one after another for the whole time), and
    // once they have ended: back at the choosing screen's figure.
    window.view().setVisible(kolmar::Control::mark_l2, true);
    struct Playing {
        const char* label;
        kolmar::Animation kind;
        const char* picture;
    };
    for (const Playing& p : {Playing{"summon animation playing:", kolmar::Animation::Summon, "cg/s_jil.bmp"},
                             Playing{"sparkle animation playing:", kolmar::Animation::Sparkle, ""}}) {
        int played = 0;
        const Spent t = spentOn([&] {
            for (const auto t0 = std::chrono::steady_clock::now(); secondsSince(t0) < seconds; ++played)
                window.view().playAnimation(p.kind, p.picture);
        });
        std::printf("%-34s %5.1f s, %.3f s CPU: %.2f %% of one core (%d animations of %.0f ms)\n", p.label,
                    t.wall, t.cpu, t.percent(), played, 1000.0 * t.wall / played);
    }
    {
        const Spent t = spentOn([&] { idle(static_cast<int>(seconds * 1000)); });
        std::printf("%-34s %5.1f s idle, %.3f s CPU: %.2f %% of one core\n", "after them, target marker blinking:",
                    t.wall, t.cpu, t.percent());
    }

    // For scale: the bare event loop waking 20 times a second (window hidden,
    // so its own timer is stopped).
    {
        window.hide();
        QTimer empty;
        empty.setInterval(50);
        QObject::connect(&empty, &QTimer::timeout, [] {});
        empty.start();
        idle(200);
        const Spent t = spentOn([&] { idle(static_cast<int>(seconds * 1000)); });
        std::printf("%-34s %5.1f s idle, %.3f s CPU: %.2f %% of one core\n",
                    "an empty 50-ms timer, no window:", t.wall, t.cpu, t.percent());
    }

    // The refresh alone through the window's real labels (marker hidden, so
    // nothing repaints): what one call of the 50-ms handler costs.
    window.view().setVisible(kolmar::Control::mark_l2, false);
    constexpr int kCalls = 20000;
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kCalls; ++i) kolmar::refreshStatusDisplay(window.duel());
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / kCalls;
    std::printf("%-34s %.1f us per call: %.3f %% of one core at 20 calls a second\n",
                "the refresh alone, real labels:", us, us * 20.0 / 1e4);
    return 0;
}
