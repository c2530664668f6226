#pragma once
// The duel's message area: messages revealed a byte at a time and waits for
// the player's click. The Qt pane paces itself by a clock and waits in an
// event loop; the recording pane keeps the lines and returns at once.
#include <functional>
#include <string>
#include <vector>

namespace kolmar {

namespace wait_flag {
inline constexpr int kIdle = 1;
inline constexpr int kWaiting = 0;
inline constexpr int kClosed = -1;
}  // namespace wait_flag

class MessagePane {
public:
    virtual ~MessagePane() = default;
    // Replace the text by `text`, revealed step by step.
    virtual void showLine(const std::string& text) = 0;
    // Write `text` on a new line under the current text.
    virtual void addLine(const std::string& text) = 0;
    // Wait for the player's click (at once when the window is closed).
    virtual void waitClick() = 0;
    // The current caption of the message label.
    virtual std::string caption() const = 0;

    int waitFlag() const { return waitFlag_; }
    void setWaitFlag(int v) { waitFlag_ = v; }
    bool closed() const { return waitFlag_ == wait_flag::kClosed; }

protected:
    int waitFlag_ = wait_flag::kIdle;
};

// For tests and tools: records every message, never waits.
class RecordingMessagePane final : public MessagePane {
public:
    struct Entry {
        enum Kind { Show, Add, Wait } kind;
        std::string text;
        bool operator==(const Entry&) const = default;
    };
    void showLine(const std::string& text) override;
    void addLine(const std::string& text) override;
    void waitClick() override;
    std::string caption() const override { return caption_; }

    // When false, nothing is stored (fast simulation); the caption still is.
    bool keepLog = true;
    std::vector<Entry> log;
    // Called at every waitClick, e.g. to close the window mid-sequence.
    std::function<void()> onWait;

private:
    std::string caption_;
};

}  // namespace kolmar
