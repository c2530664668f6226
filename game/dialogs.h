#pragma once
// The main window's message boxes, behind one small interface so tests can
// answer them without a human.
#include <string>
#include <vector>

namespace kolmar {

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual void information(const std::string& text) = 0;
    // A notice ending in one line the player is to post in the chat; the box
    // offers to copy that line (kCopyLineCaption, duel_view.h).
    virtual void informationToPost(const std::string& text, const std::string& line) { information(text + "\n" + line); }
    // true for Yes.
    virtual bool yesNo(const std::string& text) = 0;
    // The program is ending: a box still open goes (as its OK or No would
    // answer it), and any later one answers so at once.
    virtual void dismiss() {}
    // A line-edit prompt is not needed: every entry lives on a screen.
};

// Answers from a script and records what was asked.
class ScriptedDialogs final : public Dialogs {
public:
    void information(const std::string& text) override { shown.push_back(text); }
    bool yesNo(const std::string& text) override {
        asked.push_back(text);
        if (answers.empty()) return defaultAnswer;
        bool a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
    std::vector<std::string> shown;
    std::vector<std::string> asked;
    std::vector<bool> answers;
    bool defaultAnswer = true;
};

}  // namespace kolmar
