// Starts the game as its main() does and exits the moment the START screen
// first paints: the launch-to-screen time, measured from outside.
#include "app/game.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>

#include <cstdlib>

namespace {

class ExitOnPaint : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) std::_Exit(0);
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    kolmar::Game game(QCoreApplication::applicationDirPath().toStdString());
    ExitOnPaint filter;
    game.mainWindow().box(kolmar::MainBox::Start)->installEventFilter(&filter);
    game.show();
    return app.exec();
}
