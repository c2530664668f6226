// The yardstick: a Qt program that shows one empty window and exits when it
// first paints.
#include "tools/startup/exit_on_paint.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget w;
    w.resize(360, 440);
    ExitOnPaint filter;
    w.installEventFilter(&filter);
    w.show();
    return app.exec();
}
