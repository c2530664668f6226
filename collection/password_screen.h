#pragma once
// The password box (pass_box): a code grants its rare card, once.
#include "collection/collection_screen.h"

#include <QGroupBox>
#include <QLineEdit>

namespace kolmar {

class PasswordScreen final : public QGroupBox {
public:
    // BACK returns to deck (and refills it); nothing is saved there.
    PasswordScreen(CollectionHost& host, DeckScreen& deck);
    QLineEdit* edit() const { return pass_l_; }

private:
    void check();  // Button11 "OK"

    CollectionHost& host_;
    QLineEdit* pass_l_ = nullptr;
};

}  // namespace kolmar
