// The duel window's arrangements: every row of the desktop's has its place
// in each, with the same name, kind, box and flags; a phone held upright
// gets a finger's sizes and keeps the side boxes' insides.
#include "duel/battle/skill_table.h"
#include "duel/present/duel_layout.h"
#include "duel/present/window_input.h"
#include "tests/battle/duel_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace kolmar::test {
namespace {

using duel_layout::Arrangement;
using duel_layout::Kind;
using duel_layout::Row;
using duel_layout::Table;
using layout::Rect;

const Table& desktop() { return duel_layout::table(Arrangement::Desktop); }
const Table& upright() { return duel_layout::table(Arrangement::Upright); }

std::string rectText(const Rect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" + std::to_string(r.h);
}

bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// A control a finger presses (a skill button's place comes from the grid).
bool tapped(const Row& r) {
    switch (r.kind) {
    case Kind::Button:
    case Kind::CopyButton:
    case Kind::Field:
    case Kind::Number: return !r.disabled && r.rect.w > 0;
    case Kind::Picture: return r.unit != 0;
    default: return false;
    }
}

// The room a row has: its box's inside, or the window's at its taller height.
Rect room(const Table& t, const Row& r) {
    if (r.parent == Control::Form2) return {0, 0, t.client.w, t.tallHeight};
    const Row* box = duel_layout::find(t, r.parent);
    return {0, 0, box->rect.w, box->rect.h};
}

TEST(DuelLayout, EveryArrangementPlacesEveryRowOfTheDesktopsWithItsKindBoxAndFlags) {
    for (int a = 0; a < duel_layout::kArrangementCount; ++a) {
        const Table& t = duel_layout::table(static_cast<Arrangement>(a));
        std::string unplaced;
        for (const std::string& name : t.unplaced) unplaced += " " + name;
        EXPECT_EQ(unplaced, "") << "arrangement " << a << " has no place for these rows";
        ASSERT_EQ(t.rows.size(), desktop().rows.size());
        for (std::size_t i = 0; i < t.rows.size(); ++i) {
            const Row& r = t.rows[i];
            const Row& d = desktop().rows[i];
            EXPECT_EQ(r.name, d.name) << "row " << i << " stands in the same order";
            EXPECT_TRUE(r.id == d.id && r.kind == d.kind && r.parent == d.parent && r.hidden == d.hidden &&
                        r.disabled == d.disabled && r.readOnly == d.readOnly && r.text == d.text &&
                        r.accessibleName == d.accessibleName && r.enter == d.enter && r.target == d.target &&
                        r.follows == d.follows && r.onTop == d.onTop && r.passThrough == d.passThrough &&
                        r.actsInWaits == d.actsInWaits && r.unit == d.unit && r.colour == d.colour &&
                        r.font.bold == d.font.bold && r.numericKeypad == d.numericKeypad)
                << r.name << " keeps what it is and does in arrangement " << a;
        }
    }
}

TEST(DuelLayout, UprightEveryTextAndEveryTargetHasAFingersSizeAndStandsInItsBox) {
    const Table& t = upright();
    EXPECT_TRUE(t.upright);
    EXPECT_LE(t.client.w, 360) << "a phone 360 px wide shows it at its own size";
    for (const Row& r : t.rows) {
        EXPECT_GE(r.font.px, 12) << r.name;
        if (tapped(r)) {
            EXPECT_GE(r.rect.w, 32) << r.name;
            EXPECT_GE(r.rect.h, 32) << r.name;
        }
        if (r.kind == Kind::Window || r.rect.w == 0) continue;
        const Rect in = room(t, r);
        EXPECT_TRUE(r.rect.x >= 0 && r.rect.y >= 0 && r.rect.x + r.rect.w <= in.w && r.rect.y + r.rect.h <= in.h)
            << r.name << " at " << rectText(r.rect) << " within " << rectText(in);
    }
    // No two targets of a box lie over one another (the pass stands over
    // BATTLE PHASE from the window, as on the desktop).
    for (const Row& a : t.rows) {
        for (const Row& b : t.rows) {
            if (&a < &b && tapped(a) && tapped(b) && a.parent == b.parent && a.parent != Control::Form2) {
                EXPECT_FALSE(overlap(a.rect, b.rect)) << a.name << " and " << b.name;
            }
        }
    }
    // Below the short height stand the spectators' lines only.
    for (const Row& r : t.rows) {
        if (r.parent == Control::Form2 && r.rect.y + r.rect.h > t.client.h) {
            EXPECT_TRUE(r.name.rfind("jyoukyou", 0) == 0) << r.name;
        }
    }
    EXPECT_GT(t.tallHeight, t.client.h);
}

TEST(DuelLayout, UprightTheSideBoxesKeepTheirInsidesAndTheMessagesFollowThem) {
    // The logic moves the frame, the ▼ and the flash by the box's own
    // coordinates; the texts beside the pictures may only widen.
    for (const Row& r : upright().rows) {
        if (r.parent != Control::my_box && r.parent != Control::enemy_box) continue;
        const Row& d = *duel_layout::find(desktop(), r.name);
        EXPECT_TRUE(r.rect.x == d.rect.x && r.rect.y == d.rect.y && r.rect.h == d.rect.h && r.rect.w >= d.rect.w)
            << r.name << " " << rectText(r.rect) << " on the desktop " << rectText(d.rect);
        if (r.kind != Kind::Label) {
            EXPECT_EQ(rectText(r.rect), rectText(d.rect)) << r.name;
        }
    }
    const Rect own = duel_layout::find(upright(), Control::my_box)->rect;
    const Rect enemy = duel_layout::find(upright(), Control::enemy_box)->rect;
    EXPECT_TRUE(own.y == enemy.y && own.x + own.w <= enemy.x) << "side by side";
    // The messages right under them, the ▽ inside the message area.
    const Rect message = duel_layout::find(upright(), Control::moji_l)->rect;
    const Rect marker = duel_layout::find(upright(), Control::click_l)->rect;
    EXPECT_GE(message.y, own.y + own.h);
    EXPECT_LT(message.y, own.y + own.h + 16);
    EXPECT_TRUE(marker.y >= message.y && marker.y + marker.h <= message.y + message.h + 10) << rectText(marker);
    // The summon and the sparkle cover both boxes.
    const Rect area = upright().battleArea;
    EXPECT_EQ(rectText(area), rectText({own.x, own.y, enemy.x + enemy.w - own.x, own.h}));
}

TEST(DuelLayout, SkillButtonsUprightStandInSelectAtAFingersSizeWithoutOverlapping) {
    const Rect select = duel_layout::find(upright(), Control::waza_box2)->rect;
    for (int shown : {1, 3, 8, 12}) {
        DuelFixture f;
        int n = 0;
        for (const SkillButton& b : skillButtons()) f.view.setVisible(b.button, n++ < shown);
        const std::vector<ButtonPlace> places = skillButtonPlaces(f.view, Arrangement::Upright);
        ASSERT_EQ(static_cast<int>(places.size()), shown);
        for (std::size_t i = 0; i < places.size(); ++i) {
            const ButtonPlace& p = places[i];
            EXPECT_EQ(p.button, skillButtons()[i].button);
            // Eight full-width characters of 12 px fit: the longest names.
            EXPECT_TRUE(p.w >= 100 && p.h >= 32) << shown << ": " << p.w << "x" << p.h;
            EXPECT_TRUE(p.x >= 0 && p.y >= 14 && p.x + p.w <= select.w && p.y + p.h <= select.h)
                << shown << ": button " << i << " leaves SELECT";
            for (std::size_t j = 0; j < i; ++j) {
                EXPECT_FALSE(overlap({p.x, p.y, p.w, p.h}, {places[j].x, places[j].y, places[j].w, places[j].h}))
                    << shown << ": " << i << " over " << j;
            }
        }
    }
}

}  // namespace
}  // namespace kolmar::test
