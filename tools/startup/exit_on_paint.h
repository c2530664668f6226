#pragma once
// Ends the process once the watched widget has first painted (the exit is
// queued behind the paint, so the frame is finished, text and all): what the
// start-up probes measure is launch to first picture.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <cstdlib>

class ExitOnPaint : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            QMetaObject::invokeMethod(QCoreApplication::instance(), [] { std::_Exit(0); },
                                      Qt::QueuedConnection);
        return false;
    }
};
