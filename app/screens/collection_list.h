#pragma once
// The list boxes of the main window's screens: text rows of a fixed height.
#include <QListWidget>
#include <QStyledItemDelegate>

#include <functional>
#include <string>
#include <vector>

namespace kolmar {

// Rows of a fixed height, drawn by the list itself in the given font.
class FixedRowDelegate final : public QStyledItemDelegate {
public:
    FixedRowDelegate(int rowHeight, const QFont& font, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int height_;
    QFont font_;
};

// A list box of text rows. onMouse runs when a mouse button goes down on the
// list (and once more on release if the highlight moved while it was held);
// moving the highlight with the keyboard runs onKeyboardMove instead.
class CollectionList final : public QListWidget {
public:
    CollectionList(QWidget* parent, const char* name, const QRect& geometry, int rowHeight,
                   const QFont& rowFont);
    // The highlighted row, -1 for none.
    int selectedRow() const;
    // Highlights row (-1: none) without running any handler.
    void selectRow(int row);
    // Rewrites the rows; the highlight stays when the number of rows does.
    void setRows(const std::vector<std::string>& rows);
    void setRowText(int row, const std::string& text);
    std::string rowText(int row) const;

    std::function<void()> onMouse;
    std::function<void()> onKeyboardMove;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    int pressedRow_ = -1;
};

}  // namespace kolmar
