// Starts the game as its main() does and exits once the START screen's line
// of Japanese has first painted: the launch-to-screen time, measured from
// outside.
#include "app/game.h"
#include "tools/startup/exit_on_paint.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    kolmar::Game game(QCoreApplication::applicationDirPath().toStdString());
    ExitOnPaint filter;
    game.mainWindow().box(kolmar::MainBox::Start)->findChild<QLabel*>()->installEventFilter(&filter);
    game.show();
    return app.exec();
}
