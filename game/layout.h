#pragma once
// The main window and its screens as tables: every control's name, kind,
// place, size, font, caption and accessible name. The Qt windows are built
// from them and the page receives them through its binding, so the two
// front ends cannot drift apart.
#include "collection/collection_host.h"
#include "duel/present/look.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace kolmar::layout {

enum class Kind {
    Label,       // fixed or session-set text
    Button,
    CopyButton,  // "コピー": copies the field named in `target`
    List,        // rows of rowHeight pixels
    Picture,
    Edit,        // one line
    Memo,        // the read-only help text
    Panel,       // the grey notice panel with its paragraphs
};

enum class Align { TopLeft, CentreLeft, CentreRight };

struct Control {
    std::string_view name{};  // the window's own control name
    Kind kind = Kind::Label;
    Rect rect{};
    std::string_view text{};          // caption or fixed text; the session sets the rest
    Font font{};
    std::string_view accessibleName{};  // for controls whose text does not say it
    bool hidden = false;              // hidden in the window's definition
    bool disabled = false;
    bool readOnly = false;
    bool wrap = true;                 // labels
    bool scrollBar = true;            // lists: a vertical scroll bar when needed
    Align align = Align::TopLeft;
    int rowHeight = 0;                // lists
    std::uint32_t colour = 0;         // text colour 0xRRGGBB; 0: the window's
    std::uint32_t paper = 0;          // background 0xRRGGBB; 0: none of its own
    std::string_view target{};        // CopyButton: the field it copies
    std::string_view picture{};       // Picture: a fixed picture ("cg/title.bmp")
};

struct Screen {
    std::string_view name{};   // "start_box"; "Form1" for the window itself
    std::string_view caption{};  // the group box's title, or the window's
    Rect rect{};               // within the window, once start-up has placed it
    Font font{};               // what its controls inherit
    bool covers = false;       // full size: hides the title picture and the panel
    std::vector<Control> controls{};
};

// The window's own controls (the title picture, the panel), its caption,
// and its client size after start-up.
const Screen& window();
// Before start-up has placed the screens (it stopped on a load error).
inline constexpr Rect kDesignClient{0, 0, 715, 504};
inline constexpr Rect kClient{0, 0, 354, 413};
// The screen shown as box b.
const Screen& screen(MainBox b);
const Control* find(const Screen& s, std::string_view name);

// The panel's paragraphs, as they stand (the help memo's lines: help_text.h).
std::span<const std::string_view> panelTexts();

}  // namespace kolmar::layout
