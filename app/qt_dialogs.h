#pragma once
#include "game/dialogs.h"

class QMessageBox;
class QWidget;

namespace kolmar {

// Modal boxes over a parent window; multi-line texts use "\r" between lines.
class QtDialogs final : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent) : parent_(parent) {}
    void information(const std::string& text) override;
    void informationToPost(const std::string& text, const std::string& line) override;
    bool yesNo(const std::string& text) override;
    void dismiss() override;
    void setParent(QWidget* parent) { parent_ = parent; }

private:
    int run(QMessageBox& box);

    QWidget* parent_;
    QMessageBox* open_ = nullptr;
    bool dismissed_ = false;
};

}  // namespace kolmar
