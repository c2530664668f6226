// The game's entry: the main window first (it loads the data), then the duel
// window, hidden, then the event loop until the main window closes or the
// session asks the program to end.
#include "app/game.h"
#include "app/quit_signals.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ｔ．Ｌ．"));
    kolmar::Game game(QCoreApplication::applicationDirPath().toStdString());
    kolmar::QuitSignals quitSignals([&game] { game.quitOnRequest(); });
    game.show();
    return app.exec();
}
