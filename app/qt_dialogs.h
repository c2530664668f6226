#pragma once
#include "app/dialogs.h"

class QWidget;

namespace kolmar {

// Modal boxes over a parent window; multi-line texts use "\r" between lines.
class QtDialogs final : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent) : parent_(parent) {}
    void information(const std::string& text) override;
    bool yesNo(const std::string& text) override;
    void setParent(QWidget* parent) { parent_ = parent; }

private:
    QWidget* parent_;
};

}  // namespace kolmar
