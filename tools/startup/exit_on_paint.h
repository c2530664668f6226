#pragma once
// Ends the process the moment the watched widget first paints: what the
// start-up probes measure is launch to first picture.
#include <QEvent>
#include <QObject>

#include <cstdlib>

class ExitOnPaint : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) std::_Exit(0);
        return false;
    }
};
