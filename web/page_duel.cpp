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
EM_ASYNC_JS(void, js_duel_wait, (const char* steps, int ms), {
    await Module.kolmarDuel.waitClick(JSON.parse(UTF8ToString(steps)), ms);
});
EM_ASYNC_JS(void, js_duel_flash, (const char* rect, const char* other, int x, int y, int rgb, int blinks, int ms), {
    await Module.kolmarDuel.flash(UTF8ToString(rect), UTF8ToString(other), x, y, rgb, blinks, ms);
});
EM_ASYNC_JS(void, js_duel_animate, (const char* json), {
    await Module.kolmarDuel.animate(JSON.parse(UTF8ToString(json)));
});
// A notice inside a wait: shown, not waited for.
EM_JS(void, js_tell, (const char* text), { Module.kolmarBoxes.information(UTF8ToString(text)); });

namespace kolmar {
namespace {

using duel_layout::Kind;
using duel_layout::Row;

const char* kindName(Kind k) {
    switch (k) {
    case Kind::Window: return "window";
    case Kind::Box: return "box";
    case Kind::Label: return "label";
    case Kind::Picture: return "picture";
    case Kind::Flash: return "flash";
    case Kind::Frame: return "frame";
    case Kind::Marker: return "marker";
    case Kind::Message: return "message";
    case Kind::Button: return "button";
    case Kind::CopyButton: return "copy";
    case Kind::Field: return "field";
    case Kind::Number: return "number";
    }
    return "";
}

std::string colour(std::uint32_t rgb) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%06x", rgb & 0xFFFFFF);
    return buf;
}

std::string nameOf(Control c) { return c == Control::Count ? std::string() : std::string(controlName(c)); }

void writeRow(JsonWriter& j, const Row& r) {
    static constexpr const char* kH[] = {"left", "centre", "right"};
    static constexpr const char* kV[] = {"top", "middle", "bottom"};
    j.beginObject().key("name").value(r.name).key("kind").value(kindName(r.kind)).key("parent").value(nameOf(r.parent));
    j.key("rect").beginArray().value(r.rect.x).value(r.rect.y).value(r.rect.w).value(r.rect.h).endArray();
    j.key("font").beginObject().key("px").value(r.font.px).key("bold").value(r.font.bold).key("italic").value(r.font.italic).endObject();
    j.key("text").value(r.text).key("colour").value(colour(r.colour));
    if (r.paper) j.key("paper").value(colour(r.paper));
    if (r.border != duel_layout::Border::None) {
        j.key("line").value(r.lineWidth).key("lineColour").value(colour(r.lineColour));
    }
    j.key("align").value(std::string(kH[static_cast<int>(r.halign)]) + " " + kV[static_cast<int>(r.valign)]);
    auto flag = [&](const char* key, bool on) {
        if (on) j.key(key).value(true);
    };
    auto text = [&](const char* key, const std::string& t) {
        if (!t.empty()) j.key(key).value(t);
    };
    text("accessibleName", r.accessibleName);
    text("description", r.description);
    text("tip", r.tip);
    text("picture", layout::pagePicture(r.picture));
    text("enter", nameOf(r.enter));
    text("target", nameOf(r.target));
    flag("wrap", r.wrap);
    flag("hidden", r.hidden);
    flag("disabled", r.disabled);
    flag("readOnly", r.readOnly);
    flag("numericKeypad", r.numericKeypad);
    flag("follows", r.follows);
    flag("onTop", r.onTop);
    flag("passThrough", r.passThrough);
    flag("namedAfterBox", r.namedAfterBox);
    flag("actsInWaits", r.actsInWaits);
    if (r.kind == Kind::Number) j.key("min").value(r.min).key("max").value(r.max);
    if (r.textMargin) j.key("textMargin").value(r.textMargin);
    if (r.unit) {
        j.key("unit").value(r.unit).key("arrows").beginObject();
        j.key("ArrowUp").value(nameOf(r.arrows.up)).key("ArrowDown").value(nameOf(r.arrows.down));
        j.key("ArrowLeft").value(nameOf(r.arrows.left)).key("ArrowRight").value(nameOf(r.arrows.right)).endObject();
    }
    j.endObject();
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
    // Each step from the marker's own place, which each arrangement puts elsewhere.
    const layout::Rect at = duel_layout::row(Control::click_l).rect;
    for (const MarkerStep& m : kMarkerSteps) j.beginArray().value(m.size).value(m.left - at.x).value(m.top - at.y).endArray();
    j.endArray();
    js_duel_wait(j.str().c_str(), markerMs_);
    waiting_ = false;
    if (clicked) clicked();
}

// --- The view --------------------------------------------------------------------------
bool PageDuelView::isVisible(Control c) const {
    if (c == Control::Form2) return shown && shown();
    return RecordingDuelView::isVisible(c);
}

void PageDuelView::setText(Control c, const std::string& text) {
    RecordingDuelView::setText(c, text);
    ++writes_[static_cast<std::size_t>(c)];
}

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
    const duel_layout::FlashPlace p = duel_layout::flashPlace(unit);
    js_duel_flash(controlName(p.rect).data(), controlName(p.other).data(), p.x, p.y,
                  static_cast<int>(flashRgb(colour)), kFlashBlinks, kFlashMs);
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
    j.key("picture").value(layout::pagePicture(picture)).key("size").beginArray().value(BattleFrames::kWidth).value(BattleFrames::kHeight).endArray();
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

void PageDuelView::noticeToPost(const std::string& text, const std::string& line) {
    if (draw) draw();
    if (noticesWait) {
        dialogs_.informationToPost(text, line);
    } else {
        js_tell((text + "\n" + line).c_str());
    }
}

void PageDuelView::notice(const std::string& text) {
    if (draw) draw();
    if (noticesWait) {
        dialogs_.information(text);
    } else {
        js_tell(text.c_str());
    }
}

// --- The window -------------------------------------------------------------------------
PageDuelWindow::PageDuelWindow(GameSession& session, Dialogs& dialogs, std::string noChat, std::string badChat)
    : session_(session),
      noChat_(std::move(noChat)),
      badChat_(std::move(badChat)),
      view_(session, dialogs),
      duel_(DuelServices{&session.my(), &session.cat(), &session.sound(), &pane_, &view_, &session.random(), &session}) {
    view_.draw = [this] { draw(); };
    view_.closed = [this] { return pane_.closed(); };
    view_.shown = [this] { return shown_; };
    view_.opponentActs = [this] { return duel_.st.phase == phase::kOpponentTurn; };
    pane_.beforeWait = [this] { draw(); };
    pane_.shown = [this] { return shown_; };
    pane_.clicked = [this] { controlPressed(duel_, pane_, Control::moji_l, chat()); };
    for (const Row& r : duel_layout::table().rows) {
        if (!r.picture.empty()) view_.setPicture(r.id, r.picture);
    }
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

ChatPage PageDuelWindow::chat() const {
    // The page keeps the address itself: it says where to set it there.
    return {session_.settings().value("chat", "url"), noChat_, badChat_};
}

void PageDuelWindow::typed(Control field, const std::string& text) {
    if (field == Control::Count || duel_layout::row(field).kind != Kind::Field) return;
    if (!view_.state(field).readOnly) view_.RecordingDuelView::setText(field, text);
}

std::string PageDuelWindow::press(Control c, Control field, const std::string& text) {
    typed(field, text);
    return controlPressed(duel_, pane_, c, chat()).address;
}

std::string PageDuelWindow::pressDuringWait(Control c) {
    if (c == Control::Count || !duel_layout::row(c).actsInWaits) return std::string();
    view_.noticesWait = false;
    std::string address = controlPressed(duel_, pane_, c, chat()).address;
    view_.noticesWait = true;
    return address;
}

void PageDuelWindow::valueEdited(Control c, int value) {
    if (!isNumberField(c)) return;
    const FieldRange r = numberFieldRange(c);
    if (value < r.min || value > r.max || value == view_.value(c)) return;
    view_.setValue(c, value);
    numberFieldEdited(duel_);
}

bool PageDuelWindow::pasted(Control, const std::string& text) { return pasteWarriorNumber(duel_, text); }

std::string PageDuelWindow::entered(Control c, const std::string& text) {
    typed(c, text);
    const Control button = enterPresses(view_, c, view_.state(c).readOnly);
    if (button == Control::Count) return std::string();
    return press(button);
}

std::string PageDuelWindow::layoutJson(duel_layout::Arrangement a) {
    const duel_layout::Table& t = duel_layout::table(a);
    JsonWriter j;
    j.beginObject().key("size").beginArray().value(t.client.w).value(t.client.h).endArray();
    j.key("arrangements").value(duel_layout::kArrangementCount);
    j.key("tallHeight").value(t.tallHeight).key("upright").value(t.upright);
    j.key("battleArea").beginArray().value(t.battleArea.x).value(t.battleArea.y).value(t.battleArea.w).value(t.battleArea.h).endArray();
    j.key("controls").beginArray();
    for (const Row& r : t.rows) writeRow(j, r);
    j.endArray().endObject();
    return j.str();
}

std::string PageDuelWindow::stateJson() {
    if (shown_) refreshStatusDisplay(duel_);
    JsonWriter j;
    // The logic's window is short or tall (the spectators' lines shown);
    // each arrangement has its own height for either.
    const duel_layout::Table& desktop = duel_layout::table();
    j.beginObject().key("shown").value(shown_).key("tall").value(view_.windowHeight() > desktop.client.h + desktop.frameHeight);
    j.key("waiting").value(pane_.waiting()).key("message").value(pane_.caption());
    j.key("controls").beginObject();
    for (int i = 0; i < kControlCount; ++i) {
        const auto c = static_cast<Control>(i);
        const RecordingDuelView::ControlState& s = view_.state(c);
        const Row& row = duel_layout::row(c);
        j.key(controlName(c)).beginObject().key("v").value(s.visible).key("t").value(s.text);
        if (s.readOnly) j.key("r").value(true);
        if (row.kind == Kind::Number) j.key("n").value(s.value);
        if (row.kind == Kind::Field) j.key("w").value(view_.writes(c));
        if (row.unit) j.key("a").value(unitPictureName(duel_, row.unit));
        if (!s.picture.empty()) j.key("p").value(layout::pagePicture(s.picture));
        if (view_.moved(c)) j.key("at").beginArray().value(s.left).value(s.top).endArray();
        j.endObject();
    }
    // The skill buttons' places in every arrangement, so that the page may
    // turn from one to another without asking.
    j.endObject().key("skills").beginArray();
    for (int a = 0; a < duel_layout::kArrangementCount; ++a) {
        j.beginArray();
        for (const ButtonPlace& p : skillButtonPlaces(view_, static_cast<duel_layout::Arrangement>(a)))
            j.beginArray().value(controlName(p.button)).value(p.x).value(p.y).value(p.w).value(p.h).endArray();
        j.endArray();
    }
    j.endArray().endObject();
    return j.str();
}

void PageDuelWindow::draw() { js_duel_draw(stateJson().c_str()); }

}  // namespace kolmar
