#pragma once
// The main window's duel request screen (duel_box1): the chat phrase for the
// role, the refusal phrase, the rank text, and the Start and Cancel buttons.
#include <QGroupBox>

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kolmar {

class DuelRequestBox : public QGroupBox {
    Q_OBJECT
public:
    explicit DuelRequestBox(QWidget* parent = nullptr);

    // The caption, phrase and explanation of the role (3 or 4).
    void setRole(int role);
    void setRankText(const std::string& text);

    QPushButton* startButton() const { return start_; }    // Button4 "スタート"
    QPushButton* cancelButton() const { return cancel_; }  // Button3 "キャンセル"
    QLineEdit* phraseField() const { return phrase_; }     // duel_text
    QLineEdit* rankField() const { return rank_; }         // rank_l
    QLabel* explanation() const { return explanation_; }   // start_l2

private:
    QLineEdit* phrase_;
    QLineEdit* rank_;
    QLabel* explanation_;
    QPushButton* start_;
    QPushButton* cancel_;
};

}  // namespace kolmar
