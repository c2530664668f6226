/*
 * Takes a typed password, lets RedeemPassword check it and reports the result. The OK button and
 * the Enter key both run check(). A granted card is announced and then saved, whereas BACK just
 * returns to the deck screen.
 */
#include "collection/pass_screen.h"

#include "app/main_window.h"
#include "widgets/ui_style.h"
#include "collection/deck_screen.h"
#include "collection/password.h"

namespace kolmar {

PassScreen::PassScreen(TForm1& form, DeckScreen& deck) : QGroupBox(QStringLiteral("ICON装備")), form_(form) {
    setObjectName(QStringLiteral("pass_box"));
    resize(353, 133);
    setAutoFillBackground(true);  // covers the title picture and the panel

    auto* hint = kolmar::infoLabel(this, "Label6", QRect(8, 20, 337, 34));
    hint->setText(QStringLiteral("なんらかの方法で、パスワードを入手した方は、ここへ入力してね"));
    pass_l_ = new QLineEdit(this);
    pass_l_->setObjectName(QStringLiteral("pass_l"));
    pass_l_->setGeometry(8, 62, 200, 26);
    pass_l_->setFont(gameFont(17, false, false));
    pass_l_->setAccessibleName(QStringLiteral("パスワード"));
    auto* ok = collectionButton(this, "Button11", "OK", QRect(214, 62, 60, 26));
    auto* back = collectionButton(this, "Button12", "BACK", QRect(280, 62, 60, 26));

    connect(pass_l_, &QLineEdit::returnPressed, this, [this] { check(); });
    connect(ok, &QPushButton::clicked, this, [this] { check(); });
    // The lambda keeps a reference to deck, so the deck screen has to outlive this connection.
    connect(back, &QPushButton::clicked, this, [this, &deck] {
        form_.sound().PlayWaveCh0("1.wav");
        form_.showBox(MainBox::Deck);
        deck.fill();
    });
}

void PassScreen::check() {
    // The codes are read afresh each time and never shown or logged.
    const PasswordTable table = PasswordTableFromSettings(form_.settings());
    const Redemption r = RedeemPassword(form_.my(), form_.cat(), table, pass_l_->text().toStdString());
    // An unknown code and one already used get the same answer: the field is emptied and the
    // refusal sound plays.
    if (r.outcome != Redemption::Outcome::Granted) {
        pass_l_->clear();
        form_.sound().PlayWaveCh0("no.wav");
        return;
    }
    form_.sound().PlayWaveCh0("end.wav");
    form_.dialogs().information(r.message);
    form_.sound().PlayWaveCh0("ok.wav");
    pass_l_->clear();
    // Stores the new card and the used mark together.
    form_.saveData();
}

}  // namespace kolmar
