#include "app/qt_dialogs.h"

#include "duel/battle/duel_view.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QMessageBox>
#include <QString>

namespace kolmar {
namespace {

QString boxText(const std::string& text) {
    QString s = QString::fromStdString(text);
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

}  // namespace

int QtDialogs::run(QMessageBox& box) {
    // A message may hold a path, a name or a file's content: never markup.
    box.setTextFormat(Qt::PlainText);
    open_ = &box;
    const int answer = box.exec();
    open_ = nullptr;
    return answer;
}

void QtDialogs::information(const std::string& text) {
    if (dismissed_) return;
    QMessageBox box(QMessageBox::Information, QStringLiteral("Ｔ．Ｌ．"), boxText(text),
                    QMessageBox::Ok, parent_);
    run(box);
}

bool QtDialogs::yesNo(const std::string& text) {
    if (dismissed_) return false;
    QMessageBox box(QMessageBox::Question, QStringLiteral("確認"), boxText(text),
                    QMessageBox::Yes | QMessageBox::No, parent_);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("はい(&Y)"));
    box.button(QMessageBox::No)->setText(QStringLiteral("いいえ(&N)"));
    return run(box) == QMessageBox::Yes;
}

void QtDialogs::informationToPost(const std::string& text, const std::string& line) {
    if (dismissed_) return;
    QMessageBox box(QMessageBox::Information, QStringLiteral("Ｔ．Ｌ．"), boxText(text + "\n" + line),
                    QMessageBox::Ok, parent_);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QPushButton* copy = box.addButton(QString::fromUtf8(kCopyLineCaption), QMessageBox::AcceptRole);
    box.setDefaultButton(copy);
    run(box);
    if (box.clickedButton() == copy) QGuiApplication::clipboard()->setText(QString::fromStdString(line));
}

void QtDialogs::dismiss() {
    dismissed_ = true;
    if (open_) open_->done(QMessageBox::No);
}

}  // namespace kolmar
