#include "app/main_window.h"

#include "app/panel_text.h"
#include "widgets/accessibility.h"
#include "widgets/ui_style.h"

#include <QApplication>
#include <QFrame>
#include <QPixmap>
#include <QScreen>

namespace kolmar {
namespace {

QString text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

}  // namespace

MainWindow::MainWindow(GameSession& session, QWidget* parent) : QWidget(parent), session_(session) {
    installAccessibility();
    const layout::Screen& w = layout::window();
    setObjectName(text(w.name));
    setWindowTitle(text(w.caption));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor::fromRgb(layout::kWindowPaper));
    pal.setColor(QPalette::WindowText, QColor::fromRgb(layout::kTextColour));
    setPalette(pal);
    setFont(tableFont(w.font));
    setFixedSize(layout::kDesignClient.w, layout::kDesignClient.h);

    buildWindowControls();
    build(MainBox::Start);
    build(MainBox::Help);
    session_.onChanged = [this] { render(); };
}

MainWindow::~MainWindow() {
    session_.onChanged = nullptr;
}

void MainWindow::buildWindowControls() {
    for (const layout::Control& c : layout::window().controls) {
        const QRect r(c.rect.x, c.rect.y, c.rect.w, c.rect.h);
        switch (c.kind) {
            case layout::Kind::Picture:
                pic_ = new QLabel(this);
                pic_->setObjectName(text(c.name));
                pic_->setGeometry(r);
                pic_->setAccessibleName(text(c.accessibleName));
                break;
            case layout::Kind::Panel: {
                auto* panel = new QFrame(this);
                panel->setObjectName(text(c.name));
                panel->setGeometry(r);
                panel->setAutoFillBackground(true);
                const QColor paper = QColor::fromRgb(c.paper);
                QPalette pal = panel->palette();
                pal.setColor(QPalette::Window, paper);
                panel->setPalette(pal);
                QStringList paragraphs;
                for (std::string_view p : layout::panelTexts()) paragraphs << text(p);
                auto* t = new PanelText(panel, panel->rect().adjusted(6, 4, -6, -4), paragraphs, tableFont(c.font),
                                        paper);
                t->setObjectName(QStringLiteral("panel_text"));
                break;
            }
            case layout::Kind::Button: {
                auto* b = new QPushButton(text(c.text), this);
                b->setObjectName(text(c.name));
                b->setGeometry(r);
                b->setVisible(!c.hidden);
                connect(b, &QPushButton::clicked, this, [this, n = std::string(c.name)] { session_.press(n); });
                break;
            }
            default: break;
        }
    }
}

TableScreen* MainWindow::build(MainBox b) {
    TableScreen*& slot = boxes_[static_cast<std::size_t>(b)];
    if (!slot) {
        slot = new TableScreen(layout::screen(b), session_, session_.data().paths.root, this);
        slot->hide();
        // Until start-up has placed them, the screens stand beside START.
        if (session_.loadFailed() && b != MainBox::Start) slot->move(360, 0);
        slot->render(session_.view(b));
    }
    return slot;
}

TableScreen* MainWindow::box(MainBox b) {
    if (b != MainBox::Start && b != MainBox::Help) buildDeferredScreens();
    return boxes_[static_cast<std::size_t>(b)];
}

void MainWindow::buildDeferredScreens() {
    for (MainBox b : {MainBox::Duel, MainBox::Deck, MainBox::Icon, MainBox::Shop, MainBox::Synthesis,
                      MainBox::Password})
        build(b);
}

QPushButton* MainWindow::button(const char* objectName) const {
    return findChild<QPushButton*>(QString::fromLatin1(objectName));
}

void MainWindow::render() {
    if (rendering_) return;
    rendering_ = true;
    const layout::Rect size = session_.loadFailed() ? layout::kDesignClient : layout::kClient;
    if (this->size() != QSize(size.w, size.h)) setFixedSize(size.w, size.h);
    if (!session_.loadFailed() && !pictureShown_) {
        pictureShown_ = true;
        for (const layout::Control& c : layout::window().controls)
            if (c.kind == layout::Kind::Picture && !c.picture.empty())
                pic_->setPixmap(QPixmap(QString::fromStdString((session_.data().paths.root / c.picture).string())));
    }
    const MainBox shown = session_.box();
    // The screen shown is built first, should it still wait.
    if (session_.mainShown()) build(shown);
    TableScreen* raised = nullptr;
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        TableScreen* s = boxes_[i];
        if (!s) continue;
        const ScreenView v = session_.view(static_cast<MainBox>(i));
        s->render(v);
        s->setVisible(static_cast<MainBox>(i) == shown);
        if (static_cast<MainBox>(i) == shown) raised = s;
    }
    // Full-size screens cover the title picture and the panel.
    if (raised) raised->raise();
    if (!session_.mainShown() && isVisible()) {
        hiddenForDuel_ = true;
        hide();
    } else if (session_.mainShown() && hiddenForDuel_) {
        hiddenForDuel_ = false;
        show();
    }
    rendering_ = false;
}

void MainWindow::place() {
    if (session_.loadFailed()) return;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect g = screen->availableGeometry();
        move(g.center() - rect().center());
    }
}

}  // namespace kolmar
