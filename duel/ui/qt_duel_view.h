#pragma once
// The duel window's controls as the logic sees them: every Control is bound
// to its widget, and the view turns the logic's requests into widget calls.
#include "duel/battle/duel_host.h"
#include "duel/battle/duel_view.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <vector>

namespace kolmar {

class QtMessagePane;

class QtDuelView final : public DuelView {
public:
    struct Hooks {
        std::function<bool(const std::string&)> yesNo;  // null: a message box over the window
        std::function<void(const std::string&)> notice;
        std::function<void(const std::string&, const std::string&)> noticeToPost;
        std::function<void()> skillButtonsChanged;      // a skill button was shown or hidden
        // Draws an animation over the window; picture is null for none.
        std::function<void(Animation, const QPixmap& picture)> animation;
        // The main window: a box that comes while the duel window is hidden
        // (the closing one) stands over it.
        QWidget* home = nullptr;
    };

    QtDuelView(QWidget* window, std::filesystem::path root, DuelHost& host, Hooks hooks);

    void bind(Control c, QWidget* w);
    // Controls that stay above their siblings whenever another is shown.
    void keepOnTop(std::vector<Control> controls) { onTop_ = std::move(controls); }
    QWidget* widget(Control c) const { return widgets_[static_cast<std::size_t>(c)]; }
    void setPane(const QtMessagePane* pane) { pane_ = pane; }

    void setVisible(Control c, bool visible) override;
    bool isVisible(Control c) const override;
    void setText(Control c, const std::string& text) override;
    std::string text(Control c) const override;
    void setReadOnly(Control c, bool readOnly) override;
    void setFocus(Control c) override;
    void setValue(Control c, int value) override;
    int value(Control c) const override;
    void setPicture(Control c, const std::string& file) override;
    void copyPicture(Control to, Control from) override;
    void move(Control c, int left, int top) override;
    void flash(int unit, FlashColour colour) override;
    void setWindowHeight(int height) override;
    int windowHeight() const override;
    void repaint() override;
    using DuelView::playAnimation;
    void playAnimation(Animation a, const std::string& picture) override;
    bool askYesNo(const std::string& text) override;
    void notice(const std::string& text) override;
    void noticeToPost(const std::string& text, const std::string& line) override;
    void closeToMain() override;

    // The picture file a control shows ("" for none), relative to the root.
    std::string pictureOf(Control c) const;

private:
    QPixmap loadPicture(const std::string& file);
    QWidget* boxOwner() const;
    void pause(int ms);

    QWidget* window_;
    std::filesystem::path root_;
    DuelHost& host_;
    Hooks hooks_;
    const QtMessagePane* pane_ = nullptr;
    std::array<QWidget*, kControlCount> widgets_{};
    std::array<std::string, kControlCount> pictures_{};
    // What setText last gave each label and what that became on screen; the
    // 50-ms refresh rewrites every label, mostly with the same text.
    struct LabelText {
        std::string given;
        QString shown;
    };
    std::array<LabelText, kControlCount> labelTexts_{};
    std::map<std::string, QPixmap> pixmapCache_;
    std::vector<Control> onTop_;
};

// RGB of a flash colour.
QColor flashColour(FlashColour c);

}  // namespace kolmar
