#include "app/screens/collection_list.h"

#include "widgets/ui_style.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace kolmar {

FixedRowDelegate::FixedRowDelegate(int rowHeight, const QFont& font, QObject* parent)
    : QStyledItemDelegate(parent), height_(rowHeight), font_(font) {}

void FixedRowDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem o(option);
    initStyleOption(&o, index);
    const bool selected = o.state & QStyle::State_Selected;
    p->save();
    p->fillRect(o.rect, selected ? o.palette.highlight() : o.palette.base());
    p->setPen(selected ? o.palette.highlightedText().color() : o.palette.text().color());
    p->setFont(font_);
    const QRect r = o.rect.adjusted(2, 0, -2, 0);
    const QString text = QFontMetrics(font_).elidedText(o.text, Qt::ElideRight, r.width());
    p->setClipRect(o.rect);
    p->drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    if (o.state & QStyle::State_HasFocus) {
        QPen dots(selected ? o.palette.highlightedText().color() : o.palette.text().color());
        dots.setStyle(Qt::DotLine);
        p->setPen(dots);
        p->drawRect(o.rect.adjusted(0, 0, -1, -1));
    }
    p->restore();
}

QSize FixedRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return QSize(option.rect.width(), height_);
}

CollectionList::CollectionList(QWidget* parent, const char* name, const QRect& geometry, int rowHeight,
                               const QFont& rowFont)
    : QListWidget(parent) {
    setObjectName(QString::fromLatin1(name));
    setGeometry(geometry);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setItemDelegate(new FixedRowDelegate(rowHeight, rowFont, this));
}

int CollectionList::selectedRow() const {
    const QList<QListWidgetItem*> items = selectedItems();
    return items.isEmpty() ? -1 : row(items.front());
}

void CollectionList::selectRow(int r) {
    if (r < 0 || r >= count()) {
        clearSelection();
        setCurrentRow(-1);
        return;
    }
    setCurrentRow(r, QItemSelectionModel::ClearAndSelect);
    scrollToItem(item(r));
}

void CollectionList::setRows(const std::vector<std::string>& rows) {
    const int n = static_cast<int>(rows.size());
    if (n != count()) {
        clear();
        for (const std::string& text : rows) addItem(qs(text));
        return;
    }
    for (int r = 0; r < n; ++r) setRowText(r, rows[static_cast<std::size_t>(r)]);
}

void CollectionList::setRowText(int r, const std::string& text) {
    if (QListWidgetItem* it = item(r)) {
        const QString q = qs(text);
        if (it->text() != q) it->setText(q);
    }
}

std::string CollectionList::rowText(int r) const {
    const QListWidgetItem* it = item(r);
    return it ? it->text().toStdString() : std::string();
}

// A click runs the handler once; the release runs it again only when the
// highlight was dragged to another row, so one click sounds once.
void CollectionList::mousePressEvent(QMouseEvent* e) {
    QListWidget::mousePressEvent(e);
    pressedRow_ = selectedRow();
    if (onMouse) onMouse();
}

void CollectionList::mouseReleaseEvent(QMouseEvent* e) {
    QListWidget::mouseReleaseEvent(e);
    if (selectedRow() != pressedRow_ && onMouse) onMouse();
    pressedRow_ = selectedRow();
}

void CollectionList::mouseDoubleClickEvent(QMouseEvent* e) {
    QListWidget::mouseDoubleClickEvent(e);
    pressedRow_ = selectedRow();
    if (onMouse) onMouse();
}

void CollectionList::keyPressEvent(QKeyEvent* e) {
    const int before = selectedRow();
    QListWidget::keyPressEvent(e);
    if (selectedRow() != before && onKeyboardMove) onKeyboardMove();
}

}  // namespace kolmar
