#pragma once
// Pieces the collection screens share, and the one call that builds the
// five screens over their host.
#include "collection/collection_host.h"
#include "data/player_data.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyledItemDelegate>

#include <functional>
#include <string>
#include <vector>

namespace kolmar {

class DeckScreen;
class IconScreen;
class ShopScreen;
class SynthesisScreen;
class PasswordScreen;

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

QPushButton* collectionButton(QWidget* parent, const char* name, const char* caption, const QRect& geometry);
// A word-wrapped, top-aligned text label whose "\r" line breaks show.
QLabel* infoLabel(QWidget* parent, const char* name, const QRect& geometry,
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop);
void setInfoText(QLabel* label, const std::string& text);
// A 64 x 64 picture box.
QLabel* pictureBox(QWidget* parent, const char* name, const QRect& geometry, const char* accessibleName);
// Shows cg/unit<card>.bmp; a missing or unreadable picture leaves the box
// empty and the rest of the screen works on. card -1 clears it.
void showCardPicture(QLabel* box, const GamePaths& paths, const Catalogue& cat, int card);

// A screen of the main window: its object name, the window's width, its
// height, and a background of its own that covers the title picture.
void frameScreen(QGroupBox& box, const char* objectName, int height);

// The BACK of deck building, the shop and synthesis: save, then the START
// screen. A failed save is reported and the player still gets home.
void leaveToStart(CollectionHost& host);

struct CollectionScreens {
    DeckScreen* deck = nullptr;
    IconScreen* icon = nullptr;
    ShopScreen* shop = nullptr;
    SynthesisScreen* synthesis = nullptr;
    PasswordScreen* password = nullptr;
};

// Builds the five screens, wired to each other; the host installs them (and
// so owns them).
CollectionScreens buildCollectionScreens(CollectionHost& host);

}  // namespace kolmar
