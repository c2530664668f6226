// The game page's binding: the session of game/ over the browser's storage,
// message boxes and input. The page's script draws what these calls return
// and forwards the player's input; every rule and every text is here or in
// the tables behind it. Calls that may show a message box wait for it
// (Asyncify): the script calls them with ccall's async option, one at a time.
#include "data/cp932.h"
#include "data/json.h"
#include "data/rank.h"
#include "duel/battle/card_return.h"
#include "duel/battle/close_penalty.h"
#include "duel/present/options.h"
#include "game/help_text.h"
#include "game/layout.h"
#include "game/session.h"
#include "sound/web_sound_service.h"
#include "web/page_duel.h"

#include <emscripten/emscripten.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace kolmar;
using kolmar::JsonWriter;

// --- What the script provides (Module.kolmarStore, Module.kolmarBoxes) ----------

// The bytes of a file, or 0 with *size 0 (not there), -1 (a value that is
// no base64: not written by this page) or -2 (the storage cannot be read).
EM_JS(char*, js_store_read, (int file, int* size), {
    const got = Module.kolmarStore.read(file);
    HEAP32[size >> 2] = 0;
    if (got === null) return 0;
    if (!(got instanceof Uint8Array)) {
        HEAP32[size >> 2] = got.damaged ? -1 : -2;
        return 0;
    }
    const p = _malloc(got.length + 1);
    HEAPU8.set(got, p);
    HEAP32[size >> 2] = got.length;
    return p;
});
// The stored value itself, whatever it holds, as UTF-8.
EM_JS(char*, js_store_raw, (int file, int* size), {
    const v = Module.kolmarStore.raw(file);
    HEAP32[size >> 2] = 0;
    if (v === null) return 0;
    const n = lengthBytesUTF8(v);
    const p = _malloc(n + 1);
    stringToUTF8(v, p, n + 1);
    HEAP32[size >> 2] = n;
    return p;
});
EM_JS(int, js_store_write, (int file, const char* bytes, int size), {
    return Module.kolmarStore.write(file, HEAPU8.slice(bytes, bytes + size)) ? 1 : 0;
});
EM_JS(int, js_store_remove, (int file), { return Module.kolmarStore.remove(file) ? 1 : 0; });
EM_JS(int, js_store_set_aside, (int file, int to), { return Module.kolmarStore.setAside(file, to) ? 1 : 0; });
EM_ASYNC_JS(void, js_information_to_post, (const char* text, const char* line), {
    await Module.kolmarBoxes.informationToPost(UTF8ToString(text), UTF8ToString(line));
});
EM_ASYNC_JS(void, js_information, (const char* text), {
    await Module.kolmarBoxes.information(UTF8ToString(text));
});
EM_ASYNC_JS(int, js_yes_no, (const char* text), {
    return (await Module.kolmarBoxes.yesNo(UTF8ToString(text))) ? 1 : 0;
});

