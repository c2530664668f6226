#include "app/duel_link.h"

#include "duel/setup/duel_request.h"
#include "duel/ui/qt_request_box.h"
#include "duel/ui/tform2.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

namespace kolmar {

void MainWindowDuelHost::showShopButton() {
    if (QPushButton* b = form1_.shopButton()) b->show();
}

void MainWindowDuelHost::showGouseiButton() {
    if (QPushButton* b = form1_.synthesisButton()) b->show();
}

void MainWindowDuelHost::returnToMain() {
    if (duelWindow_) duelWindow_->hide();
    form1_.show();
    form1_.showBox(MainBox::Start);
}

void MainWindowDuelHost::quitProgram() {
    if (quit) {
        quit();
        return;
    }
    if (duelWindow_) duelWindow_->hide();
    form1_.close();
    QCoreApplication::quit();
}

DuelLink::DuelLink(TForm1& form1, Dialogs& dialogs, bool realDialogs)
    : form1_(form1), dialogs_(dialogs), realDialogs_(realDialogs), host_(form1) {
    form1.onDuelButton = [this](int role) { requestDuel(role); };
    form1.onRankText = [this](const std::string& text) {
        if (box_) box_->setRankText(text);
    };
}

Tform2& DuelLink::window() {
    if (window_) return *window_;
    Tform2Services s;
    s.my = &form1_.my();
    s.cat = &form1_.cat();
    s.sound = &form1_.sound();
    s.random = &form1_.random();
    s.host = &host_;
    s.root = form1_.data().paths.root;
    s.chatAddress = form1_.settings().value("chat", "url");
    if (!realDialogs_) {
        s.yesNo = [this](const std::string& t) { return dialogs_.yesNo(t); };
        s.notice = [this](const std::string& t) { dialogs_.information(t); };
    }
    window_ = std::make_unique<Tform2>(s);
    host_.setDuelWindow(window_.get());
    return *window_;
}

DuelRequestBox& DuelLink::requestBox() {
    if (box_) return *box_;
    box_ = new DuelRequestBox(&form1_);
    form1_.installBox(MainBox::Duel, box_);
    QObject::connect(box_->startButton(), &QPushButton::clicked, box_, [this] { start(); });
    QObject::connect(box_->cancelButton(), &QPushButton::clicked, box_, [this] { cancel(); });
    return *box_;
}

DuelLink::~DuelLink() {
    form1_.onDuelButton = nullptr;
    form1_.onRankText = nullptr;
}

void DuelLink::requestDuel(int role) {
    const std::string refusal = duelRequestRefusal(form1_.my(), form1_.cat());
    if (!refusal.empty()) {
        form1_.sound().PlayWaveCh0("no.wav");
        dialogs_.information(refusal);
        return;
    }
    const RequestScreenTexts t = requestScreenTexts(role);
    DuelRequestBox& box = requestBox();
    box.explanation()->setText(QString::fromUtf8(t.explanation));
    form1_.sound().PlayWaveCh0("2.wav");
    form1_.showBox(MainBox::Duel);
    box.setRole(role);
    box.setRankText(form1_.updateRank());
    prepareDuelRequest(window().duel(), role);
}

void DuelLink::start() {
    form1_.sound().PlayWaveCh0("d.wav");
    requestBox().hide();
    form1_.hide();
    window().startDuelSetup();
}

void DuelLink::cancel() {
    form1_.sound().PlayWaveCh0("no.wav");
    requestBox().hide();
    form1_.showBox(MainBox::Start);
}

}  // namespace kolmar
