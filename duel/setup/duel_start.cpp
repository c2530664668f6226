#include "duel/setup/duel_start.h"

#include "data/wrap.h"
#include "duel/battle/battle_modes.h"
#include "duel/battle/duel.h"
#include "duel/battle/go_back.h"
#include "duel/battle/icons.h"
#include "duel/battle/messages.h"
#include "duel/battle/points.h"
#include "duel/battle/roles.h"
#include "duel/battle/turn_cycle.h"
#include "duel/battle/unit_pictures.h"
#include "duel/setup/start_tables.h"

#include <string>

namespace kolmar {
namespace {

bool closed(const Duel& d) { return d.pane.closed(); }

bool isDarknessByName(const Duel& d, int icon) {
    if (icon < 0) return false;
    const std::string& n = d.cat.icon(icon).name;
    return n == icon_name::kDarkness1 || n == icon_name::kDarkness2;
}
bool isDarkness(int n) { return n == icon::kDarkness1 || n == icon::kDarkness2; }

int sumAll(const Duel& d) {
    int t = 0;
    for (int k : kAllUnits) t = wrapAdd(t, wrapAdd(d.unit(k).hp, d.unit(k).mp));
    return t;
}

void chooseMusic(Duel& d) {
    int track = sumAll(d) % 18;
    if (track < 0) track += 18;
    d.track = track;
    if (d.host.bgmOn()) d.sound.PlayMusic(std::to_string(track) + ".mid");
}

void lightAgainstDarkness(Duel& d) {
    if (d.sideHasUnitNamed(Side::Own, "ライトネス")) {
        for (int slot = 0; slot < 2; ++slot) {
            if (!isDarknessByName(d, d.opponentIcon(slot))) continue;
            d.sound.PlayWaveCh0("icon.wav");
            showAndWait(d.pane, "ライトネスの力によって、相手のダークネスアイコン解除");
            d.takeOffIcon(Side::Opponent, slot);
        }
    }
    if (d.sideHasUnitNamed(Side::Opponent, "ライトネス")) {
        static const char* const texts[] = {"相手のライトネスの力によって、ダークネスアイコン解除",
                                            "ライトネスの力によって、ダークネスアイコン解除"};
        for (int slot = 0; slot < 2; ++slot) {
            if (!isDarknessByName(d, d.ownIcon(slot))) continue;
            d.sound.PlayWaveCh0("icon.wav");
            showAndWait(d.pane, texts[slot]);
            d.takeOffIcon(Side::Own, slot);
        }
    }
}

void barrierMaster(Duel& d) {
    for (Side s : kBothSides) {
        if (!d.sideHasUnitNamed(s, "結界術士")) continue;
        const char* text = s == Side::Own ? "結界術士の力によって、魔道の光に包まれた！"
                                          : "相手の結界術士の力によって、魔道の光に包まれた！";
        for (int k : unitsOf(s)) {
            d.flashUnit(k, FlashColour::White);
            d.unit(k).goodStatus = status::kMagicWay;
            d.sound.PlayWaveCh3("up.wav");
            addAndWait(d.pane, text);
        }
    }
}

void virus(Duel& d) {
    for (Side s : kBothSides) {
        if (!d.sideHasUnitNamed(s, "ウイルス")) continue;
        for (int k : unitsOf(otherSide(s))) {
            const std::string& n = d.unit(k).name;
            if (n == "ウイルス" || n == "医師") continue;
            d.flashUnit(k, FlashColour::Green);
            d.unit(k).badStatus = status::kIllness;
            d.sound.PlayWaveCh3("awa.wav");
            addAndWait(d.pane, "ウイルスに感染した");
        }
    }
}

void antiDarkness(Duel& d) {
    for (Side owner : kBothSides) {
        const Side other = otherSide(owner);
        // The bonus: +2 for each pair of an own 78 and a darkness icon facing it.
        for (int slot = 0; slot < 2; ++slot) {
            if (d.icon(owner, slot) != icon::kAntiDarkness) continue;
            for (int o = 0; o < 2; ++o) {
                if (!isDarkness(d.icon(other, o))) continue;
                for (int k : unitsOf(owner)) heal(d.unit(k), 2);
            }
        }
        if (!d.sideHas(owner, icon::kAntiDarkness)) continue;
        for (int o = 0; o < 2; ++o) {
            if (isDarkness(d.icon(other, o))) d.releaseIcon(other, o);
        }
    }
}

void darkness(Duel& d) {
    // An icon taken off here still acts, so both programs reach the same
    // slots whichever side they call local.
    int r1 = -1, r2 = -1;
    if (d.sideHas(Side::Own, icon::kDarkness1)) r1 = d.releaseIcon(Side::Opponent, 0);
    if (d.sideHas(Side::Own, icon::kDarkness2)) r2 = d.releaseIcon(Side::Opponent, 1);
    auto opponentHad = [&](int icon) { return d.sideHas(Side::Opponent, icon) || r1 == icon || r2 == icon; };
    if (opponentHad(icon::kDarkness1)) d.releaseIcon(Side::Own, 0);
    if (opponentHad(icon::kDarkness2)) d.releaseIcon(Side::Own, 1);
}

// Tables A and B. One side's effects can reach the other side ("背水の陣"
// sets both sides' status, "エレメンタル" looks at the other side's
// elements), so the order is one both programs share: the requester's side
// first, then the acceptor's.
void iconTables(Duel& d) {
    const Side first = requesterSide(d);
    for (Side s : {first, otherSide(first)}) {
        applySideIconEffects(d, s);
        applySlotIconEffects(d, s, 0);
        applySlotIconEffects(d, s, 1);
    }
}

void dnd3(Duel& d) {
    for (Side s : kBothSides) {
        if (!d.sideHas(s, icon::kDnD3)) continue;
        for (int k : unitsOf(s)) {
            if (d.cat.card(d.unit(k).card).hp == 0)
                d.unit(k).hp = d.cat.card(d.unit(mirrorIndex(k)).card).hp;
        }
    }
}

void exchange(Duel& d, Side owner, int position) {
    const int local = position;
    const int opponent = position + 3;
    const int ownersUnit = owner == Side::Own ? local : opponent;
    d.flashUnit(ownersUnit, FlashColour::White);
    d.flashUnit(mirrorIndex(ownersUnit), FlashColour::White);
    d.sound.PlayWaveCh0("do.wav");
    showAndWait(d.pane, "なんと" + d.unit(local).name + "と、相手の" + d.unit(opponent).name + "が入れ替わってしまった！");
    std::swap(d.unit(local), d.unit(opponent));
    showCardPicture(d, local);
    showCardPicture(d, opponent);
}

void exchanges(Duel& d) {
    for (Side owner : kBothSides) {
        if (d.sideHas(otherSide(owner), icon::kProtector)) continue;
        if (d.sideHas(owner, icon::kLR)) exchange(d, owner, 1);
        if (d.sideHas(owner, icon::kLR2)) exchange(d, owner, 2);
    }
}

void clampUnits(Duel& d) {
    for (int k : kAllUnits) {
        if (d.unit(k).hp < 1) d.unit(k).hp = 0;
        if (d.unit(k).mp < 1) d.unit(k).mp = 0;
    }
}

void fusion(Duel& d) {
    for (Side s : kBothSides) {
        if (!d.sideHas(s, icon::kFusion)) continue;
        const auto k = unitsOf(s);
        showAndWait(d.pane, s == Side::Own ? "３体の輪郭がぼやける...." : "相手の３体の輪郭がぼやける....");
        for (int u : k) d.flashUnit(u, FlashColour::White);
        d.sound.PlayWaveCh0("fusion.wav");
        tchar& first = d.unit(k[0]);
        first.hp = wrapAdd(wrapAdd(wrapAdd(first.hp, d.unit(k[1]).hp), d.unit(k[2]).hp), 1);
        first.mp = wrapAdd(wrapAdd(wrapAdd(first.mp, d.unit(k[1]).mp), d.unit(k[2]).mp), 1);
        for (int u : {k[1], k[2]}) {
            d.unit(u).name = kDeadName;
            d.unit(u).hp = 0;
            showDeadPicture(d, u);
        }
        addAndWait(d.pane, first.name + "達が融合した！！");
    }
}

void transformationsOf(Duel& d) {
    for (const Transformation& t : transformations()) {
        for (Side s : kBothSides) {
            const auto k = unitsOf(s);
            const bool same = d.unit(k[0]).card == d.unit(k[1]).card &&
                              d.unit(k[1]).card == d.unit(k[2]).card;
            if (!same || d.unit(k[0]).card != t.card) continue;
            if (t.icon != -1 && !d.sideHas(s, t.icon)) continue;
            tchar& first = d.unit(k[0]);
            showAndWait(d.pane, first.name + "達が融合する....");
            for (int u : k) d.flashUnit(u, t.flash);
            d.sound.PlayWaveCh0("fusion.wav");
            first.name = t.name;
            first.hp = t.hp;
            first.mp = t.mp;
            first.goodStatus = t.goodStatus;
            if (t.pictureFile) {
                d.view.setPicture(unitPictureControl(k[0]), t.pictureFile);
            } else {
                d.view.copyPicture(unitPictureControl(k[0]), t.picture);
            }
            for (int u : {k[1], k[2]}) {
                d.unit(u).name = kDeadName;
                d.unit(u).hp = 0;
                showDeadPicture(d, u);
            }
            showAndWait(d.pane, std::string(t.name) + "が現れた....!!");
        }
    }
}

void hpAndMpIcons(Duel& d) {
    for (Side s : kBothSides) {
        if (!d.sideHas(s, icon::kBlackCat)) continue;
        for (int k : unitsOf(s)) std::swap(d.unit(k).hp, d.unit(k).mp);
    }
    for (Side s : kBothSides) {
        if (!d.sideHas(s, icon::kMagicMind)) continue;
        for (int k : unitsOf(s)) {
            raise(d.unit(k).mp, d.unit(k).hp);
            d.unit(k).hp = 0;
        }
    }
}

// ああああ: each side's value uses its owner's role code, so both programs
// give the same unit the same value.
void aaaa(Duel& d) {
    for (Side s : kBothSides) {
        if (!d.sideHas(s, icon::kAaaa)) continue;
        const int r = s == Side::Own ? d.st.role : otherRole(d.st.role);
        for (int k : unitsOf(s)) {
            const int cards = d.unit(k).card + d.unit(mirrorIndex(k)).card;
            d.unit(k).hp = wrapMul(wrapMul(r, 3), cards) % 10;
        }
    }
}

void allLost(Duel& d) {
    for (Side s : kBothSides) {
        if (!d.sideHas(s, icon::kAllLost2)) continue;
        for (int k : unitsOf(s)) d.unit(k).hp = 0;
    }
    if (d.sideHas(Side::Own, icon::kAllLost) || d.sideHas(Side::Opponent, icon::kAllLost)) {
        for (int k : kAllUnits) d.unit(k).hp = 3;
    }
}

void fullHouse(Duel& d) {
    for (Side s : kBothSides) {
        for (int slot = 0; slot < 2; ++slot) {
            if (d.icon(s, slot) != icon::kFullHouse) continue;
            const int behind = sideHpSum(d, otherSide(s)) - sideHpSum(d, s);
            if (behind < 10) continue;
            const std::string icon = slot == 0 ? "ICON1" : "ICON2";
            showAndWait(d.pane, icon + (s == Side::Own ? "＞HP差10以上につき、フルハウスが発動した!!"
                                          : "＞HP差10以上につき、相手のフルハウスが発動した!!"));
            for (int k : unitsOf(s)) heal(d.unit(k), 4);
            addAndWait(d.pane, s == Side::Own ? "あなたの３体＞HP+4" : "相手の３体＞HP+4");
        }
    }
}

void chaosAndLow(Duel& d) {
    for (Side s : kBothSides) {
        if (!d.sideHas(s, icon::kChaos)) continue;
        for (int k : unitsOf(s)) {
            if (d.unit(k).hp > 5) continue;
            d.flashUnit(k, FlashColour::Black);
            showAndWait(d.pane, "ICON＞ＣＨＡＯＳが発動した!!\rHP x2");
            d.unit(k).hp = wrapMul(d.unit(k).hp, 2);
            d.pane.waitClick();
        }
    }
    for (Side s : kBothSides) {
        if (!d.sideHas(s, icon::kLow)) continue;
        for (int k : unitsOf(s)) {
            if (d.unit(k).hp < 10) continue;
            d.flashUnit(k, s == Side::Own ? FlashColour::Black : FlashColour::White);
            showAndWait(d.pane, "ICON＞ＬＯＷが発動した!!\rHP 1/2");
            d.unit(k).hp /= 2;
            d.pane.waitClick();
        }
    }
}

void modes(Duel& d) {
    if (d.st.mode == battle_mode::kAsh) {
        for (int k : kAllUnits) {
            if (d.unit(k).element != kNone) continue;
            heal(d.unit(k), 1);
            raise(d.unit(k).mp, 1);
        }
    }
    if (d.st.mode == battle_mode::kFlat) {
        int sum = 0;
        for (int k : kAllUnits) sum = wrapAdd(sum, d.unit(k).hp);
        for (int k : kAllUnits) d.unit(k).hp = sum / 6;
        d.view.repaint();
    }
}

void finalClampAndFirstMove(Duel& d) {
    for (int k : kAllUnits) {
        tchar& u = d.unit(k);
        if (u.hp <= 0) u.hp = 0;
        if (u.mp <= 0) u.mp = 0;
        if (!d.isAlive(k)) u.hp = 0;
    }
    d.st.phase = phase::kSetup;
    d.checkBase = checkBaseAtStart(d);
    const int own = d.sideCount(Side::Own, icon::kFirstMove);
    const int opponent = d.sideCount(Side::Opponent, icon::kFirstMove);
    if (own > opponent) {
        StartOwnTurn(d);
        return;
    }
    if (own < opponent) {
        StartOpponentTurn(d);
        return;
    }
    const bool acceptor = isAcceptor(d);
    if (sumAll(d) % 2 == 0) {
        if (acceptor) StartOpponentTurn(d); else StartOwnTurn(d);
    }
    if (closed(d)) return;
    // Counted again: the first turn start may have healed.
    if (sumAll(d) % 2 != 0) {
        if (acceptor) StartOwnTurn(d); else StartOpponentTurn(d);
    }
}

}  // namespace

void StartDuel(Duel& d) {
    if (closed(d)) return;
    d.settled = false;
    d.newCardShown = false;
    d.backup.reset();
    for (Control c : {Control::icon_l1, Control::icon_l2, Control::icon_l3, Control::icon_l4})
        d.view.setVisible(c, true);
    chooseMusic(d);
    // Each step stops the sequence once the window is closed: the close
    // penalty has settled that duel.
    using Step = void (*)(Duel&);
    static const Step steps[] = {
        lightAgainstDarkness, barrierMaster, virus, antiDarkness, darkness, iconTables,
        dnd3, exchanges, clampUnits, fusion, transformationsOf, hpAndMpIcons, aaaa,
        allLost, fullHouse, chaosAndLow, modes, finalClampAndFirstMove,
    };
    for (Step step : steps) {
        if (closed(d)) return;
        step(d);
    }
}

}  // namespace kolmar
