#include "duel/present/window_input.h"

#include "duel/battle/action.h"
#include "duel/battle/battle_phase.h"
#include "duel/battle/game_set.h"
#include "duel/battle/go_back.h"
#include "duel/setup/verification.h"
#include "duel/battle/duel.h"
#include "duel/battle/skill_table.h"
#include "duel/present/duel_layout.h"
#include "duel/present/options.h"
#include "duel/setup/party_draw.h"

#include <optional>
#include <random>

namespace kolmar {
namespace {
constexpr Control kNumberFields[] = {Control::num1, Control::num2, Control::num3, Control::num4, Control::num5};
}

std::uint32_t flashRgb(FlashColour c) {
    switch (c) {
    case FlashColour::Red: return 0xFF0000;
    case FlashColour::Yellow: return 0xFFFF00;
    case FlashColour::Blue: return 0x0000FF;
    case FlashColour::Purple: return 0x800080;
    case FlashColour::Black: return 0x000000;
    case FlashColour::Green: return 0x008000;
    case FlashColour::White: return 0xFFFFFF;
    case FlashColour::Fuchsia: return 0xFF00FF;
    }
    return 0xFF0000;
}

void windowPressed(Duel& d) { SpectatorText(d); }

Pressed controlPressed(Duel& d, MessagePane& pane, Control c, const ChatPage& chat) {
    windowPressed(d);
    Pressed out;
    // A press that came in while a sequence ran lands on a window that has moved on.
    if (c == Control::Count || !d.view.isVisible(c)) return out;
    const duel_layout::Row& row = duel_layout::row(c);
    switch (row.kind) {
    case duel_layout::Kind::Picture:
        if (row.unit == 0) break;
        unitPicturePressed(d, row.unit);
        return out;
    case duel_layout::Kind::Button: buttonPressed(d, c, chat, &out.address); return out;
    // A copy button copies in the window itself.
    case duel_layout::Kind::CopyButton:
    case duel_layout::Kind::Field:
    case duel_layout::Kind::Number: return out;
    default: break;
    }
    messageAreaPressed(d, pane, clickSoundCoin());
    out.story = true;
    return out;
}

int clickSoundCoin() { return static_cast<int>(std::random_device{}() & 1U); }

bool buttonPressed(Duel& d, Control c, const ChatPage& chat, std::string* address) {
    switch (c) {
    case Control::Button1: enterOpponentNumbers(d); return true;
    case Control::input_b: input_bClick(d); return true;
    case Control::ba_b: ba_bClick(d); return true;
    case Control::back_b: goBackClick(d); return true;
    case Control::pass_b: passTurn(d); return true;
    case Control::end_b: end_bClick(d); return true;
    case Control::music_l: music_lClick(d); return true;
    case Control::Button2: toggleSpectatorArea(d); return true;
    case Control::Button3: {
        const std::string a = chatPageAddress(d, chat.address, chat.unsetNotice, chat.wrongNotice);
        if (address) *address = a;
        return true;
    }
    case Control::Button4: playSparkle(d); return true;
    case Control::Button5: resetExpectedId(d); return true;
    default: break;
    }
    if (!skillButtonFor(c)) return false;
    skillButtonClick(d, c);
    return true;
}

void unitPicturePressed(Duel& d, int k) {
    if (isOwnUnit(k)) {
        chooseActingUnit(d, k);
    } else {
        chooseTarget(d, k);
    }
}

void messageAreaPressed(Duel& d, MessagePane& pane, int coin) {
    if (pane.waitFlag() == wait_flag::kWaiting) d.sound.PlayWave(coin == 0 ? 2 : 3, "1.wav");
    // A closed window stays closed.
    if (!pane.closed()) pane.setWaitFlag(wait_flag::kIdle);
}

bool isNumberField(Control c) {
    for (Control f : kNumberFields) {
        if (f == c) return true;
    }
    return false;
}

FieldRange numberFieldRange(Control field) {
    // Cards are numbered from 0; an icon slot may be empty (-1).
    const bool card = field == Control::num1 || field == Control::num2 || field == Control::num3;
    return {card ? 0 : -1, 199};
}

void numberFieldEdited(Duel& d) { d.sound.PlayWaveCh0("key.wav"); }

bool pasteWarriorNumber(Duel& d, const std::string& text) {
    const std::optional<PartyNumbers> p = parseWarriorNumber(text);
    if (!p) return false;
    const int values[] = {p->cards[0], p->cards[1], p->cards[2], p->icons[0], p->icons[1]};
    for (int i = 0; i < 5; ++i) {
        const FieldRange r = numberFieldRange(kNumberFields[i]);
        if (values[i] < r.min || values[i] > r.max) return false;
    }
    for (int i = 0; i < 5; ++i) d.view.setValue(kNumberFields[i], values[i]);
    return true;
}

Control enterPresses(const DuelView& v, Control field, bool fieldReadOnly) {
    if (field == Control::Count) return Control::Count;
    const Control button = duel_layout::row(field).enter;
    // A posted number is read-only: Enter there posts nothing twice.
    if (button == Control::Count || fieldReadOnly || !v.isVisible(button))
        return Control::Count;
    return button;
}

std::vector<ButtonPlace> skillButtonPlaces(const DuelView& v, duel_layout::Arrangement a) {
    std::vector<Control> shown;
    for (const SkillButton& b : skillButtons()) {
        if (v.isVisible(b.button)) shown.push_back(b.button);
    }
    const duel_layout::SkillGrid& g = duel_layout::table(a).skills;
    const int columns = static_cast<int>(shown.size()) > g.oneColumnUpTo ? g.columns : 1;
    const int width = (g.width - (columns - 1) * g.gap) / columns;
    std::vector<ButtonPlace> out;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const int row = static_cast<int>(i) / columns;
        const int col = static_cast<int>(i) % columns;
        out.push_back({shown[i], g.x + col * (width + g.gap), g.y + row * g.pitch, width, g.height});
    }
    return out;
}

}  // namespace kolmar
