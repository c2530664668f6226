// Walks one duel from the request to the first turn on a private copy of the
// runtime folder, and measures the process's CPU time while the duel window
// waits for a click (and, for comparison, while the number entry is open).
//
//   kolmar-duel-walk [--seconds N] [--shots DIR]
//
// Run it on a real display (or under Xvfb); with --shots it saves a picture
// of the screen at each step.
#include "app/duel_link.h"
#include "app/game.h"
#include "duel/setup/party_draw.h"
#include "duel/setup/verification.h"
#include "app/screens/table_screen.h"
#include "duel/ui/duel_window.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace kolmar;

namespace {

// utime + stime of this process, in seconds.
double cpuSeconds() {
    std::ifstream in("/proc/self/stat");
    std::string line;
    std::getline(in, line);
    // Fields after the command name, which is in parentheses.
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::stol(field);
        if (i == 15) stime = std::stol(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void pause(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Percent of one core used over `seconds` while the event loop runs.
double measure(double seconds) {
    const double c0 = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    pause(static_cast<int>(seconds * 1000));
    const double c1 = cpuSeconds();
    return 100.0 * (c1 - c0) / (static_cast<double>(wall.elapsed()) / 1000.0);
}

// A left press and release on a widget, as the player's mouse gives them.
void press(QWidget* w) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    const QPointF global = w->mapToGlobal(at);
    QMouseEvent down(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &up);
}

struct Shots {
    QString dir;
    int n = 0;
    void take(const char* name) {
        if (dir.isEmpty()) return;
        pause(150);
        QScreen* screen = QGuiApplication::primaryScreen();
        QPixmap p = screen->grabWindow(0);
        p.save(QStringLiteral("%1/%2-%3.png").arg(dir).arg(++n, 2, 10, QLatin1Char('0')).arg(QLatin1String(name)));
    }
};

fs::path privateRuntime(const fs::path& from) {
    char pattern[] = "/tmp/kolmar-idle-XXXXXX";
    fs::path root = mkdtemp(pattern);
    fs::create_directories(root / "dat");
    for (const auto& e : fs::directory_iterator(from / "dat")) {
        const std::string name = e.path().filename().string();
        if (name == "my.dat" || name.ends_with(".tmp")) continue;
        fs::copy_file(e.path(), root / "dat" / name);
    }
    fs::copy_file(from / "share" / "my.dat", root / "dat" / "my.dat");
    fs::create_directory_symlink(from / "cg", root / "cg");
    return root;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    double seconds = 10;
    Shots shots;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--seconds") seconds = std::stod(argv[i + 1]);
        if (a == "--shots") shots.dir = QString::fromLocal8Bit(argv[i + 1]);
    }
    if (!shots.dir.isEmpty()) QDir().mkpath(shots.dir);

    const fs::path root = privateRuntime(QCoreApplication::applicationDirPath().toStdString());
    // The question before the check is answered Yes, the notices recorded.
    GameOptions options{root, std::make_unique<SilentSoundService>(), std::make_unique<ScriptedDialogs>(), 7};
    auto game = std::make_unique<Game>(std::move(options));
    DuelLink& link = game->duel();
    DuelWindow& w = link.window();
    if (std::getenv("KOLMAR_PROBE_TRACE"))
        w.pane().onText = [](const std::string& t) { std::fprintf(stderr, "| %s\n", t.c_str()); };
    bool quit = false;
    link.host().quit = [&] { quit = true; };
    tmy& my = game->data().my;
    for (int s = 0; s < kDeckSlots; ++s) my.deck[static_cast<std::size_t>(s)] = s;
    my.icon_equip1 = -1;
    my.icon_equip2 = -1;
    my.checksum = ComputeChecksum(my);
    game->show();
    pause(300);
    shots.take("start");

    double waitCpu = -1, entryCpu = -1;
    int stage = 0;
    // Drives the sequence from inside its own waits.
    QTimer driver;
    driver.setInterval(50);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (!w.pane().waiting()) return;
        driver.stop();
        if (stage == 0) {
            shots.take("draw-wait");
            waitCpu = measure(seconds);
        } else if (stage == 1) {
            shots.take("warrior-number");
        }
        ++stage;
        w.pane().setWaitFlag(wait_flag::kIdle);
        w.pane().endWaits();
        driver.start();
    });
    driver.start();
    game->mainWindow().button("Button1")->click();
    pause(200);
    shots.take("request");
    link.requestBox().button("Button4")->click();  // returns with the number entry open
    driver.stop();
    shots.take("number-entry");
    entryCpu = measure(seconds / 2);

    // The opponent: three cards and no icons; its ID as the opponent would post it.
    const PartyNumbers opp{{20, 31, 42}, {-1, -1}};
    const Control spins[] = {Control::num1, Control::num2, Control::num3};
    for (int i = 0; i < 3; ++i)
        static_cast<QSpinBox*>(w.control(spins[i]))->setValue(opp.cards[static_cast<std::size_t>(i)]);
    stage = 10;
    driver.start();
    static_cast<QPushButton*>(w.control(Control::Button1))->click();
    driver.stop();
    shots.take("verification-id");
    static_cast<QLineEdit*>(w.control(Control::kensyou_l2))
        ->setText(QString::number(VerificationId(4, opp, ownParty(w.duel()), game->data().cat)));
    driver.start();
    static_cast<QPushButton*>(w.control(Control::input_b))->click();
    driver.stop();
    shots.take("first-turn");
    if (w.duel().st.phase == phase::kOpponentTurn) {
        // The opponent passes (unit 1 on unit 4, skill 72).
        static_cast<QLineEdit*>(w.control(Control::battle_num_l))->setText(QStringLiteral("14702"));
        driver.start();
        static_cast<QPushButton*>(w.control(Control::ba_b))->click();
        driver.stop();
    }
    if (w.duel().st.phase == phase::kChooseActor) {
        press(w.control(Control::my_cg1));
        press(w.control(Control::e_cg1));
        shots.take("skill-buttons");
    }
    if (!shots.dir.isEmpty()) {
        static_cast<QPushButton*>(w.control(Control::Button2))->click();
        shots.take("spectator-area");
    }

    std::printf("duel window waiting at a click: %.2f %% of one core over %.0f s\n", waitCpu, seconds);
    std::printf("number entry open, no wait:     %.2f %% of one core over %.0f s\n", entryCpu, seconds / 2);
    w.close();
    std::printf("closed: %s\n", quit ? "program ends" : "still running");
    game.reset();
    fs::remove_all(root);
    return 0;
}
