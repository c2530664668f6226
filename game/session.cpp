#include "game/session.h"

#include "collection/card_text.h"
#include "data/rank.h"
#include "duel/battle/close_penalty.h"
#include "duel/setup/duel_request.h"
#include "game/layout.h"

namespace kolmar {

const ControlView* ScreenView::find(std::string_view name) const {
    for (const auto& [n, c] : controls) {
        if (n == name) return &c;
    }
    return nullptr;
}

GameSession::GameSession(const SessionOptions& o)
    : sound_(o.sound), dialogs_(o.dialogs), random_(o.random), models_(*this) {
    data_.paths = o.paths;
    data_.placeProblem = o.placeProblem;
    data_.store = o.store;
    settings_.load(data_.paths.dat("kolmar.defaults.ini"));
    const auto own = data_.paths.settingsFile();  // the player's own, if any
    if (!own.empty()) settings_.load(own);
}

void GameSession::changed() {
    if (onChanged) onChanged();
}

void GameSession::startUp() {
    // Step 1 (the four channel waves) is the sound service's own business.
    LoadResult r = LoadData(data_);
    if (!r.ok) {
        loadFailed_ = true;
        box_ = MainBox::Start;
        changed();
        information(r.error);
        return;
    }
    if (!r.error.empty()) information(r.error);
    sound().PlayMusic("lorpe.mid");
    bgmOn_ = true;
    SelectedCard = -1;
    if (my().money >= 300) my().money = 300;
    showBox(MainBox::Start);
}

void GameSession::closeInterruptedDuel() {
    // A save that failed to load is never written: leave its record for later.
    if (data_.saveLocked) return;
    PlayerFiles files(data_);
    const DrawnCardsFile f = readDrawnCardsRecord(*files);
    if (f.state == DrawnCardsFile::State::Absent) return;
    if (f.state == DrawnCardsFile::State::Damaged) {
        information(f.error);
        return;
    }
    const auto save = files->read(PlayerFile::Save, nullptr);
    // Another save followed the record's: its cards were settled then.
    if (!save || !recordNamesSave(f.record, *save)) {
        removeStaleDrawnCardsRecord(*files);
        return;
    }
    std::string told = kolmar::closeInterruptedDuel(data_.my, data_.cat, random(), f.record.drawn);
    const bool saved = saveData();
    // Gone once my.dat holds the cards; a failed save keeps it until one lands.
    removeStaleDrawnCardsRecord(*files);
    if (!saved) {
        keeper_.recordLeftBehind();
        told += "\r（セーブできなかったため、これはまだセーブデータに入っていません。"
                "ドローしたカードの記録は、セーブできるまで残してあります。）";
    }
    changed();
    information(told);
}

bool GameSession::saveData() {
    if (const std::string e = keeper_.beforeSave(data_); !e.empty()) {
        information(e + "\r" + "カードを失わないよう、今回のセーブは見送りました。");
        return false;
    }
    SaveResult r = SaveData(data_);
    rankText_ = r.rankText;
    for (const std::string& e : r.errors) information(e);
    keeper_.afterSave(data_);
    return r.myDatWritten;
}

void GameSession::showBox(MainBox b) {
    box_ = b;
    changed();
}

void GameSession::showMain(MainBox b) {
    if (duelWindow_) duelWindow_->hide();
    mainShown_ = true;
    showBox(b);
}

// --- Input -------------------------------------------------------------------

bool GameSession::shown(std::string_view button) const {
    if (!mainShown_) return false;
    const ScreenView v = view(box_);
    if (const ControlView* c = v.find(button)) return c->visible && c->enabled;
    // The window's own controls stand beside every screen.
    for (const layout::Control& c : layout::window().controls) {
        if (c.name == button) return !c.hidden;
    }
    return false;
}

bool GameSession::press(std::string_view b) {
    if (!shown(b)) return false;
    struct Handler {
        std::string_view button;
        void (*run)(GameSession&);
    };
    static const Handler handlers[] = {
        // START
        {"Button1", [](GameSession& s) { s.requestDuel(kRequesterRole); }},
        {"Button2", [](GameSession& s) { s.requestDuel(kAcceptorRole); }},
        {"Button6", [](GameSession& s) { s.models_.deck.enter(); }},
        {"Button13", [](GameSession& s) { s.openHelp(); }},
        {"shop_b", [](GameSession& s) { s.openShop(); }},
        {"gousei_b", [](GameSession& s) { s.openSynthesis(); }},
        {"Button5", [](GameSession& s) { s.resetData(); }},
        {"Button16", [](GameSession& s) { s.giftEverything(); }},
        {"Button15", [](GameSession& s) { s.information(std::to_string(s.cat().total())); }},
        // HELP
        {"Button14",
         [](GameSession& s) {
             s.sound().PlayWaveCh0("1.wav");
             s.showBox(MainBox::Start);
         }},
        // The request screen
        {"Button4", [](GameSession& s) { s.startDuel(); }},
        {"Button3", [](GameSession& s) { s.cancelRequest(); }},
        // Deck building
        {"Button8", [](GameSession& s) { s.models_.deck.add(); }},
        {"Button7", [](GameSession& s) { s.models_.deck.remove(); }},
        {"Button20", [](GameSession& s) { s.models_.deck.sell(); }},
        {"Button9", [](GameSession& s) { s.models_.deck.back(); }},
        {"Button17", [](GameSession& s) { s.models_.deck.openIcons(); }},
        {"Button10", [](GameSession& s) { s.models_.deck.openPassword(); }},
        // Icons
        {"Button19", [](GameSession& s) { s.models_.icon.equip(); }},
        {"Button18", [](GameSession& s) { s.models_.icon.unequip(); }},
        {"Button21", [](GameSession& s) { s.models_.icon.back(); }},
        // Shop
        {"Button25", [](GameSession& s) { s.models_.shop.buy(); }},
        {"Button23", [](GameSession& s) { s.models_.shop.back(); }},
        // Synthesis
        {"Button24", [](GameSession& s) { s.models_.synthesis.synthesise(); }},
        {"Button22", [](GameSession& s) { s.models_.synthesis.back(); }},
        // Passwords
        {"Button11", [](GameSession& s) { s.models_.password.check(); }},
        {"Button12", [](GameSession& s) { s.models_.password.back(); }},
    };
    for (const Handler& h : handlers) {
        if (h.button == b) {
            h.run(*this);
            changed();
            return true;
        }
    }
    return false;
}

void GameSession::rowPressed(std::string_view list, int row) {
    CollectionModels& m = models_;
    if (list == "card_list") m.deck.cardListMouseDown(row);
    else if (list == "dekki_list") m.deck.deckListMouseDown(row);
    else if (list == "icon_list") m.icon.iconListMouseDown(row);
    else if (list == "icon_list2") m.icon.slotListMouseDown(row);
    else if (list == "shop_list") m.shop.listMouseDown(row);
    else if (list == "gousei_list") m.synthesis.listMouseDown(row);
    else return;
    changed();
}

void GameSession::rowMoved(std::string_view list, int row) {
    CollectionModels& m = models_;
    if (list == "card_list") m.deck.cards.select(row);
    else if (list == "dekki_list") m.deck.deck.select(row);
    else if (list == "icon_list") m.icon.icons.select(row);
    else if (list == "icon_list2") m.icon.equipped.select(row);
    else if (list == "shop_list") m.shop.listMoved(row);
    else if (list == "gousei_list") m.synthesis.listMoved(row);
    else return;
    changed();
}

void GameSession::edited(std::string_view field, const std::string& text) {
    if (field == "pass_l") models_.password.code = text;
}

void GameSession::entered(std::string_view field) {
    if (field == "pass_l") press("Button11");
}

// --- START and the request screen ------------------------------------------------

void GameSession::requestDuel(int role) {
    const std::string refusal = duelRequestRefusal(my(), cat());
    if (!refusal.empty()) {
        sound().PlayWaveCh0("no.wav");
        information(refusal);
        return;
    }
    requestRole_ = role;
    sound().PlayWaveCh0("2.wav");
    showBox(MainBox::Duel);
    rankText_ = RankText(my());
    if (duelWindow_) {
        duelWindow_->prepare(role);
    } else {
        my().role = role;
    }
}

void GameSession::startDuel() {
    sound().PlayWaveCh0("d.wav");
    mainShown_ = false;
    changed();
    if (duelWindow_) duelWindow_->begin();
}

void GameSession::cancelRequest() {
    sound().PlayWaveCh0("no.wav");
    showBox(MainBox::Start);
}

void GameSession::openHelp() {
    sound().PlayWaveCh0("1.wav");
    showBox(MainBox::Help);
}

// SHOP and 合成 are one visit each; the end of a duel may offer them again.
void GameSession::openShop() {
    models_.shop.enter();
    shopOffered_ = false;
}

void GameSession::openSynthesis() {
    models_.synthesis.enter();
    gouseiOffered_ = false;
}

void GameSession::resetData() {
    sound().PlayWaveCh0("2.wav");
    if (!yesNo("【!!】これまでのデータを全て初期状態に戻し、デフォルトに戻しますが、よろしいですか？")) return;
    sound().PlayWaveCh0("1.wav");
    ResetToInitial(my());
    saveData();
    information("初期化されました");
    sound().PlayWaveCh0("1.wav");
}

void GameSession::giftEverything() {
    my().wins = 999;
    my().duels = 999;
    for (int k = 0; k < kCatalogueSize; ++k) {
        if (cat().cardExists(k)) ++my().card_count[static_cast<std::size_t>(k)];
        if (cat().iconExists(k)) ++my().icon_count[static_cast<std::size_t>(k)];
    }
    shopOffered_ = true;
    gouseiOffered_ = true;
}

// --- The duel's host ------------------------------------------------------------------

void GameSession::showShopButton() {
    shopOffered_ = true;
    changed();
}

void GameSession::withdrawShopButton() {
    shopOffered_ = false;
    changed();
}

void GameSession::showGouseiButton() {
    gouseiOffered_ = true;
    changed();
}

void GameSession::returnToMain() { showMain(MainBox::Start); }

void GameSession::quitProgram() {
    if (quit) {
        quit();
    } else if (endProgram) {
        endProgram();
    }
}

bool GameSession::cardsDrawn(const DrawnCards& drawn) {
    notKept_ = keeper_.cardsOut(data_, drawn);
    return notKept_.empty();
}

void GameSession::duelNotStarted() {
    showMain(MainBox::Duel);
    sound().PlayWaveCh0("no.wav");
    information(
        "デュエルを始められません。ドローしたカードの記録を書き込めず、このまま始めると、"
        "ゲームが異常終了したときにそのカードを失うおそれがあるためです。カードはデッキに戻しました。\r" +
        notKept_ + "\r" + "原因を取り除いてから、もう一度『スタート』を押してください。");
}

// --- The view -------------------------------------------------------------------------

namespace {

void setPicture(ControlView& c, const Catalogue& cat, int card) {
    if (card < 0) return;
    c.picture = CardPicturePath(card);
    c.pictureName = cat.card(card).name;
}

}  // namespace

ScreenView GameSession::view(MainBox b) const {
    const layout::Screen& table = layout::screen(b);
    ScreenView v;
    v.visible = mainShown_ && box_ == b;
    v.caption = std::string(table.caption);
    for (const layout::Control& c : table.controls) {
        ControlView cv;
        cv.visible = !c.hidden;
        cv.enabled = !c.disabled;
        cv.text = std::string(c.text);
        v.controls.emplace_back(c.name, std::move(cv));
    }
    ControlView none;  // what a name the table lacks is written into
    auto at = [&](std::string_view name) -> ControlView& {
        for (auto& [n, c] : v.controls) {
            if (n == name) return c;
        }
        return none = ControlView{};
    };
    const CollectionModels& m = models_;
    const Catalogue& cat = data_.cat;
    switch (b) {
        case MainBox::Start:
            at("shop_b").visible = shopOffered_;
            at("gousei_b").visible = gouseiOffered_;
            break;
        case MainBox::Duel: {
            const RequestScreenTexts t = requestScreenTexts(requestRole_);
            v.caption = t.caption;
            at("duel_text").text = t.phrase;
            at("start_l2").text = t.explanation;
            at("rank_l").text = rankText_;
            break;
        }
        case MainBox::Deck:
            at("card_list").list = &m.deck.cards;
            at("dekki_list").list = &m.deck.deck;
            setPicture(at("dekki_cg"), cat, m.deck.picture);
            at("dekki_l").text = m.deck.info;
            break;
        case MainBox::Icon:
            at("icon_list").list = &m.icon.icons;
            at("icon_list2").list = &m.icon.equipped;
            at("icon_l").text = m.icon.info;
            break;
        case MainBox::Shop:
            at("shop_list").list = &m.shop.list;
            setPicture(at("shop_cg"), cat, m.shop.picture);
            at("shop_l").text = m.shop.info;
            at("shop_l2").text = m.shop.money;
            break;
        case MainBox::Synthesis:
            at("gousei_list").list = &m.synthesis.list;
            setPicture(at("gousei_cg"), cat, m.synthesis.picture);
            at("gousei_l").text = m.synthesis.info;
            at("gousei_l2").text = m.synthesis.material;
            break;
        case MainBox::Password:
            at("pass_l").text = m.password.code;
            break;
        case MainBox::Help:
            break;
    }
    return v;
}

}  // namespace kolmar