namespace {

// The page's own words: what the desktop has no need to say.
struct PageTexts {
    const char* exportSave = "セーブデータを書き出す";
    const char* importSave = "セーブデータを読みこむ";
    const char* record = "記録.txt";
    const char* recordTitle = "記録.txt（ほかの人に見せる記録）";
    const char* copy = "コピー";
    const char* copied = "コピーしました";
    const char* download = "ダウンロード";
    const char* close = "閉じる";
    const char* ok = "OK";
    const char* yes = "はい";
    const char* no = "いいえ";
    const char* infoCaption = "Ｔ．Ｌ．";
    const char* questionCaption = "確認";
    const char* judgeLink = "デュエルの検証（観戦者向け）";
    const char* otherTab = "このセーブデータは、別のタブ（またはウィンドウ）で開かれています。そちらを閉じてから、このページを読みこみ直してください。このタブでは何も変わりません。";
    const char* retry = "読みこみ直す";
    const char* notKept = "このブラウザーにはセーブデータを保存できません（保存が許可されていないか、保存領域がいっぱいです）。ページを閉じると、前のセーブのあとの変化は失われます。「セーブデータを書き出す」で my.dat を保存してください。";
    const char* imported = "セーブデータを読みこみました。";
    const char* importKept = "今のセーブデータはそのままです。";
    const char* loading = "読みこみ中…";
    const char* chat = "チャットルームのアドレス";
    const char* chatAsk = "デュエルに使うチャットルームのアドレス（http:// か https:// で始まるもの）を入れてください。デュエル画面の OPTION の「ＫＯＬＭＡＲチャットを開く」で開きます。";
    const char* noChat = "チャットページのアドレスが設定されていません。\rこのページの下の「チャットルームのアドレス」で、チャットルームのアドレスを入れて下さい。";
    const char* badChat = "チャットページのアドレスが正しくありません。\rこのページの下の「チャットルームのアドレス」で、http:// か https:// で始まるアドレスを入れて下さい。";
    const char* chatRefused = "http:// か https:// で始まるアドレスを入れて下さい（空白や < > \" ` \\ は使えません）。";
    const char* lockedAdvice = "「セーブデータを書き出す」で、保存されている値をそのまま書き出せます。直した my.dat か別の my.dat を「セーブデータを読みこむ」で読みこむと、それで始まります。";
    const char* checksumWrong = "チェックサムが合いません（データが破壊されています）。このままではデュエルを申しこむことも受けることもできません。";
    const char* normalised = "ゲームが書く 557 行の形にそろえて保存しました（557 行目より後ろや数値のあとの余分な文字は取り除きました）。";
};
// What the page hands the core at most: a field holds one line of no more
// than this; a chat room's address may be longer; a save is a few kilobytes.
constexpr int kFieldMax = 256;
constexpr int kAddressMax = 4096;
constexpr int kImportMax = 256 * 1024;
// The page's own value: what a duel closed with the tab has to tell the next visit.
constexpr int kToldFile = 3;
const PageTexts kPage;

const char* fileName(PlayerFile f) {
    switch (f) {
        case PlayerFile::Save: return "my.dat";
        case PlayerFile::DrawnCards: return "duel_cards.dat";
        case PlayerFile::Record: return "記録.txt";
    }
    return "";
}

std::optional<std::string> storedBytes(int file) {
    int size = 0;
    char* p = js_store_read(file, &size);
    if (!p) return std::nullopt;
    std::string bytes(p, static_cast<std::size_t>(size));
    std::free(p);
    return bytes;
}

// The player's files in the browser's storage, one whole value each, read
// from it whenever asked: what counts is what the storage really holds.
class BrowserSaveStore final : public SaveStore {
public:
    std::optional<std::string> read(PlayerFile f, FileError* err) override {
        int size = 0;
        char* p = js_store_read(static_cast<int>(f), &size);
        if (p) {
            std::string bytes(p, static_cast<std::size_t>(size));
            std::free(p);
            return bytes;
        }
        if (size == -1) {
            if (err) *err = {std::string(fileName(f)) + " が壊れています（ブラウザーに保存された値が、このページの書いた形ではありません）", EILSEQ};
            return std::nullopt;
        }
        if (f == PlayerFile::Save && visitOnly_) return visitOnly_;
        if (err) *err = {std::string(fileName(f)) + " がありません", ENOENT};
        return std::nullopt;
    }
    bool exists(PlayerFile f) override {
        int size = 0;
        char* p = js_store_read(static_cast<int>(f), &size);
        std::free(p);
        return p != nullptr || size == -1 || (f == PlayerFile::Save && visitOnly_);
    }
    bool write(PlayerFile f, const std::string& bytes, FileError* err) override {
        if (js_store_write(static_cast<int>(f), bytes.data(), static_cast<int>(bytes.size()))) {
            if (f == PlayerFile::Save) {
                lastSaveKept = true;
                visitOnly_.reset();
            }
            return true;
        }
        if (f == PlayerFile::Save) lastSaveKept = false;
        if (err) *err = {std::string("書き込めません: ") + fileName(f) + "（" + kPage.notKept + "）", ENOSPC};
        return false;
    }
    bool remove(PlayerFile f, FileError*) override { return js_store_remove(static_cast<int>(f)) != 0; }
    // The value moves aside as it is, readable or not.
    void setAside(PlayerFile f) override { js_store_set_aside(static_cast<int>(f), static_cast<int>(f) + 100); }
    std::string name(PlayerFile f) const override { return fileName(f); }
    std::string lockedAdvice() const override { return kPage.lockedAdvice; }

