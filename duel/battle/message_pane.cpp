#include "duel/battle/message_pane.h"

#include "data/cp932.h"

namespace kolmar {
namespace {

std::string padded(const std::string& text) {
    return cp932Length(text) % 2 == 1 ? text + " " : text;
}

}  // namespace

void RecordingMessagePane::showLine(const std::string& text) {
    if (closed()) return;
    caption_ = padded(text);
    if (keepLog) log.push_back({Entry::Show, text});
}

void RecordingMessagePane::addLine(const std::string& text) {
    if (closed()) return;
    std::string line = padded(text);
    caption_ = caption_.empty() ? line : caption_ + "\r" + line;
    if (keepLog) log.push_back({Entry::Add, text});
}

void RecordingMessagePane::waitClick() {
    if (closed()) return;
    if (keepLog) log.push_back({Entry::Wait, std::string()});
    if (onWait) onWait();
    if (!closed()) waitFlag_ = wait_flag::kIdle;
}

}  // namespace kolmar
