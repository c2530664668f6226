// The summon and sparkle animations in a real duel window: they run on the
// window's event loop (the 50-ms refresh goes on under them), they draw on
// the acting side's half, they leave nothing behind, and closing the window
// in the middle of one is safe.
#include "duel/battle/skills/registry.h"
#include "duel/battle/skills/skill_context.h"
#include "duel/battle/unit_pictures.h"
#include "duel/ui/qt_battle_animation.h"
#include "tests/battle/duel_window_player.h"
#include "tests/support/game_fixture.h"

#include <QImage>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace kolmar::test {
namespace {

class Animations : public ::testing::Test {
protected:
    void SetUp() override {
        qtApp();
        player = std::make_unique<Player>(5);
        window = player->window.get();
        Duel& d = window->duel();
        for (int k = 1; k <= 6; ++k) {
            d.buildUnit(k, 71 + k);
            showCardPicture(d, k);
        }
        d.st.phase = phase::kChooseSkill;
        d.st.turn = 3;
        for (Control c : {Control::my_box, Control::enemy_box}) d.view.setVisible(c, true);
        d.view.setVisible(Control::INPUT_box, false);
        window->show();
        window->onAnimationStep = [this](int step) {
            steps.push_back(step);
            if (onStep) onStep(step);
        };
    }
    void TearDown() override { player.reset(); }

    QImage area() const {
        return window->grab(QRect(0, 0, BattleAnimation::kWidth, BattleAnimation::kHeight))
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    int overlays() const { return static_cast<int>(window->findChildren<BattleAnimation*>().size()); }

    std::unique_ptr<Player> player;
    DuelWindow* window = nullptr;
    std::vector<int> steps;
    std::function<void(int)> onStep;
};

// Whether any pixel differs in columns [left, right).
bool differs(const QImage& a, const QImage& b, int left, int right) {
    for (int y = 0; y < a.height(); ++y) {
        for (int x = left; x < right; ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) return true;
        }
    }
    return false;
}

TEST_F(Animations, RunOnTheEventLoopStepByStepAndLeaveNothingBehind) {
    struct Case {
        Animation kind;
        const char* picture;
        int steps;  // frames, and the summon's wipe
    };
    const Case cases[] = {{Animation::Summon, "cg/s_jil.bmp", 41 + 49}, {Animation::Sparkle, "", 41}};
    int turn = 40;
    for (const Case& c : cases) {
        steps.clear();
        const QImage before = area();
        // The turn changed under the running animation: the window's refresh
        // shows it meanwhile.
        const std::string shown = "＜ターン" + std::to_string(++turn) + "＞";
        int refreshedAt = -1;
        onStep = [&](int step) {
            if (step == 2) window->duel().st.turn = turn;
            if (refreshedAt < 0 && window->view().text(Control::turn_l) == shown) refreshedAt = step;
        };
        window->view().playAnimation(c.kind, c.picture);
        std::vector<int> expected(static_cast<std::size_t>(c.steps));
        for (int i = 0; i < c.steps; ++i) expected[static_cast<std::size_t>(i)] = i;
        EXPECT_EQ(steps, expected);
        EXPECT_GT(refreshedAt, 2);
        EXPECT_LT(refreshedAt, c.steps - 1);
        EXPECT_EQ(overlays(), 0);
        EXPECT_EQ(area(), before);
    }
}

TEST_F(Animations, SparksRiseOnTheActingSidesHalf) {
    for (bool opponent : {false, true}) {
        window->duel().st.phase = opponent ? phase::kOpponentTurn : phase::kChooseSkill;
        const QImage before = area();
        QImage during;
        onStep = [&](int step) {
            if (step == 5) during = area();
        };
        window->view().playAnimation(Animation::Sparkle);
        ASSERT_FALSE(during.isNull());
        // Own sparks stay in x 0..171, the opponent's in 169..339.
        EXPECT_NE(differs(before, during, 0, 169), opponent) << opponent;
        EXPECT_NE(differs(before, during, 172, BattleAnimation::kWidth), !opponent) << opponent;
    }
}

TEST_F(Animations, ClosingTheWindowMidSummonEndsTheAnimationAndTheSkillRunsOn) {
    Duel& d = window->duel();
    player->my.icon_equip1 = 127;  // ジル
    d.unit(1).mp = 7;
    const int hp4 = d.unit(4).hp;
    d.st.attacker = 1;
    d.st.target = 4;
    d.st.skillHigh = 2;
    d.st.skillLow = 3;
    // The player's clicks on every message.
    QTimer clicker;
    clicker.setInterval(1);
    QObject::connect(&clicker, &QTimer::timeout, [this] {
        if (window->pane().waiting()) window->pane().endWaits();
    });
    clicker.start();
    onStep = [this](int step) {
        if (step == 10) window->close();
    };
    SkillContext s(d);
    runSkill(s);
    EXPECT_EQ(steps.back(), 10);  // not one step more
    EXPECT_EQ(overlays(), 0);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(window->pane().closed());
    // The being's effect and its cost, as in the other program.
    EXPECT_EQ(d.unit(4).hp, hp4 - 3);
    EXPECT_EQ(d.unit(1).mp, 0);
    // A closed window plays no more animations.
    steps.clear();
    window->view().playAnimation(Animation::Sparkle);
    EXPECT_TRUE(steps.empty());
}

}  // namespace
}  // namespace kolmar::test
