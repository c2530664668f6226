#include "duel/battle/duel_view.h"

namespace kolmar {

RecordingDuelView::RecordingDuelView() = default;

bool RecordingDuelView::askYesNo(const std::string& text) {
    questions.push_back(text);
    if (answers.empty()) return true;
    bool a = answers.front();
    answers.pop_front();
    return a;
}

}  // namespace kolmar
