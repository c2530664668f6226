#pragma once
// SIGTERM (log-out, shutdown, kill) and SIGINT (Ctrl+C) end the game the way
// its windows do. The handler only writes a byte to a socket; the event loop
// reads it and runs onSignal. From then on both signals have their default
// action again, so a second one ends the program at once, whatever the first
// is still doing.
#include <QObject>

#include <functional>

class QSocketNotifier;

namespace kolmar {

class QuitSignals final : public QObject {
public:
    // One at a time: the handlers are process-wide.
    explicit QuitSignals(std::function<void()> onSignal, QObject* parent = nullptr);
    ~QuitSignals() override;
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

private:
    void received();

    std::function<void()> onSignal_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace kolmar