    // A first visit whose storage refused the shipped save plays this visit
    // from it; nothing is lost, as nothing was kept before.
    void keepForThisVisit(std::string bytes) { visitOnly_ = std::move(bytes); }
    // The stored value of f as it is (for a save that cannot be read).
    std::optional<std::string> raw(PlayerFile f) const {
        int size = 0;
        char* p = js_store_raw(static_cast<int>(f), &size);
        if (!p) return std::nullopt;
        std::string bytes(p, static_cast<std::size_t>(size));
        std::free(p);
        return bytes;
    }

    bool lastSaveKept = true;  // the last save reached the storage

private:
    std::optional<std::string> visitOnly_;
};

class PageDialogs final : public Dialogs {
public:
    void information(const std::string& text) override {
        if (deferTo) {
            deferTo->push_back(text);
        } else {
            js_information(text.c_str());
        }
    }
    void informationToPost(const std::string& text, const std::string& line) override {
        if (deferTo) {
            deferTo->push_back(text + "\n" + line);
        } else {
            js_information_to_post(text.c_str(), line.c_str());
        }
    }
    bool yesNo(const std::string& text) override { return !deferTo && js_yes_no(text.c_str()) != 0; }

    // While the tab closes no box can show: what would be told is kept here.
    std::vector<std::string>* deferTo = nullptr;
};

struct Page {
    BrowserSaveStore store;
    PageDialogs dialogs;
    WebSoundService sound;  // the page's sound module, sound.js
    std::unique_ptr<SeededRandom> random;
    std::unique_ptr<GameSession> session;
    std::unique_ptr<PageDuelWindow> duel;
};
Page* page() {
    static Page p;
    return &p;
}

const char* kindName(layout::Kind k) {
    switch (k) {
        case layout::Kind::Label: return "label";
        case layout::Kind::Button: return "button";
        case layout::Kind::CopyButton: return "copy";
        case layout::Kind::List: return "list";
        case layout::Kind::Picture: return "picture";
        case layout::Kind::Edit: return "edit";
        case layout::Kind::Memo: return "memo";
        case layout::Kind::Panel: return "panel";
    }
    return "";
}

const char* alignName(layout::Align a) {
    switch (a) {
        case layout::Align::TopLeft: return "top-left";
        case layout::Align::CentreLeft: return "centre-left";
        case layout::Align::CentreRight: return "centre-right";
    }
    return "";
}

void writeRect(JsonWriter& w, const layout::Rect& r) {
    w.beginArray().value(r.x).value(r.y).value(r.w).value(r.h).endArray();
}

void writeFont(JsonWriter& w, const layout::Font& f) {
    w.beginObject().key("px").value(f.px).key("bold").value(f.bold).key("italic").value(f.italic).endObject();
}

std::string colour(std::uint32_t rgb) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%06x", rgb & 0xFFFFFF);
    return buf;
}

void writeScreen(JsonWriter& w, const layout::Screen& s, int box) {
    w.beginObject().key("name").value(s.name).key("box").value(box).key("caption").value(s.caption);
    w.key("rect");
    writeRect(w, s.rect);
    w.key("font");
    writeFont(w, s.font);
    w.key("covers").value(s.covers).key("controls").beginArray();
    for (const layout::Control& c : s.controls) {
        w.beginObject().key("name").value(c.name).key("kind").value(kindName(c.kind)).key("rect");
        writeRect(w, c.rect);
        w.key("text").value(c.text).key("font");
        writeFont(w, c.font);
        w.key("accessibleName").value(c.accessibleName).key("hidden").value(c.hidden);
        w.key("readOnly").value(c.readOnly).key("wrap").value(c.wrap).key("scrollBar").value(c.scrollBar);
        w.key("align").value(alignName(c.align)).key("rowHeight").value(c.rowHeight);
        w.key("colour").value(c.colour ? colour(c.colour) : std::string());
        w.key("paper").value(c.paper ? colour(c.paper) : std::string());
        w.key("target").value(c.target).key("picture").value(layout::pagePicture(c.picture));
        w.endObject();
    }
    w.endArray().endObject();
}

