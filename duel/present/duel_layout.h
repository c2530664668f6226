#pragma once
// The duel window as one table: every control's kind, box, place, size,
// font, caption, accessible name, colours, first state and ranges, in the
// order they stack (a later one over an earlier one of its box). The Qt
// window is built from it, and the page receives it through its binding,
// so the two front ends cannot drift apart. A control the logic drives
// starts as its recording view does (initialState in duel_view.h): that is
// where its first caption, visibility, value and read-only flag are kept.
#include "duel/battle/controls.h"
#include "duel/present/look.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kolmar::duel_layout {

enum class Kind {
    Window,      // Form2 itself
    Box,         // a group box with its caption
    Label,
    Picture,     // a picture drawn to its box's size; a unit's is pressed to choose the unit
    Flash,       // the rectangle a flash blinks over a unit's picture
    Frame,       // the acting unit's frame
    Marker,      // the ▽ of a click wait, drawn by the message pane
    Message,     // the message area
    Button,
    CopyButton,  // "コピー": copies its `target` field
    Field,       // one line of text
    Number,      // a number from min to max, typed or stepped
};

enum class HAlign { Left, Centre, Right };
enum class VAlign { Top, Middle, Bottom };
// The line around a label or a picture: none, a plain line, or the
// style's sunken panel.
enum class Border { None, Line, Panel };

// Where the arrow keys take the focus from a unit's picture.
struct Arrows {
    Control up = Control::Count, down = Control::Count, left = Control::Count, right = Control::Count;
};

struct Row {
    std::string name;              // the window's control name
    Control id = Control::Count;   // Count: a fixed text the logic never touches
    Kind kind = Kind::Label;
    Control parent = Control::Form2;  // the box it stands in
    layout::Rect rect{};              // within its box
    layout::Font font{12};
    std::string text{};               // caption or first text
    std::string accessibleName{};     // where the text does not say it
    std::string description{};        // what assistive technology adds to the name
    std::string tip{};
    std::uint32_t colour = layout::kTextColour;  // 0xRRGGBB of its text
    std::uint32_t paper = 0;          // its own background; 0: its box's shows through
    Border border = Border::None;
    int lineWidth = 0;
    std::uint32_t lineColour = 0;
    HAlign halign = HAlign::Left;
    VAlign valign = VAlign::Middle;
    bool wrap = false;
    bool hidden = false;              // when the window has been built
    bool disabled = false;
    bool readOnly = false;
    int min = 0, max = 0, value = 0;  // Number
    int textMargin = 0;               // Field: inside its frame, on either side
    bool numericKeypad = false;       // Field: a phone brings up its digits
    Control enter = Control::Count;   // Field, Number: the button Enter presses
    Control target = Control::Count;  // CopyButton: the field it copies
    bool follows = false;             // CopyButton: shown exactly while its field is
    bool onTop = false;               // stays above whatever else of its box comes into view
    bool passThrough = false;         // a press goes to what lies beneath
    bool namedAfterBox = false;       // while empty, named after its box
    bool actsInWaits = false;         // pressed while a message runs or waits, it acts at once
    int unit = 0;                     // Picture: unit 1..6, chosen by a press, Enter or Space
    Arrows arrows{};
    std::string picture{};            // a fixed picture ("cg/pic1.bmp")
};

struct Table {
    layout::Rect client{};  // the window's inside
    int frameHeight = 0;    // what the title bar and the frame add to its outer height
    std::vector<Row> rows;
};

// The ways the controls can be arranged: the desktop's is the window as it
// was designed. Another arrangement (a phone held upright, say) is the same
// controls with other boxes and places; every row keeps its name and kind.
enum class Arrangement { Desktop };

const Table& table(Arrangement a = Arrangement::Desktop);
const Row* find(const Table& t, Control c);
const Row* find(const Table& t, std::string_view name);
// The desktop's row of a control the logic drives.
const Row& row(Control c);

// Where unit k's flash blinks: the rectangle of its side, the other side's
// (hidden meanwhile) and its place.
struct FlashPlace {
    Control rect, other;
    int x, y;
};
FlashPlace flashPlace(int unit);

}  // namespace kolmar::duel_layout
