// The game's entry: the main window first (it loads the data), then the duel
// window, hidden, then the event loop until the main window closes.
#include "app/game.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ｔ．Ｌ．"));
    kolmar::Game game(QCoreApplication::applicationDirPath().toStdString());
    game.show();
    return app.exec();
}
