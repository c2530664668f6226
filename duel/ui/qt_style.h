#pragma once
// Fonts, colours and small widgets of the duel window and the request screen.
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>

#include <string>

namespace kolmar {

// The game's face with the free Gothic faces standing in.
QFont duelFont(int pixelSize, bool bold = true, bool italic = true);

// A label's text as the logic writes it ("\r" between lines; captionText
// is the way there).
std::string fromLabelText(const QString& s);

// A one-line field that selects all of its text when it gets the focus or is
// clicked while read-only, so a number to post is one keystroke from the
// clipboard.
class SelectAllLineEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
};

// A unit's picture: pressed to choose the unit, and reached by Tab or the
// arrow keys, with a ring while the keyboard has brought the focus to it.
class UnitPicture : public QLabel {
public:
    explicit UnitPicture(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
};

// The width at which `field` shows each of `texts` whole, within its frame
// and text margins.
int lineEditWidthFor(const QLineEdit& field, const QStringList& texts);

// "コピー" beside a field: copies its whole text to the clipboard.
QPushButton* makeCopyButton(QLineEdit* field, QWidget* parent, const char* name, int x, int y,
                            int w = 40, int h = 20);

}  // namespace kolmar
