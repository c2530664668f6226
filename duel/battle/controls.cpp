#include "duel/battle/controls.h"

namespace kolmar {

std::string_view controlName(Control c) {
    static constexpr std::string_view names[] = {
#define KOLMAR_CONTROL_NAME(n) #n,
        KOLMAR_DUEL_CONTROLS(KOLMAR_CONTROL_NAME)
#undef KOLMAR_CONTROL_NAME
    };
    int i = static_cast<int>(c);
    if (i < 0 || i >= kControlCount) return {};
    return names[i];
}

}  // namespace kolmar
