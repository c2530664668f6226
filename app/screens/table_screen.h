#pragma once
// A screen of the main window built from its table (game/layout.h) and
// drawn from the session's view of it. Its buttons, lists and fields
// forward the player's input to the session by their names.
#include "app/screens/collection_list.h"
#include "game/layout.h"
#include "game/session.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <map>
#include <string>

namespace kolmar {

QFont tableFont(const layout::Font& f);

class TableScreen final : public QGroupBox {
public:
    // root: the program's folder, which holds cg/.
    TableScreen(const layout::Screen& table, GameSession& session, std::filesystem::path root, QWidget* parent);

    void render(const ScreenView& v);

    QWidget* control(std::string_view name) const;
    QPushButton* button(std::string_view name) const;
    QLineEdit* field(std::string_view name) const;
    CollectionList* list(std::string_view name) const;

private:
    QWidget* build(const layout::Control& c);
    QWidget* buildMemo(const layout::Control& c);
    void showPicture(QLabel* box, const ControlView& v);

    const layout::Screen& table_;
    GameSession& session_;
    std::filesystem::path root_;
    std::map<std::string, QWidget*, std::less<>> controls_;
    std::map<QLabel*, std::string> pictures_;  // the file each picture box shows
};

}  // namespace kolmar
