#include "duel/battle/duel.h"

namespace kolmar {

const char* badStatusTag(int code) {
    static const char* const tags[] = {"",       "<毒>",   "<眠>",  "<呪>",  "<↓>",
                                       "<石>",   "<猛毒>", "<混乱>", "<凍結>", "<爆弾>",
                                       "<病気>", "<牢>",   "<時１>", "<時２>", "<時３>"};
    if (code < 0 || code > 14) return "";
    return tags[code];
}

const char* goodStatusTag(int code) {
    static const char* const tags[] = {"",     "<癒>", "<↑>", "<盾>",   "<雲>",
                                       "<約>", "<暴>", "<慈愛>", "<魔道>", "<神格>"};
    if (code < 0 || code > 9) return "";
    return tags[code];
}

Duel::Duel(const DuelServices& s)
    : my(*s.my),
      cat(*s.cat),
      sound(*s.sound),
      pane(*s.pane),
      view(*s.view),
      random(*s.random),
      host(*s.host) {}

void Duel::setIcon(Side side, int slot, std::int32_t icon) {
    if (side == Side::Own) {
        setOwnIcon(slot, icon);
    } else {
        st.opponentIcons[static_cast<std::size_t>(slot)] = icon;
    }
}

int Duel::sideCount(Side side, int iconNumber) const {
    int n = 0;
    for (int slot = 0; slot < 2; ++slot) {
        if (icon(side, slot) == iconNumber) ++n;
    }
    return n;
}

bool Duel::sideHasIconNamed(Side side, const std::string& name) const {
    for (int slot = 0; slot < 2; ++slot) {
        int i = icon(side, slot);
        if (i >= 0 && cat.icon(i).name == name) return true;
    }
    return false;
}

void Duel::flashUnit(int k, FlashColour colour) {
    bool skipsDead = colour == FlashColour::Blue || colour == FlashColour::Purple ||
                     colour == FlashColour::Black || colour == FlashColour::Green;
    if (skipsDead && !isAlive(k)) return;
    view.flash(k, colour);
}

void Duel::placeMarkers(int a, int t) {
    static const int frameTop[] = {20, 88, 156};
    static const int markTop[] = {24, 92, 160};
    auto position = [](int k) { return (k - 1) % 3; };
    if (a >= 1 && a <= 6) {
        Control frame = isOwnUnit(a) ? Control::squea_l : Control::squea_l2;
        Control other = isOwnUnit(a) ? Control::squea_l2 : Control::squea_l;
        view.move(frame, 8, frameTop[position(a)]);
        view.setVisible(frame, true);
        view.setVisible(other, false);
    }
    if (t >= 1 && t <= 6) {
        Control mark = isOwnUnit(t) ? Control::mark_l : Control::mark_l2;
        Control other = isOwnUnit(t) ? Control::mark_l2 : Control::mark_l;
        view.move(mark, 32, markTop[position(t)]);
        view.setVisible(mark, true);
        view.setVisible(other, false);
    }
}

void Duel::buildUnit(int k, int card) {
    tchar& u = unit(k);
    const tcard& c = cat.card(card);
    u.card = card;
    u.name = c.name;
    u.hp = c.hp;
    u.mp = c.mp;
    u.element = card % 5;
}

}  // namespace kolmar
