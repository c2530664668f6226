#pragma once
// The main window: the title picture, the notice panel and the screens,
// each built from its table and drawn from the session. It holds no rule:
// what shows and what a click does are the session's.
#include "app/screens/table_screen.h"
#include "game/session.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <array>

namespace kolmar {

class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(GameSession& session, QWidget* parent = nullptr);
    ~MainWindow() override;

    GameSession& session() { return session_; }

    // Draws the window from the session: its size (the design size after a
    // failed load), the title picture, the screen shown and its controls.
    void render();
    // Centres the window on the screen, as start-up does once it went well.
    void place();

    void showBox(MainBox b) { session_.showBox(b); }
    // The screen of b, built now should it still wait.
    TableScreen* box(MainBox b);
    // The screens other than START and HELP are built once the first paint
    // is done, or as soon as one of them is asked for.
    void buildDeferredScreens();

    QPushButton* shopButton() { return box(MainBox::Start)->button("shop_b"); }
    QPushButton* synthesisButton() { return box(MainBox::Start)->button("gousei_b"); }
    QPushButton* button(const char* objectName) const;
    bool loadFailed() const { return session_.loadFailed(); }

private:
    void buildWindowControls();
    TableScreen* build(MainBox b);

    GameSession& session_;
    std::array<TableScreen*, kMainBoxCount> boxes_{};
    QLabel* pic_ = nullptr;
    bool pictureShown_ = false;
    bool hiddenForDuel_ = false;
    bool rendering_ = false;
};

}  // namespace kolmar
