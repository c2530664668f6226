#pragma once
// The duel window: the six units' boxes, the number entries, the skill
// buttons, the message pane and the options, wired to the duel's handlers.
#include "data/catalogue.h"
#include "data/player_data.h"
#include "data/random_source.h"
#include "duel/battle/duel.h"
#include "duel/battle/duel_host.h"
#include "duel/present/duel_layout.h"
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

class QKeyEvent;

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
    std::function<void(const std::string&, const std::string&)> noticeToPost{};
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
    void buildWindow();  // FormCreate: builds every control of the table
    QWidget* build(const duel_layout::Row& row);
    void layoutSkillButtons();
    void pressOnEnter(Control field, bool readOnly);
    void updateAccessibleNames();
    std::array<std::string, 6> accessibleUnitNames_{};  // the names they were built from
    void runAnimation(Animation a, const QPixmap& picture);
    // A press on a control, by the one dispatcher; Button3
    // "ＫＯＬＭＡＲチャットを開く" opens the chat page.
    void pressed(Control c);
    // The control a widget of the window stands for; Form2 for the fixed texts.
    Control controlOf(const QWidget* w) const;
    bool unitPictureKey(Control picture, const QKeyEvent& key);
    bool pasteWarriorNumber();

    DuelWindowServices s_;
    std::unique_ptr<QtMessagePane> pane_;
    std::unique_ptr<QtDuelView> view_;
    std::unique_ptr<Duel> duel_;
    QTimer timer1_;
    bool closing_ = false;
    bool placed_ = false;  // moved to the screen's centre once
};

}  // namespace kolmar
