#include "duel/battle/duel.h"

#include "data/wrap.h"
#include "duel/battle/go_back.h"
#include "duel/battle/icons.h"
#include "duel/battle/messages.h"
#include "duel/battle/unit_pictures.h"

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
    : KeptWindow(*s.view), Battlefield(*s.my, *s.cat, *s.sound, *s.pane, keptView), random(*s.random), host(*s.host) {}

Duel::~Duel() = default;

namespace {
template <class Units>
UnitList livingAmong(const Battlefield& f, const Units& units) {
    UnitList out;
    for (int k : units) {
        if (f.isAlive(k)) out.push(k);
    }
    return out;
}
}  // namespace

UnitList Battlefield::livingUnits(Side side) const { return livingAmong(*this, unitsOf(side)); }
UnitList Battlefield::livingUnits() const { return livingAmong(*this, kAllUnits); }

int sideHpSum(const Battlefield& f, Side side) {
    std::int32_t sum = 0;
    for (int k : unitsOf(side)) sum = wrapAdd(sum, f.unit(k).hp);
    return sum;
}

bool Battlefield::sideHasUnitNamed(Side side, std::string_view name) const {
    for (int k : unitsOf(side)) {
        if (unit(k).name == name) return true;
    }
    return false;
}

void Battlefield::setIcon(Side side, int slot, std::int32_t icon) {
    if (side == Side::Own) {
        setOwnIcon(slot, icon);
    } else {
        st.opponentIcons[static_cast<std::size_t>(slot)] = icon;
    }
}

std::int32_t Battlefield::takeOffIcon(Side side, int slot) {
    const std::int32_t was = icon(side, slot);
    setIcon(side, slot, icon::kNone);
    if (side == Side::Own && was >= 0 && was < kSavedCounts) ++my.icon_count[static_cast<std::size_t>(was)];
    return was;
}

std::int32_t Battlefield::releaseIcon(Side side, int slot) {
    static const char* const made[] = {"相手のアイコン1を解除させた！", "相手のアイコン2を解除させた！"};
    static const char* const suffered[] = {"アイコン1を解除させられた！", "アイコン2を解除させられた！"};
    sound.PlayWaveCh0("icon.wav");
    showAndWait(pane, (side == Side::Opponent ? made : suffered)[slot == 0 ? 0 : 1]);
    return takeOffIcon(side, slot);
}

int Battlefield::sideCount(Side side, int iconNumber) const {
    int n = 0;
    for (int slot = 0; slot < 2; ++slot) {
        if (icon(side, slot) == iconNumber) ++n;
    }
    return n;
}

bool Battlefield::sideHasIconNamed(Side side, std::string_view name) const {
    for (int slot = 0; slot < 2; ++slot) {
        int i = icon(side, slot);
        if (i >= 0 && cat.icon(i).name == name) return true;
    }
    return false;
}

int Battlefield::filledSlots(Side side) const {
    return (icon(side, 0) != icon::kNone ? 1 : 0) + (icon(side, 1) != icon::kNone ? 1 : 0);
}

void Battlefield::flashUnit(int k, FlashColour colour) {
    bool skipsDead = colour == FlashColour::Blue || colour == FlashColour::Purple ||
                     colour == FlashColour::Black || colour == FlashColour::Green;
    if (skipsDead && !isAlive(k)) return;
    view.flash(k, colour);
}

void Battlefield::placeMarkers(int a, int t) {
    // Each marker has one control per side; the other side's is hidden.
    auto place = [&](int k, Control own, Control opponent, int left, int drop) {
        if (!isUnitIndex(k)) return;
        const Control shown = isOwnUnit(k) ? own : opponent;
        view.move(shown, left, kUnitRowTops[static_cast<std::size_t>(positionOf(k) - 1)] + drop);
        view.setVisible(shown, true);
        view.setVisible(isOwnUnit(k) ? opponent : own, false);
    };
    place(a, Control::squea_l, Control::squea_l2, kUnitPictureLeft, 0);
    place(t, Control::mark_l, Control::mark_l2, kTargetMarkLeft, kTargetMarkDrop);
}

void Battlefield::buildUnit(int k, int card) {
    tchar& u = unit(k);
    const tcard& c = cat.card(card);
    u.card = card;
    u.name = c.name;
    u.hp = c.hp;
    u.mp = c.mp;
    u.element = card % 5;
}

}  // namespace kolmar
