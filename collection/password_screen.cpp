/*
 * Builds a group box with a line edit and two buttons, and redeems the typed text through
 * RedeemPassword. Enter in the edit and the OK button both run check(), which empties the edit
 * whether or not the code is granted. BACK hands over to the deck screen without saving.
 */
#include "collection/password_screen.h"

#include "collection/deck_screen.h"
#include "collection/password.h"
#include "widgets/ui_style.h"

namespace kolmar {

PasswordScreen::PasswordScreen(CollectionHost& host, DeckScreen& deck)
    : QGroupBox(QStringLiteral("ICON装備")), host_(host) {
    frameScreen(*this, "pass_box", 133);

    auto* hint = kolmar::infoLabel(this, "Label6", QRect(8, 20, 337, 34));
    hint->setText(QStringLiteral("なんらかの方法で、パスワードを入手した方は、ここへ入力してね"));
    // The Qt parent owns the edit and deletes it with the box, so the pointer kept here is for
    // access only.
    pass_l_ = new QLineEdit(this);
    pass_l_->setObjectName(QStringLiteral("pass_l"));
    pass_l_->setGeometry(8, 62, 200, 26);
    pass_l_->setFont(gameFont(17, false, false));
    pass_l_->setAccessibleName(QStringLiteral("パスワード"));
    auto* ok = collectionButton(this, "Button11", "OK", QRect(214, 62, 60, 26));
    auto* back = collectionButton(this, "Button12", "BACK", QRect(280, 62, 60, 26));

    connect(pass_l_, &QLineEdit::returnPressed, this, [this] { check(); });
    connect(ok, &QPushButton::clicked, this, [this] { check(); });
    // The lambda holds a reference to deck, so that screen must live as long as this button can be
    // clicked.
    connect(back, &QPushButton::clicked, this, [this, &deck] {
        host_.sound().PlayWaveCh0("1.wav");
        host_.showBox(MainBox::Deck);
        deck.fill();
    });
}

void PasswordScreen::check() {
    // The codes are read afresh each time and never shown or logged.
    const PasswordTable table = PasswordTableFromSettings(host_.settings());
    const Redemption r = RedeemPassword(host_.my(), host_.cat(), table, pass_l_->text().toStdString());
    if (r.outcome != Redemption::Outcome::Granted) {
        pass_l_->clear();
        host_.sound().PlayWaveCh0("no.wav");
        return;
    }
    host_.sound().PlayWaveCh0("end.wav");
    host_.information(r.message);
    host_.sound().PlayWaveCh0("ok.wav");
    pass_l_->clear();
    host_.saveData();
}

}  // namespace kolmar
