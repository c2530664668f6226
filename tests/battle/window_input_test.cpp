// What both duel windows do with the player's input, and the animations'
// steps both draw: the Qt-free decisions the desktop and the page share.
#include "duel/battle/skill_table.h"
#include "duel/present/battle_frames.h"
#include "duel/present/window_input.h"
#include "tests/battle/duel_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace kolmar::test {
namespace {

constexpr Control kFields[] = {Control::num1, Control::num2, Control::num3, Control::num4, Control::num5};

std::string fields(const RecordingDuelView& v) {
    std::string out;
    for (Control c : kFields) out += (out.empty() ? "" : " ") + std::to_string(v.value(c));
    return out;
}

TEST(WindowInput, APastedWarriorNumberFillsTheFiveFieldsOrNothing) {
    struct Case {
        const char* pasted;
        bool took;
        const char* after;
    };
    const Case cases[] = {
        {"戦士No. 12 / 40 / 7 / 56 / -1", true, "12 40 7 56 -1"},
        {"  戦士No. 0 / 199 / 3 / -1 / 199\n", true, "0 199 3 -1 199"},
        {"戦士No. -1 / 40 / 7 / 56 / -1", false, "1 1 1 1 1"},   // a card is never -1
        {"戦士No. 12 / 40 / 200 / 56 / -1", false, "1 1 1 1 1"},  // past the last card
        {"12", false, "1 1 1 1 1"},                               // one number: typed, not pasted whole
        {"ターン1／ＢＮ：24100", false, "1 1 1 1 1"},
    };
    for (const Case& c : cases) {
        DuelFixture f;
        for (Control field : kFields) f.view.setValue(field, 1);
        EXPECT_EQ(pasteWarriorNumber(f.d, c.pasted), c.took) << c.pasted;
        EXPECT_EQ(fields(f.view), c.after) << c.pasted;
    }
}

TEST(WindowInput, EnterPressesTheFieldsButtonOnlyWhenItIsShownAndTheFieldTakesInput) {
    DuelFixture f;
    f.view.setVisible(Control::Button1, true);
    f.view.setVisible(Control::input_b, false);
    f.view.setVisible(Control::ba_b, true);
    EXPECT_EQ(enterPresses(f.view, Control::num3, false), Control::Button1);
    EXPECT_EQ(enterPresses(f.view, Control::kensyou_l2, false), Control::Count);  // OK not shown
    EXPECT_EQ(enterPresses(f.view, Control::battle_num_l, false), Control::ba_b);
    // The posted own number stands read-only: Enter there posts nothing twice.
    EXPECT_EQ(enterPresses(f.view, Control::battle_num_l, true), Control::Count);
    EXPECT_EQ(enterPresses(f.view, Control::jyoukyou1, false), Control::Count);
}

TEST(WindowInput, SkillButtonsStandInOneColumnUpToEightThenInTwo) {
    for (int shown : {3, 8, 9, 12}) {
        DuelFixture f;
        int n = 0;
        for (const SkillButton& b : skillButtons()) f.view.setVisible(b.button, n++ < shown);
        const std::vector<ButtonPlace> places = skillButtonPlaces(f.view);
        ASSERT_EQ(static_cast<int>(places.size()), shown);
        const bool two = shown > 8;
        for (std::size_t i = 0; i < places.size(); ++i) {
            EXPECT_EQ(places[i].button, skillButtons()[i].button);
            EXPECT_EQ(places[i].w, two ? 74 : 149) << shown;
            EXPECT_EQ(places[i].y, 18 + 20 * static_cast<int>(two ? i / 2 : i)) << shown;
            EXPECT_EQ(places[i].x, two && i % 2 ? 81 : 6) << shown;
        }
    }
}

TEST(WindowInput, TheMessageClickEndsAWaitAndLeavesAClosedWindowClosed) {
    DuelFixture f;
    f.pane.setWaitFlag(wait_flag::kWaiting);
    messageAreaPressed(f.d, f.pane, 1);
    EXPECT_EQ(f.pane.waitFlag(), wait_flag::kIdle);
    ASSERT_FALSE(f.sound.calls.empty());
    EXPECT_EQ(f.sound.calls.back(), (std::pair<int, std::string>(3, "1.wav")));
    const std::size_t sounds = f.sound.calls.size();
    messageAreaPressed(f.d, f.pane, 0);  // no wait: no click sound
    EXPECT_EQ(f.sound.calls.size(), sounds);
    f.pane.setWaitFlag(wait_flag::kClosed);
    messageAreaPressed(f.d, f.pane, 0);
    EXPECT_TRUE(f.pane.closed());
}

TEST(WindowInput, OnePressDispatcherForEveryKindOfControl) {
    struct Case {
        const char* what;
        Control pressed;
        bool shown;
        bool story;          // the click that moves the story on: the wait ends
        const char* sound;   // on channel 0, or "" for none
        int phase;           // afterwards
    };
    const Case cases[] = {
        {"a unit's picture chooses the unit", Control::my_cg2, true, false, "ok.wav", phase::kChooseTarget},
        {"a picture not shown takes nothing", Control::my_cg2, false, false, "", phase::kChooseActor},
        {"a button runs its handler", Control::music_l, true, false, "3.wav", phase::kChooseActor},
        {"a button not shown does nothing", Control::music_l, false, false, "", phase::kChooseActor},
        {"a field only takes the focus", Control::battle_num_l, true, false, "", phase::kChooseActor},
        {"a label moves the story on", Control::my_l1, true, true, "", phase::kChooseActor},
        {"a box moves the story on", Control::GroupBox1, true, true, "", phase::kChooseActor},
        {"the window itself moves the story on", Control::Form2, true, true, "", phase::kChooseActor},
        {"a picture of no unit moves the story on", Control::end_cg, true, true, "", phase::kChooseActor},
    };
    for (const Case& c : cases) {
        DuelFixture f;
        f.d.st.phase = phase::kChooseActor;
        f.view.setVisible(c.pressed, c.shown);
        f.pane.setWaitFlag(wait_flag::kWaiting);
        const Pressed p = controlPressed(f.d, f.pane, c.pressed);
        EXPECT_EQ(p.story, c.story) << c.what;
        EXPECT_EQ(f.pane.waitFlag(), c.story ? wait_flag::kIdle : wait_flag::kWaiting) << c.what;
        EXPECT_EQ(f.d.st.phase, c.phase) << c.what;
        bool played = false;
        for (const auto& [channel, file] : f.sound.calls) played = played || (channel == 0 && file == c.sound);
        EXPECT_EQ(played, *c.sound != '\0') << c.what;
        // Every press, taken or not, rewrites the spectator lines first.
        EXPECT_FALSE(f.view.text(Control::jyoukyou1).empty()) << c.what;
    }
    // The acting unit's frame stands on its row.
    DuelFixture f;
    f.d.st.phase = phase::kChooseActor;
    controlPressed(f.d, f.pane, Control::my_cg3);
    EXPECT_EQ(f.view.state(Control::squea_l).top, 156);
    EXPECT_TRUE(f.view.isVisible(Control::squea_l));
}

TEST(WindowInput, TheChatButtonGivesTheAddressOrSaysWhereToSetIt) {
    struct Case {
        ChatPage chat;
        const char* opened;
        const char* told;  // the start of the notice, "" for none
    };
    const Case cases[] = {
        {{"https://chat.example/room", ""}, "https://chat.example/room", ""},
        {{"", ""}, "", "チャットページのアドレスが設定されていません。\rdat/kolmar.ini"},
        {{"", "ページの下で設定して下さい"}, "", "ページの下で設定して下さい"},
        {{"javascript:alert(1)", "ページの下で設定して下さい"}, "", "チャットページのアドレスが正しくありません"},
    };
    for (const Case& c : cases) {
        DuelFixture f;
        const Pressed p = controlPressed(f.d, f.pane, Control::Button3, c.chat);
        EXPECT_EQ(p.address, c.opened) << c.chat.address;
        EXPECT_FALSE(p.story);
        if (*c.told == '\0') {
            EXPECT_TRUE(f.view.notices.empty()) << c.chat.address;
        } else {
            ASSERT_EQ(f.view.notices.size(), 1u) << c.chat.address;
            EXPECT_EQ(f.view.notices[0].rfind(c.told, 0), 0u) << f.view.notices[0];
        }
    }
}

TEST(BattleFrames, TheStepsAndTheirPauses) {
    for (Animation a : {Animation::Summon, Animation::Sparkle}) {
        for (bool opponent : {false, true}) {
            BattleFrames frames(a, opponent, a == Animation::Summon, 7);
            const bool summon = a == Animation::Summon;
            ASSERT_EQ(frames.stepCount(), summon ? BattleFrames::kFrames + BattleFrames::kWipeSteps : BattleFrames::kFrames);
            int wiped = 0;
            for (int k = 0; k < frames.stepCount(); ++k) {
                const FrameStep s = frames.next();
                EXPECT_EQ(frames.stepMs(k), summon && k + 1 >= BattleFrames::kFrames ? BattleFrames::kWipeMs : BattleFrames::frameMs(a));
                if (k >= BattleFrames::kFrames) {
                    EXPECT_TRUE(s.sparks.empty());
                    for (const FrameShape& w : s.wipe) wiped += w.h;
                    continue;
                }
                EXPECT_EQ(s.picture.w > 0, summon) << k;
                // The sparks rise over the acting side's half of the area.
                for (const FrameShape& p : s.sparks) {
                    EXPECT_GE(p.x, opponent ? 169 : -1);
                    EXPECT_LT(p.x, opponent ? 340 : 170);
                    EXPECT_GT(p.y + p.h, 0);
                }
            }
            // The wipe puts back every row of the area.
            if (summon) {
                EXPECT_GE(wiped, BattleFrames::kHeight);
            }
        }
    }
}

}  // namespace
}  // namespace kolmar::test
