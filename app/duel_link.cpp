#include "app/duel_link.h"

#include "duel/setup/duel_request.h"
#include "duel/ui/duel_window.h"

namespace kolmar {

DuelLink::DuelLink(MainWindow& main, GameSession& session, Dialogs& dialogs, bool realDialogs)
    : main_(main), session_(session), dialogs_(dialogs), realDialogs_(realDialogs) {
    session_.setDuelWindow(this);
}

DuelLink::~DuelLink() { session_.setDuelWindow(nullptr); }

DuelWindow& DuelLink::window() {
    if (window_) return *window_;
    DuelWindowServices s;
    s.my = &session_.my();
    s.cat = &session_.cat();
    s.sound = &session_.sound();
    s.random = &session_.random();
    s.host = &session_;
    s.root = session_.data().paths.root;
    s.chatAddress = session_.settings().value("chat", "url");
    s.home = &main_;
    if (!realDialogs_) {
        s.yesNo = [this](const std::string& t) { return dialogs_.yesNo(t); };
        s.notice = [this](const std::string& t) { dialogs_.information(t); };
        s.noticeToPost = [this](const std::string& t, const std::string& l) { dialogs_.informationToPost(t, l); };
    }
    window_ = std::make_unique<DuelWindow>(s);
    return *window_;
}

void DuelLink::prepare(int role) { prepareDuelRequest(window().duel(), role); }

void DuelLink::begin() { window().startDuelSetup(); }

void DuelLink::hide() {
    if (window_) window_->hide();
}

bool DuelLink::showing() const { return window_ && window_->isVisible(); }

void DuelLink::close() {
    if (window_) window_->close();
}

}  // namespace kolmar
