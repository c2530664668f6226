#include "web/page_duel.h"

#include "data/json.h"
#include "duel/battle/close_penalty.h"
#include "duel/battle/skill_table.h"
#include "duel/battle/unit_pictures.h"
#include "duel/present/battle_frames.h"
#include "duel/present/message_reveal.h"
#include "duel/present/options.h"
#include "duel/present/status_display.h"
#include "duel/present/window_input.h"
#include "duel/setup/duel_request.h"
#include "duel/setup/party_draw.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

using kolmar::JsonWriter;

// --- What the script provides (Module.kolmarDuel) ---------------------------------
EM_JS(void, js_duel_draw, (const char* json), { Module.kolmarDuel.draw(JSON.parse(UTF8ToString(json))); });
EM_ASYNC_JS(void, js_duel_reveal, (const char* steps, int ms), {
    await Module.kolmarDuel.reveal(JSON.parse(UTF8ToString(steps)), ms);
});
EM_ASYNC_JS(int, js_duel_wait, (const char* steps, int ms), {
    return await Module.kolmarDuel.waitClick(JSON.parse(UTF8ToString(steps)), ms);
});
EM_ASYNC_JS(void, js_duel_flash, (int unit, int rgb, int blinks, int ms), {
    await Module.kolmarDuel.flash(unit, rgb, blinks, ms);
});
EM_ASYNC_JS(void, js_duel_animate, (const char* json), {
    await Module.kolmarDuel.animate(JSON.parse(UTF8ToString(json)));
});
EM_JS(int, js_coin, (), { return Math.random() < 0.5 ? 0 : 1; });

