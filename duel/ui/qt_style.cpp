#include "duel/ui/qt_style.h"

#include "widgets/accessibility.h"
#include "widgets/ui_style.h"

#include <algorithm>

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QToolTip>

namespace kolmar {

QFont duelFont(int pixelSize, bool bold, bool italic) { return gameFont(pixelSize, bold, italic); }

std::string fromLabelText(const QString& s) {
    QString q = s;
    q.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    return q.toStdString();
}

void SelectAllLineEdit::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    // After the press that gave the focus has placed the cursor.
    QTimer::singleShot(0, this, [this] { selectAll(); });
}

void SelectAllLineEdit::mouseReleaseEvent(QMouseEvent* e) {
    QLineEdit::mouseReleaseEvent(e);
    if (isReadOnly() && !hasSelectedText()) selectAll();
}

UnitPicture::UnitPicture(QWidget* parent) : QLabel(parent) {
    // Tab and the arrows bring the focus here; a click chooses without it.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setScaledContents(true);
    pressableAsButton(this);
}

void UnitPicture::paintEvent(QPaintEvent* e) {
    QLabel::paintEvent(e);
    // As the style rings a button: only while the focus came by the keyboard.
    if (!hasFocus() || !window()->testAttribute(Qt::WA_KeyboardFocusChange)) return;
    QPainter p(this);
    p.setPen(QPen(palette().color(QPalette::Highlight), 2));
    p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

void UnitPicture::focusInEvent(QFocusEvent* e) {
    QLabel::focusInEvent(e);
    update();
}

void UnitPicture::focusOutEvent(QFocusEvent* e) {
    QLabel::focusOutEvent(e);
    update();
}

int lineEditWidthFor(const QLineEdit& field, const QStringList& texts) {
    const QFontMetrics fm(field.font());
    int text = 0;
    for (const QString& t : texts) text = std::max(text, fm.horizontalAdvance(t));
    // QLineEdit's own 2-pixel margin on each side, then the ones set on it.
    const QMargins m = field.textMargins();
    QStyleOptionFrame opt;
    opt.initFrom(&field);
    opt.lineWidth = field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, &field);
    return field.style()
        ->sizeFromContents(QStyle::CT_LineEdit, &opt, QSize(text + 4 + m.left() + m.right(), fm.height()), &field)
        .width();
}

QPushButton* makeCopyButton(QLineEdit* field, QWidget* parent, const char* name, int x, int y,
                            int w, int h) {
    auto* b = new QPushButton(QStringLiteral("コピー"), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(x, y, w, h);
    b->setFont(duelFont(11, true, false));
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolTip(QStringLiteral("となりの欄の文字をクリップボードにコピーします"));
    b->setAccessibleName(QStringLiteral("コピー"));
    QObject::connect(b, &QPushButton::clicked, b, [field, b] {
        QGuiApplication::clipboard()->setText(field->text());
        if (QGuiApplication::clipboard()->supportsSelection())
            QGuiApplication::clipboard()->setText(field->text(), QClipboard::Selection);
        field->setFocus();
        field->selectAll();
        QToolTip::showText(b->mapToGlobal(QPoint(0, b->height())), QStringLiteral("コピーしました"), b);
    });
    return b;
}

}  // namespace kolmar
