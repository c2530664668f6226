#pragma once
// The forms chat apps save or copy a room in, a line at a time: which form
// a line is a sign of (to tell a log's form), and what a line says when it
// is read in its log's form. Lines come decoded, full-width forms folded,
// trimmed and without their ends.
#include "replay/chat_log.h"

#include <optional>
#include <string>
#include <string_view>

namespace kolmar::replay {

struct FormLine {
    enum class What {
        Common,   // none of the form's own shapes: read as the common forms are
        Nothing,  // the app's own line (a banner, a date, a join, a part): nobody's words
        Speaker,  // a message's header: whose the lines below it are
        Text,     // a message's words: `name`'s, or without a name the speaker's above
    };
    What what = What::Common;
    std::string name;
    std::string text;
};

// `block` carries what a message of several lines needs from one line to
// the next (an open quote, a list of attachments); 0 between messages.
FormLine readInForm(ChatForm form, std::string_view line, int* block);

// The form a line is a sign of, for telling a log's form: Lines for a line
// of the common forms with a time stamp and a name; nullopt for any other.
std::optional<ChatForm> formSign(std::string_view line);

// The line without its leading time stamp ("[21:03] ", "21:03 ",
// "(2024/05/01 21:03:15) ").
std::string_view skipTime(std::string_view s);

}  // namespace kolmar::replay
