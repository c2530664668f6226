// A whole game as its own process, for tests that signal or kill it: the
// game of the folder given, its quit signals as the program installs them,
// and message boxes written to stdout. "draw" requests a duel and presses
// スタート; "duel" goes on to play the player's part up to the first turn
// against numbers of its own. Each stage it reaches prints "READY <stage>".
#include "app/duel_link.h"
#include "app/game.h"
#include "duel/setup/verification.h"
#include "duel/ui/duel_window.h"
#include "app/screens/table_screen.h"

#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

void say(const std::string& what, const std::string& text = std::string()) {
    std::string line = what;
    if (!text.empty()) line += " " + text;
    for (char& c : line) {
        if (c == '\r' || c == '\n') c = '|';
    }
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Every box is printed; with `hold`, an information box then waits as a
// real one waits for a player who never comes.
class PrintedDialogs final : public kolmar::Dialogs {
public:
    explicit PrintedDialogs(bool hold) : hold_(hold) {}
    void information(const std::string& text) override {
        say("NOTICE", text);
        if (!hold_ || dismissed_) return;
        QEventLoop wait;
        holding_ = &wait;
        wait.exec();
        holding_ = nullptr;
    }
    bool yesNo(const std::string& text) override {
        say("ASK", text);
        return true;
    }
    void dismiss() override {
        dismissed_ = true;
        if (holding_) holding_->quit();
    }

private:
    bool hold_;
    bool dismissed_ = false;
    QEventLoop* holding_ = nullptr;
};

void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

void playToTheFirstTurn(kolmar::Game& game, bool drawOnly) {
    using kolmar::Control;
    kolmar::DuelLink& link = game.duel();
    kolmar::DuelWindow& window = link.window();
    window.pane().setPace(0, 5);
    auto* clicker = new QTimer(&window);
    clicker->setInterval(2);
    QObject::connect(clicker, &QTimer::timeout, &window, [&window] {
        if (window.pane().waiting()) click(window.control(Control::moji_l));
    });
    clicker->start();

    click(game.mainWindow().button("Button1"));
    click(link.requestBox().button("Button4"));
    say("READY drawn");
    if (drawOnly) return;
    const Control spins[] = {Control::num1, Control::num2, Control::num3, Control::num4, Control::num5};
    const int opponent[] = {20, 21, 22, -1, -1};
    for (int i = 0; i < 5; ++i) qobject_cast<QSpinBox*>(window.control(spins[i]))->setValue(opponent[i]);
    click(window.control(Control::Button1));
    qobject_cast<QLineEdit*>(window.control(Control::kensyou_l2))
        ->setText(QString::fromStdString(kolmar::VerificationIdText(window.duel().expectedId)));
    click(window.control(Control::input_b));
    say("READY duel");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <folder> start|draw|duel [--hold-notices]\n", argv[0]);
        return 2;
    }
    const std::string stage = argv[2];
    const bool hold = argc > 3 && std::strcmp(argv[3], "--hold-notices") == 0;
    QApplication app(argc, argv);
    const int status = kolmar::runGame(
        kolmar::GameOptions{argv[1], nullptr, std::make_unique<PrintedDialogs>(hold), 0}, [stage](kolmar::Game& game) {
            QTimer::singleShot(0, &game.mainWindow(), [&game, stage] {
                if (stage == "duel" || stage == "draw") {
                    playToTheFirstTurn(game, stage == "draw");
                } else {
                    say("READY start");
                }
            });
        });
    say("EXIT", std::to_string(status));
    return status;
}