namespace kolmar {
namespace {

std::string pngOf(const std::string& bmp) {
    if (bmp.size() > 4 && bmp.ends_with(".bmp")) return bmp.substr(0, bmp.size() - 4) + ".png";
    return bmp;
}

void writeShape(JsonWriter& j, const FrameShape& s) {
    j.beginArray().value(s.x).value(s.y).value(s.w).value(s.h).value(static_cast<int>(s.rgb)).endArray();
}

}  // namespace

// --- The message pane ----------------------------------------------------------------
PageMessagePane::PageMessagePane() : revealMs_(kRevealMs), markerMs_(kMarkerMs) {}

void PageMessagePane::setPace(int revealMs, int markerMs) {
    revealMs_ = revealMs < 0 ? 0 : revealMs;
    markerMs_ = markerMs < 1 ? 1 : markerMs;
}

void PageMessagePane::showLine(const std::string& text) {
    if (closed()) return;
    reveal(std::string(), text);
}

void PageMessagePane::addLine(const std::string& text) {
    if (closed()) return;
    reveal(caption_, text);
}

void PageMessagePane::reveal(const std::string& old, const std::string& text) {
    std::vector<std::string> steps = revealCaptions(old, text);
    if (revealMs_ > 0 && (!shown || shown())) {
        // The script writes the steps out on its clock; one wait per message.
        JsonWriter j;
        j.beginArray();
        for (const std::string& s : steps) j.value(s);
        j.endArray();
        js_duel_reveal(j.str().c_str(), revealMs_);
    }
    caption_ = std::move(steps.back());
}

void PageMessagePane::waitClick() {
    if (closed()) return;
    waitFlag_ = wait_flag::kWaiting;
    waiting_ = true;
    if (beforeWait) beforeWait();
    JsonWriter j;
    j.beginArray();
    for (const MarkerStep& m : kMarkerSteps) j.beginArray().value(m.size).value(m.left).value(m.top).endArray();
    j.endArray();
    const int coin = js_duel_wait(j.str().c_str(), markerMs_);
    waiting_ = false;
    if (clicked) clicked(coin);
}

// --- The view --------------------------------------------------------------------------
std::string PageDuelView::text(Control c) const {
    if (isNumberField(c)) return std::to_string(value(c));
    return RecordingDuelView::text(c);
}

void PageDuelView::move(Control c, int left, int top) {
    RecordingDuelView::move(c, left, top);
    moved_[static_cast<std::size_t>(c)] = true;
}

void PageDuelView::flash(int unit, FlashColour colour) {
    if (unit < 1 || unit > 6 || (closed && closed())) return;
    if (draw) draw();
    js_duel_flash(unit, static_cast<int>(flashRgb(colour)), kFlashBlinks, kFlashMs);
}

void PageDuelView::repaint() {
    if (draw) draw();
}

void PageDuelView::playAnimation(Animation a, const std::string& picture) {
    if (closed && closed()) return;
    if (draw) draw();
    const bool opponent = opponentActs && opponentActs();
    BattleFrames frames(a, opponent, !picture.empty(), static_cast<std::uint32_t>(std::rand()));
    JsonWriter j;
    j.beginObject().key("kind").value(a == Animation::Summon ? "summon" : "sparkle");
    j.key("picture").value(pngOf(picture)).key("size").beginArray().value(BattleFrames::kWidth).value(BattleFrames::kHeight).endArray();
    j.key("steps").beginArray();
    for (int k = 0; k < frames.stepCount(); ++k) {
        const FrameStep s = frames.next();
        j.beginObject().key("ms").value(frames.stepMs(k));
        if (s.picture.w > 0) {
            j.key("picture");
            writeShape(j, s.picture);
        }
        j.key("sparks").beginArray();
        for (const FrameShape& f : s.sparks) writeShape(j, f);
        j.endArray().key("wipe").beginArray();
        for (const FrameShape& f : s.wipe) writeShape(j, f);
        j.endArray().endObject();
    }
    j.endArray().endObject();
    js_duel_animate(j.str().c_str());
}

bool PageDuelView::askYesNo(const std::string& text) {
    if (draw) draw();
    return dialogs_.yesNo(text);
}

void PageDuelView::notice(const std::string& text) {
    if (draw) draw();
    dialogs_.information(text);
}

// --- The window -------------------------------------------------------------------------
PageDuelWindow::PageDuelWindow(GameSession& session, Dialogs& dialogs, std::string noChat)
    : session_(session),
      noChat_(std::move(noChat)),
      view_(session, dialogs),
      duel_(DuelServices{&session.my(), &session.cat(), &session.sound(), &pane_, &view_, &session.random(), &session}) {
    view_.draw = [this] { draw(); };
    view_.closed = [this] { return pane_.closed(); };
    view_.opponentActs = [this] { return duel_.st.phase == phase::kOpponentTurn; };
    pane_.beforeWait = [this] { draw(); };
    pane_.shown = [this] { return shown_; };
    pane_.clicked = [this](int coin) {
        windowPressed(duel_);
        messageAreaPressed(duel_, pane_, coin);
    };
    // The desktop's window, once built, stands with its boxes here.
    view_.move(Control::INPUT_box, 172, 0);
    view_.move(Control::waza_box, 340, 0);
    view_.move(Control::enemy_box, 172, 0);
    view_.move(Control::my_box, 0, 0);
    view_.move(Control::number_box, 8, 104);
    view_.move(Control::end_box, 104, 96);
    for (int i = 0; i < 7; ++i) view_.setPicture(static_cast<Control>(static_cast<int>(Control::pic1) + i), "cg/pic" + std::to_string(i + 1) + ".bmp");
}

void PageDuelWindow::prepare(int role) { prepareDuelRequest(duel_, role); }

void PageDuelWindow::begin() {
    shown_ = true;
    draw();
    BeginDuelSetup(duel_);
    draw();
}

void PageDuelWindow::hide() {
    shown_ = false;
    draw();
}

void PageDuelWindow::close() {
    if (pane_.closed()) return;
    FormClose(duel_);
    draw();
}

std::string PageDuelWindow::press(Control c) {
    windowPressed(duel_);
    if (!shown_ || !view_.isVisible(c)) return std::string();
    for (int k : kAllUnits) {
        if (c == unitPictureControl(k)) {
            unitPicturePressed(duel_, k);
            return std::string();
        }
    }
    const std::string chat = session_.settings().value("chat", "url");
    if (c == Control::Button3 && chat.empty()) {
        // The page keeps the address itself: it says where to set it there.
        duel_.sound.PlayWaveCh0("3.wav");
        view_.notice(noChat_);
        return std::string();
    }
    std::string address;
    if (!buttonPressed(duel_, c, chat, &address)) {
        messageAreaPressed(duel_, pane_, js_coin());
    }
    return address;
}

void PageDuelWindow::click() {
    windowPressed(duel_);
    messageAreaPressed(duel_, pane_, js_coin());
}

void PageDuelWindow::edited(Control c, const std::string& text) {
    if (!view_.state(c).readOnly) view_.setText(c, text);
}

void PageDuelWindow::valueEdited(Control c, int value) {
    if (!isNumberField(c)) return;
    const FieldRange r = numberFieldRange(c);
    if (value < r.min || value > r.max || value == view_.value(c)) return;
    view_.setValue(c, value);
    numberFieldEdited(duel_);
}

bool PageDuelWindow::pasted(Control, const std::string& text) { return pasteWarriorNumber(duel_, text); }

std::string PageDuelWindow::entered(Control c, bool readOnly) {
    const Control button = enterPresses(view_, c, readOnly || view_.state(c).readOnly);
    if (button == Control::Count) return std::string();
    return press(button);
}

std::string PageDuelWindow::stateJson() {
    if (shown_) refreshStatusDisplay(duel_);
    JsonWriter j;
    j.beginObject().key("shown").value(shown_).key("height").value(view_.windowHeight());
    j.key("waiting").value(pane_.waiting()).key("message").value(pane_.caption());
    j.key("controls").beginObject();
    for (int i = 0; i < kControlCount; ++i) {
        const auto c = static_cast<Control>(i);
        const RecordingDuelView::ControlState& s = view_.state(c);
        j.key(controlName(c)).beginObject().key("v").value(s.visible).key("t").value(s.text);
        if (s.readOnly) j.key("r").value(true);
        if (isNumberField(c)) j.key("n").value(s.value);
        if (!s.picture.empty()) j.key("p").value(pngOf(s.picture));
        if (view_.moved(c)) j.key("at").beginArray().value(s.left).value(s.top).endArray();
        j.endObject();
    }
    j.endObject().key("skills").beginArray();
    for (const ButtonPlace& p : skillButtonPlaces(view_))
        j.beginArray().value(controlName(p.button)).value(p.x).value(p.y).value(p.w).value(p.h).endArray();
    j.endArray().key("units").beginArray();
    for (int k : kAllUnits) {
        std::string name = unitLabel(k);
        if (!duel_.unit(k).name.empty()) name += "：" + duel_.unit(k).name;
        j.value(name);
    }
    j.endArray().endObject();
    return j.str();
}

void PageDuelWindow::draw() { js_duel_draw(stateJson().c_str()); }

}  // namespace kolmar
