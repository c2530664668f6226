// The yardstick: a Qt program that shows one empty window and exits when it
// first paints.
#include <QApplication>
#include <QEvent>
#include <QWidget>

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
    QWidget w;
    w.resize(360, 440);
    ExitOnPaint filter;
    w.installEventFilter(&filter);
    w.show();
    return app.exec();
}
