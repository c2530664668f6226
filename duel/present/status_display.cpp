#include "duel/present/status_display.h"

#include "duel/battle/battle_modes.h"
#include "duel/battle/duel.h"
#include "duel/battle/icons.h"
#include "duel/battle/unit_pictures.h"

#include <array>

namespace kolmar {
namespace {

constexpr std::array<std::string_view, 18> kTrackTitles{
    "草原の決闘", "黄昏の剣士", "星降る夜に", "炎の行進",   "蒼き湖畔",   "風の迷宮",
    "月下の誓い", "鋼の鼓動",   "まどろむ森", "雷鳴の丘",   "はるかな旅路", "氷の城",
    "砂塵の舞",   "闇夜の影",   "光の階段",   "嵐の前に",   "小さな勇者", "最後の一撃",
};

constexpr const char* kHiddenIcon = "??????";
constexpr const char* kDarkName = "闇";

}  // namespace

Visibility statusVisibility(const Duel& d) {
    const bool seesAll = d.sideHas(Side::Own, icon::kClairvoyance);
    const bool stealth = d.st.mode == battle_mode::kStealth;
    const bool dark = d.sideHasUnitNamed(Side::Opponent, kDarkName);
    Visibility v;
    v.ownValues = (!stealth && !d.sideHas(Side::Own, icon::kClosedEye)) || seesAll;
    v.opponentValues = (!stealth && !d.sideHas(Side::Opponent, icon::kClosedEye) && !dark) || seesAll;
    v.ownIconNames = (!stealth && !d.sideHas(Side::Own, icon::kTrapping)) || seesAll;
    v.opponentIconNames = (!stealth && !d.sideHas(Side::Opponent, icon::kTrapping) && !dark) || seesAll;
    return v;
}

std::string iconLabelText(const Duel& d, int icon, bool namesVisible) {
    if (!namesVisible) return kHiddenIcon;
    if (icon < 0) return std::string();
    if (isConcealedTrap(icon) && !d.sideHas(Side::Own, icon::kClairvoyance)) return kHiddenIcon;
    return d.cat.icon(icon).name;
}

std::string unitLabelText(const Duel& d, int k, bool valuesVisible) {
    const tchar& u = d.unit(k);
    std::string s;
    s.reserve(96);
    s += "★";
    s += u.name;
    s += " \r";
    s += elementTag(u.element);
    s += "\rHP:";
    s += valuesVisible ? std::to_string(u.hp) : "????";
    s += "\rMP:";
    s += valuesVisible ? std::to_string(u.mp) : "????";
    s += '\r';
    s += badStatusTag(u.badStatus);
    s += goodStatusTag(u.goodStatus);
    return s;
}

std::string_view trackTitle(int track) {
    if (track < 0 || track >= static_cast<int>(kTrackTitles.size())) return {};
    return kTrackTitles[static_cast<std::size_t>(track)];
}

void refreshStatusDisplay(Duel& d) {
    DuelView& v = d.view;
    if (const char* label = battleModeLabel(d.st.mode)) v.setText(Control::battle_l, label);

    for (Control mark : {Control::mark_l, Control::mark_l2}) {
        if (v.isVisible(mark)) v.setText(mark, v.text(mark).empty() ? "▼" : "");
    }

    v.setText(Control::turn_l, "＜ターン" + std::to_string(d.st.turn) + "＞");

    const Visibility vis = statusVisibility(d);
    v.setText(Control::icon_l1, iconLabelText(d, d.icon(Side::Own, 0), vis.ownIconNames));
    v.setText(Control::icon_l2, iconLabelText(d, d.icon(Side::Own, 1), vis.ownIconNames));
    v.setText(Control::icon_l3, iconLabelText(d, d.icon(Side::Opponent, 0), vis.opponentIconNames));
    v.setText(Control::icon_l4, iconLabelText(d, d.icon(Side::Opponent, 1), vis.opponentIconNames));

    for (int k : kAllUnits) {
        const bool shown = isOwnUnit(k) ? vis.ownValues : vis.opponentValues;
        v.setText(unitStatusControl(k), unitLabelText(d, k, shown));
    }

    v.setText(Control::music_l2,
              d.st.phase == phase::kSetup ? std::string() : std::string(trackTitle(d.track)));
}

std::string unitPictureName(const Duel& d, int k) {
    std::string name = unitLabel(k);
    if (!d.unit(k).name.empty()) name += "：" + d.unit(k).name;
    return name;
}

std::string spectatorLine(const Duel& d, bool ownSide) {
    const Side side = ownSide ? Side::Own : Side::Opponent;
    // Unlike the status labels, a unit named "闇" hides its own side here too.
    const bool shown = (d.st.mode != battle_mode::kStealth && !d.sideHas(side, icon::kClosedEye) &&
                        !d.sideHasUnitNamed(side, kDarkName)) ||
                       d.sideHas(Side::Own, icon::kClairvoyance);
    std::string s;
    bool first = true;
    for (int k : unitsOf(side)) {
        const tchar& u = d.unit(k);
        if (shown) {
            if (!first) s += ' ';
            s += u.name + " " + std::to_string(u.hp) + "/" + std::to_string(u.mp);
        } else {
            s += u.name + " ?/?";
        }
        s += badStatusTag(u.badStatus);
        s += goodStatusTag(u.goodStatus);
        first = false;
    }
    s += ' ';
    const Control labels[2] = {ownSide ? Control::icon_l1 : Control::icon_l3,
                               ownSide ? Control::icon_l2 : Control::icon_l4};
    for (Control c : labels) {
        std::string label = d.view.text(c);
        if (!label.empty()) s += "<" + label + ">";
    }
    return s;
}

}  // namespace kolmar
