#pragma once
// What the duel window does with the player's presses, keys and pastes,
// apart from drawing: the desktop window and the page both call these, so
// both programs take the same input the same way.
#include "duel/battle/controls.h"
#include "duel/battle/units.h"
#include "duel/present/duel_layout.h"

#include <cstdint>

#include <string>
#include <vector>

namespace kolmar {
class Duel;
class DuelView;
class MessagePane;

// The chat room's page as a front end knows it: its address ("" for none)
// and what to tell a player who has set none ("": the desktop's words,
// which name its settings file).
struct ChatPage {
    std::string address{};
    std::string unsetNotice{};
    std::string wrongNotice{};  // "": the desktop's words for an address it cannot open
};

// What a press did: the click that moves the story on (a click wait ends),
// and the address to open when Button3 gave one.
struct Pressed {
    bool story = false;
    std::string address;
};

// A press on control c of the duel window (a click, a tap, or Enter or
// Space on it): the one dispatcher of both windows. Every press first
// rewrites the spectator lines; then a control not shown takes nothing, a
// unit's picture chooses the unit, a button runs its handler, a field or a
// number field only takes the focus, and anything else (the message area,
// a label, a box, the window itself) is the click that moves the story on.
Pressed controlPressed(Duel& d, MessagePane& pane, Control c, const ChatPage& chat = {});

// Its pieces.
// Every press anywhere on the window, before what it presses does anything.
void windowPressed(Duel& d);
// A button of the window pressed (its handler runs); false when c is no
// button with a handler. Button3 opens the chat page: `address` gets where
// to, or "" when there is nowhere (the player has been told why).
bool buttonPressed(Duel& d, Control c, const ChatPage& chat, std::string* address);
// A press on unit k's picture (1..3 own, 4..6 the opponent's).
void unitPicturePressed(Duel& d, int k);
// moji_lMouseDown: a press on the message area, the labels or the boxes; a
// click wait ends. coin (0 or 1) picks the channel of the click's sound.
void messageAreaPressed(Duel& d, MessagePane& pane, int coin);
// The click sound's channel is a matter of taste: a coin of its own,
// never the player's random source, which the duel's numbers come from.
int clickSoundCoin();

// The five number fields (num1..num5): their ranges, the key click of a
// change the player makes, and a whole pasted warrior number filling all
// five (false, nothing changed: the text is none, or a value is out of range).
struct FieldRange {
    int min, max;
};
FieldRange numberFieldRange(Control field);
bool isNumberField(Control c);
void numberFieldEdited(Duel& d);
bool pasteWarriorNumber(Duel& d, const std::string& text);

// Enter in a field presses the button its row names, when that is shown and
// the field takes input now; Control::Count for none.
Control enterPresses(const DuelView& v, Control field, bool fieldReadOnly);

// Where each shown skill button stands in waza_box2, by the arrangement's
// grid (the desktop's: one column, or two when more than eight are shown).
struct ButtonPlace {
    Control button;
    int x, y, w, h;
};
std::vector<ButtonPlace> skillButtonPlaces(const DuelView& v,
                                           duel_layout::Arrangement a = duel_layout::Arrangement::Desktop);

// The flash over a unit's picture: this many times shown then hidden, each
// for the milliseconds given.
inline constexpr int kFlashBlinks = 8;
inline constexpr int kFlashMs = 10;
// 0xRRGGBB of a flash colour.
std::uint32_t flashRgb(FlashColour c);

}  // namespace kolmar