std::string stateJson() {
    GameSession& s = *page()->session;
    // The duel window is drawn with the main window, whatever moved.
    if (page()->duel) page()->duel->draw();
    JsonWriter w;
    const ScreenView v = s.view(s.box());
    w.beginObject().key("box").value(static_cast<int>(s.box())).key("mainShown").value(s.mainShown());
    w.key("loadFailed").value(s.loadFailed()).key("saveKept").value(page()->store.lastSaveKept);
    w.key("caption").value(v.caption).key("controls").beginObject();
    for (const auto& [name, c] : v.controls) {
        w.key(name).beginObject().key("visible").value(c.visible).key("enabled").value(c.enabled);
        w.key("text").value(c.text);
        if (c.list) {
            w.key("rows").beginArray();
            for (const std::string& r : c.list->rows) w.value(r);
            w.endArray().key("highlight").value(c.list->highlight);
        }
        w.key("picture").value(layout::pagePicture(c.picture)).key("pictureName").value(c.pictureName);
        w.endObject();
    }
    w.endObject().endObject();
    return w.str();
}

const char* result(std::string text) {
    static std::string out;
    out = std::move(text);
    return out.c_str();
}

}  // namespace

extern "C" {

// Every table of the main window, the help and the page's own words.
EMSCRIPTEN_KEEPALIVE const char* kolmar_layout() {
    JsonWriter w;
    w.beginObject().key("window");
    writeScreen(w, layout::window(), -1);
    w.key("client");
    writeRect(w, layout::kClient);
    w.key("designClient");
    writeRect(w, layout::kDesignClient);
    w.key("textColour").value(colour(layout::kTextColour)).key("paper").value(colour(layout::kWindowPaper));
    w.key("screens").beginArray();
    for (int b = 0; b < kMainBoxCount; ++b) writeScreen(w, layout::screen(static_cast<MainBox>(b)), b);
    w.endArray().key("fontFamilies").beginArray();
    for (std::string_view f : layout::fontFamilies()) w.value(f);
    w.endArray().key("panel").beginArray();
    for (std::string_view p : layout::panelTexts()) w.value(p);
    w.endArray().key("help").beginArray();
    for (const std::string& l : helpLines()) w.value(l);
    w.endArray().key("limits").beginObject().key("field").value(kFieldMax).key("address").value(kAddressMax);
    w.key("import").value(kImportMax).endObject();
    w.key("texts").beginObject();
    const PageTexts& t = kPage;
    for (const auto& [k, v] : {std::pair{"exportSave", t.exportSave}, {"importSave", t.importSave},
                                {"record", t.record}, {"recordTitle", t.recordTitle}, {"copy", t.copy},
                                {"copied", t.copied}, {"download", t.download}, {"close", t.close},
                                {"ok", t.ok}, {"yes", t.yes}, {"no", t.no}, {"infoCaption", t.infoCaption},
                                {"questionCaption", t.questionCaption}, {"judgeLink", t.judgeLink},
                                {"otherTab", t.otherTab}, {"retry", t.retry}, {"notKept", t.notKept},
                                {"loading", t.loading}, {"chat", t.chat}, {"chatAsk", t.chatAsk},
                                {"copyLine", kCopyLineCaption}})
        w.key(k).value(v);
    w.key("chatTooLong").value("アドレスが長すぎます（" + std::to_string(kAddressMax) + " 文字まで）。");
    w.endObject().endObject();
    return result(w.str());
}

// Start-up: a first visit is given the shipped save (embedded at
// /share/my.dat), then the session starts as the desktop's does. The seed is
// decimal text: it is 64 bits, more than a JavaScript number holds.
// A value that is there but cannot be read counts as there: it is the
// player's, reported by the load and never replaced by the shipped save.
EMSCRIPTEN_KEEPALIVE const char* kolmar_start(const char* seed) {
    Page& p = *page();
    if (!p.store.exists(PlayerFile::Save)) {
        FileError err;
        if (auto shipped = readWholeFile("/share/my.dat", &err)) {
            if (!p.store.write(PlayerFile::Save, *shipped, nullptr)) p.store.keepForThisVisit(*shipped);
        }
    }
    p.random = std::make_unique<SeededRandom>(std::strtoull(seed, nullptr, 10));
    p.session = std::make_unique<GameSession>(SessionOptions{GamePaths{"/"}, "", &p.sound, &p.dialogs, p.random.get(), &p.store});
    p.duel = std::make_unique<PageDuelWindow>(*p.session, p.dialogs, kPage.noChat, kPage.badChat);
    p.session->setDuelWindow(p.duel.get());
    p.session->startUp();
    p.session->closeInterruptedDuel();
    // A duel closed with the tab: what its close said, once.
    if (auto told = storedBytes(kToldFile)) {
        constexpr std::size_t kShown = 4096;
        p.dialogs.information(told->substr(0, kShown));
        js_store_remove(kToldFile);
    }
    return result(stateJson());
}

// The tab is closing or reloading (pagehide). A duel in its window is closed
// as the desktop's close button closes it, there and then: the cards back,
// the penalty, the saves. No box can show now; the next visit tells what
// the close said. Runs while the duel waits for a click or a box: the wait
// never resumes.
EMSCRIPTEN_KEEPALIVE void kolmar_page_hidden() {
    Page& p = *page();
    if (!p.session || !p.duel || !p.duel->showing() || p.duel->pane().closed()) return;
    const bool cardsOut = drawnCardsOut(p.duel->duel());
    std::vector<std::string> told;
    p.dialogs.deferTo = &told;
    p.duel->close();
    p.dialogs.deferTo = nullptr;
    // A save that failed leaves the record of the drawn cards, and the next
    // visit closes the duel from it; its old words would be wrong then.
    if (!p.store.lastSaveKept) return;
    if (told.empty() && cardsOut) told.emplace_back(kInterruptedCardsBack);
    if (told.empty()) return;
    std::string text;
    for (const std::string& t : told) text += (text.empty() ? "" : "\r") + t;
    js_store_write(kToldFile, text.data(), static_cast<int>(text.size()));
}

EMSCRIPTEN_KEEPALIVE const char* kolmar_state() { return result(stateJson()); }

EMSCRIPTEN_KEEPALIVE const char* kolmar_press(const char* button) {
    page()->session->press(button);
    return result(stateJson());
}

// moved: the keyboard moved the highlight; otherwise a tap or a click.
EMSCRIPTEN_KEEPALIVE const char* kolmar_row(const char* list, int row, int moved) {
    if (moved) {
        page()->session->rowMoved(list, row);
    } else {
        page()->session->rowPressed(list, row);
    }
    return result(stateJson());
}

EMSCRIPTEN_KEEPALIVE const char* kolmar_edited(const char* field, const char* text) {
    page()->session->edited(field, text);
    return result(stateJson());
}

EMSCRIPTEN_KEEPALIVE const char* kolmar_entered(const char* field) {
    page()->session->entered(field);
    return result(stateJson());
}

// What the end of a duel offers (SHOP after a wipe-out, 合成 after a game
// set), for the browser test of the main window's visits.
EMSCRIPTEN_KEEPALIVE const char* kolmar_offer_visits() {
    page()->session->showShopButton();
    page()->session->showGouseiButton();
    return result(stateJson());
}

// --- The duel window: its table, and the player's input by the controls' names ---
namespace {
Control controlNamed(const char* name) {
    for (int i = 0; i < kControlCount; ++i) {
        if (controlName(static_cast<Control>(i)) == name) return static_cast<Control>(i);
    }
    return Control::Count;
}
// A press lands on a control; the window's fixed texts are the window.
Control pressedNamed(const char* name) {
    const Control c = controlNamed(name);
    return c == Control::Count && duel_layout::find(duel_layout::table(), name) ? Control::Form2 : c;
}
// The main state, with the address to open when the press gave one.
const char* afterDuelInput(const std::string& address) {
    std::string state = stateJson();
    if (!address.empty()) {
        JsonWriter w;
        w.beginObject().key("open").value(address).endObject();
        state.insert(1, w.str().substr(1, w.str().size() - 2) + ",");
    }
    return result(std::move(state));
}
}  // namespace

// The duel window's table in an arrangement (0: the desktop's, 1: upright);
// past the last, the desktop's.
EMSCRIPTEN_KEEPALIVE const char* kolmar_duel_layout(int arrangement) {
    const bool known = arrangement >= 0 && arrangement < duel_layout::kArrangementCount;
    return result(PageDuelWindow::layoutJson(known ? static_cast<duel_layout::Arrangement>(arrangement)
                                                   : duel_layout::Arrangement::Desktop));
}

// A press on a control, with the text of the field its button reads
// (field "" for none): the page sends a field's text as the desktop reads
// it, with the button or Enter, not at every key.
EMSCRIPTEN_KEEPALIVE const char* kolmar_duel_press(const char* control, const char* field, const char* text) {
    const Control c = pressedNamed(control);
    return afterDuelInput(c == Control::Count ? std::string() : page()->duel->press(c, controlNamed(field), text));
}

// An OPTION button pressed while the duel waits or writes out a message:
// it acts at once, as on the desktop. Called without waiting (the duel's
// own call is the one waiting).
EMSCRIPTEN_KEEPALIVE const char* kolmar_duel_press_now(const char* control) {
    return afterDuelInput(page()->duel->pressDuringWait(controlNamed(control)));
}

EMSCRIPTEN_KEEPALIVE const char* kolmar_duel_value(const char* control, int value) {
    if (const Control c = controlNamed(control); c != Control::Count) page()->duel->valueEdited(c, value);
    return result(stateJson());
}

// A text pasted into a number field: 1 when it was a whole warrior number
// and filled the five fields, else 0 (the field takes it as typed).
EMSCRIPTEN_KEEPALIVE int kolmar_duel_paste(const char* control, const char* text) {
    const Control c = controlNamed(control);
    const bool took = c != Control::Count && page()->duel->pasted(c, text);
    page()->duel->draw();
    return took ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* kolmar_duel_entered(const char* control, const char* text) {
    const Control c = controlNamed(control);
    return afterDuelInput(c == Control::Count ? std::string() : page()->duel->entered(c, text));
}

// The chat room's address the player keeps in the page ([chat] url of the
// desktop's settings); the duel's OPTION box opens it.
EMSCRIPTEN_KEEPALIVE void kolmar_set_chat(const char* address) { page()->session->settings().set("chat", "url", address); }

// What is wrong with an address typed for the chat room, or "" (empty, or
// one the OPTION box can open).
EMSCRIPTEN_KEEPALIVE const char* kolmar_check_chat(const char* address) {
    const std::string_view a(address);
    return a.empty() || isWebAddress(a) ? "" : kPage.chatRefused;
}

// Tests and tools: the summon (with a summoned being's picture) or the
// sparkle over the duel window, as a skill plays it.
EMSCRIPTEN_KEEPALIVE void kolmar_duel_show_animation(int summon) {
    page()->duel->view().playAnimation(summon ? Animation::Summon : Animation::Sparkle, summon ? "cg/s_jil.bmp" : "");
}

// Tests: the reveal and the marker's pace (0: at once).
EMSCRIPTEN_KEEPALIVE void kolmar_duel_pace(int revealMs, int markerMs) { page()->duel->pane().setPace(revealMs, markerMs); }

// Tests and tools: the six units, the phase and the turn of the duel.
EMSCRIPTEN_KEEPALIVE const char* kolmar_duel_units() {
    Duel& d = page()->duel->duel();
    JsonWriter w;
    w.beginObject().key("phase").value(d.st.phase).key("turn").value(d.st.turn).key("units").beginArray();
    for (int k : kAllUnits) {
        const tchar& u = d.unit(k);
        w.beginObject().key("name").value(u.name).key("card").value(u.card).key("hp").value(u.hp).key("mp").value(u.mp);
        w.key("element").value(u.element).key("good").value(u.goodStatus).key("bad").value(u.badStatus);
        w.key("alive").value(d.isAlive(k)).endObject();
    }
    w.endArray().endObject();
    return result(w.str());
}

// The save to download: the bytes of the last save, as the desktop keeps
// them in dat/my.dat; when the storage refused it, the bytes a save would
// write now. *size gets their length.
// A save that could not be read goes out as the storage holds it.
EMSCRIPTEN_KEEPALIVE const char* kolmar_export(int* size) {
    Page& p = *page();
    static std::string bytes;
    std::optional<std::string> stored;
    if (p.session->data().saveLocked) {
        stored = p.store.read(PlayerFile::Save, nullptr);
        if (!stored) stored = p.store.raw(PlayerFile::Save);
    } else if (p.store.lastSaveKept) {
        stored = p.store.read(PlayerFile::Save, nullptr);
    }
    if (stored) {
        bytes = *stored;
    } else {
        tmy copy = p.session->my();
        bytes = BuildMyDat(copy);
    }
    *size = static_cast<int>(bytes.size());
    return bytes.data();
}

// A my.dat from elsewhere, checked as start-up checks one. A file that
// cannot be used is refused with its line and nothing changes (0); a usable
// one replaces the save in the storage (1), in the 557 lines a save writes,
// and the page starts again with it. fileSize: the whole file's, of which
// the page hands over no more than kImportMax + 1 bytes.
EMSCRIPTEN_KEEPALIVE int kolmar_import(const char* bytes, int size, const char* name, double fileSize) {
    Page& p = *page();
    if (fileSize > kImportMax) {
        p.dialogs.information(std::string(name) + " は大きすぎます（" + std::to_string(static_cast<long long>(fileSize)) +
                              " バイト）。セーブデータ（my.dat）は数キロバイトのファイルです。\r" + kPage.importKept);
        return 0;
    }
    const std::string given(bytes, static_cast<std::size_t>(size));
    const SaveCheck c = CheckSave(given, name);
    if (!c.ok) {
        p.dialogs.information(c.error + "\r" + kPage.importKept);
        return 0;
    }
    const std::string save = NormalisedMyDat(given);
    FileError err;
    if (!p.store.write(PlayerFile::Save, save, &err)) {
        p.dialogs.information(err.message + "\r" + kPage.importKept);
        return 0;
    }
    // The record of a duel's cards named the old save: start-up removes it.
    // Values out of range are listed by the start that follows; a wrong
    // checksum would be noticed only at the next duel request.
    std::string told = kPage.imported;
    if (c.error.empty() && !ChecksumMatches(c.my)) told += "\r" + std::string(name) + " の" + kPage.checksumWrong;
    if (save != given) told += std::string("\r") + kPage.normalised;
    p.dialogs.information(told);
    return 1;
}

// 記録.txt as the last save wrote it (CP932), and as text.
EMSCRIPTEN_KEEPALIVE const char* kolmar_record(int* size) {
    static std::string bytes;
    auto stored = page()->store.read(PlayerFile::Record, nullptr);
    bytes = stored ? *stored : BuildRecordFile(page()->session->my());
    *size = static_cast<int>(bytes.size());
    return bytes.data();
}

EMSCRIPTEN_KEEPALIVE const char* kolmar_record_text() {
    int size = 0;
    const char* b = kolmar_record(&size);
    return result(fromCp932(std::string_view(b, static_cast<std::size_t>(size))));
}

}
