#pragma once
// The duel window: the six units' boxes, the number entries, the skill
// buttons, the message pane and the options, wired to the duel's handlers.
#include "data/catalogue.h"
#include "data/player_data.h"
#include "data/random_source.h"
#include "duel/battle/duel.h"
#include "duel/battle/duel_host.h"
#include "duel/ui/qt_duel_view.h"
#include "duel/ui/qt_message_pane.h"
#include "sound/sound_service.h"

#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class QGroupBox;
class QLabel;
class QPushButton;

namespace kolmar {

class SelectAllLineEdit;

struct DuelWindowServices {
    tmy* my = nullptr;
    const Catalogue* cat = nullptr;
    SoundService* sound = nullptr;
    RandomSource* random = nullptr;  // the player's own
    DuelHost* host = nullptr;
    std::filesystem::path root{};    // holds cg/
    std::string chatAddress{};       // [chat] url of the settings
    // Null: message boxes over the duel window, or over home while it is hidden.
    std::function<bool(const std::string&)> yesNo{};
    std::function<void(const std::string&)> notice{};
    QWidget* home = nullptr;  // the main window
    // Null: the desktop's handler for web addresses.
    std::function<void(const QUrl&)> openUrl{};
};

class DuelWindow : public QWidget {
    Q_OBJECT
public:
    explicit DuelWindow(const DuelWindowServices& s, QWidget* parent = nullptr);
    ~DuelWindow() override;

    Duel& duel() { return *duel_; }
    QtMessagePane& pane() { return *pane_; }
    QtDuelView& view() { return *view_; }
    QWidget* control(Control c) const { return view_->widget(c); }

    // Shows the window and runs the start of a duel (returns when the
    // number entry is open).
    void startDuelSetup();

    // Told every drawn step of an animation (for tests and tools).
    std::function<void(int step)> onAnimationStep;

protected:
    void closeEvent(QCloseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void buildWindow();  // FormCreate: builds the boxes and places them
    void buildUnitBox(bool own);
    void makeHint(QWidget* box, Control hint, QRect hintRect, Qt::Alignment vertical, Control arrow, QRect arrowRect,
                  int arrowSize);
    SelectAllLineEdit* makeField(QWidget* box, Control caption, int captionWidth, Control field, QRect fieldRect,
                                 const char* accessibleName);
    void buildInputBox();
    void buildWazaBox();
    void buildEndBox();
    void buildOptionBox();
    void buildPane();
    void buildSpectatorArea();
    void buildHiddenImages();
    // Shown or hidden, captions, values: as the table of initial states says.
    void applyInitialStates();
    void layoutSkillButtons();
    void pressOnEnter(Control field, bool readOnly);
    void updateAccessibleNames();
    std::array<std::string, 6> accessibleUnitNames_{};  // the names they were built from
    void runAnimation(Animation a, const QPixmap& picture);
    void moji_lMouseDown();
    // A button's handler; Button3 "ＫＯＬＭＡＲチャットを開く" opens the chat page.
    void pressed(Control c);
    bool pasteWarriorNumber();

    template <class W>
    W* make(Control c, QWidget* parent);

    DuelWindowServices s_;
    std::unique_ptr<QtMessagePane> pane_;
    std::unique_ptr<QtDuelView> view_;
    std::unique_ptr<Duel> duel_;
    QTimer timer1_;
    bool closing_ = false;
    bool placed_ = false;  // moved to the screen's centre once
};

}  // namespace kolmar
