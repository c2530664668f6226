/*
 * Checks what the screen and the spectator line reveal of a duel, and what the option buttons do.
 * Mode, icons and unit names decide whether values and icon names may be seen;
 * refreshStatusDisplay writes the labels accordingly. SpectatorText then builds its lines from the
 * units and from the icon labels already on the view, so a refresh has to come first unless a test
 * sets those labels by hand. The option tests press each button on a fresh fixture and read back
 * the view, the sounds and the stored state.
 */
#include "duel/present/options.h"
#include "duel/present/status_display.h"

#include "duel_fixture.h"

#include <set>

namespace kolmar::test {
namespace {

// The last four flags are the expected answer for the player at this screen: HP and MP of each
// side, then icon names of each side.
struct VisCase {
    const char* what;
    int mode;
    int own1, own2, opp1, opp2;
    const char* ownUnit;  // name of unit 2
    const char* oppUnit;  // name of unit 5
    bool ownValues, oppValues, ownIcons, oppIcons;
};

// Own icon 87 wins over everything that hides: mode 11, icon 67 and the opponent's 闇. The
// opponent's 87 does nothing for this screen. Icon 67 hides the values of the side that wears it,
// and 68 that side's icon names.
TEST(StatusVisibility, ModeIconsAndTheDarkCard) {
    const VisCase cases[] = {
        {"normal", 0, -1, -1, -1, -1, "兵2", "兵5", true, true, true, true},
        {"stealth", 11, -1, -1, -1, -1, "兵2", "兵5", false, false, false, false},
        {"stealth, own 透視", 11, -1, 87, -1, -1, "兵2", "兵5", true, true, true, true},
        {"stealth, opponent's 透視", 11, -1, -1, 87, -1, "兵2", "兵5", false, false, false, false},
        {"opponent closes its eyes", 0, -1, -1, 67, -1, "兵2", "兵5", true, false, true, true},
        {"own closed eyes", 0, 67, -1, -1, -1, "兵2", "兵5", false, true, true, true},
        {"own closed eyes and 透視", 0, 67, 87, -1, -1, "兵2", "兵5", true, true, true, true},
        {"opponent trapping", 0, -1, -1, -1, 68, "兵2", "兵5", true, true, true, false},
        {"own trapping", 0, 68, -1, -1, -1, "兵2", "兵5", true, true, false, true},
        {"opponent's 闇", 0, -1, -1, -1, -1, "兵2", "闇", true, false, true, false},
        {"opponent's 闇 and own 透視", 0, 87, -1, -1, -1, "兵2", "闇", true, true, true, true},
        {"own 闇 hides nothing", 0, -1, -1, -1, -1, "闇", "兵5", true, true, true, true},
    };
    for (const VisCase& c : cases) {
        DuelFixture f;
        f.d.st.mode = c.mode;
        f.ownIcons(c.own1, c.own2);
        f.opponentIcons(c.opp1, c.opp2);
        f.d.unit(2).name = c.ownUnit;
        f.d.unit(5).name = c.oppUnit;
        Visibility v = statusVisibility(f.d);
        EXPECT_EQ(v.ownValues, c.ownValues) << c.what;
        EXPECT_EQ(v.opponentValues, c.oppValues) << c.what;
        EXPECT_EQ(v.ownIconNames, c.ownIcons) << c.what;
        EXPECT_EQ(v.opponentIconNames, c.oppIcons) << c.what;
    }
}

TEST(StatusDisplay, WritesEveryLabel) {
    DuelFixture f;
    f.d.st.mode = 7;
    f.d.st.turn = 3;
    f.d.st.phase = phase::kChooseActor;
    f.d.track = 5;
    f.ownIcons(47, -1);
    f.opponentIcons(69, 77);
    // HP below 0 is shown as it stands, without being raised to 0.
    tchar& u = f.setUnit(1, "訓練生", -3, 0, kLight);
    u.badStatus = status::kPoison;
    u.goodStatus = status::kStrong;
    f.d.unit(4).goodStatus = status::kShield;
    // An element number without a name leaves its place empty but keeps the line break, so the
    // label has two breaks in a row.
    f.d.unit(6).element = 7;
    // Exactly one marker is shown, because a refresh changes the text of a visible marker only.
    f.view.setVisible(Control::mark_l, false);
    f.view.setVisible(Control::mark_l2, true);
    refreshStatusDisplay(f.d);

    auto t = [&](Control c) { return f.view.text(c); };
    EXPECT_EQ(t(Control::battle_l), "＜ゴールデンバトル＞");
    EXPECT_EQ(t(Control::turn_l), "＜ターン3＞");
    EXPECT_EQ(t(Control::my_l1), "★訓練生 \r<光>\rHP:-3\rMP:0\r<毒><↑>");
    EXPECT_EQ(t(Control::e_l1), "★兵4 \r<無>\rHP:10\rMP:2\r<盾>");
    EXPECT_EQ(t(Control::e_l3), "★兵6 \r\rHP:10\rMP:2\r");
    EXPECT_EQ(t(Control::icon_l1), "聖痕");
    EXPECT_EQ(t(Control::icon_l2), "");
    EXPECT_EQ(t(Control::icon_l3), "??????");  // a trap
    EXPECT_EQ(t(Control::icon_l4), "アンチトラップ");
    EXPECT_EQ(t(Control::music_l2), std::string(trackTitle(5)));
    EXPECT_EQ(t(Control::mark_l), "▼");  // hidden: left as built
    EXPECT_EQ(t(Control::mark_l2), "");

    // The shown marker blinks; an unknown mode leaves the mode label alone.
    f.d.st.mode = 20;
    // Each refresh flips the visible marker between ▼ and nothing, so the number of refreshes in
    // this test matters to the checks on it.
    refreshStatusDisplay(f.d);
    EXPECT_EQ(t(Control::mark_l2), "▼");
    EXPECT_EQ(t(Control::battle_l), "＜ゴールデンバトル＞");
    refreshStatusDisplay(f.d);
    EXPECT_EQ(t(Control::mark_l2), "");
    f.d.st.mode = 0;
    // The track is still 5, yet its title disappears from the label.
    f.d.st.phase = phase::kSetup;
    refreshStatusDisplay(f.d);
    EXPECT_EQ(t(Control::battle_l), "");
    EXPECT_EQ(t(Control::music_l2), "");
}

TEST(StatusDisplay, StealthHidesValuesAndIconsButNotNamesOrStatuses) {
    DuelFixture f;
    f.d.st.mode = 11;
    f.ownIcons(47, -1);
    f.d.unit(5).badStatus = status::kSleep;
    refreshStatusDisplay(f.d);
    for (Control c : {Control::icon_l1, Control::icon_l2, Control::icon_l3, Control::icon_l4})
        EXPECT_EQ(f.view.text(c), "??????") << controlName(c);  // empty slots too
    // Only the numbers are masked. The name, element and status stay readable, as the sleeping
    // unit below shows.
    EXPECT_EQ(f.view.text(Control::my_l2), "★兵2 \r<無>\rHP:????\rMP:????\r");
    EXPECT_EQ(f.view.text(Control::e_l2), "★兵5 \r<無>\rHP:????\rMP:????\r<眠>");

    // 透視 sees everything, the traps of both sides included.
    f.ownIcons(87, 69);
    f.opponentIcons(68, 83);
    // Changing icons does not touch the labels; they keep the old text until the next refresh.
    refreshStatusDisplay(f.d);
    EXPECT_EQ(f.view.text(Control::icon_l1), "透視");
    EXPECT_EQ(f.view.text(Control::icon_l2), "でこぴんﾄﾗｯﾌﾟ");
    EXPECT_EQ(f.view.text(Control::icon_l3), "トラッピング");
    EXPECT_EQ(f.view.text(Control::icon_l4), "ｺｶﾄﾘｽﾄﾗｯﾌﾟ");
    EXPECT_EQ(f.view.text(Control::e_l2), "★兵5 \r<無>\rHP:10\rMP:2\r<眠>");
}

// A trap is masked one slot at a time, while icon 68 masks both slots, itself included. Once 68 is
// gone, the empty second slot reads as blank again instead of question marks.
TEST(StatusDisplay, OwnTrapsAreHiddenOnTheOwnScreenToo) {
    DuelFixture f;
    f.ownIcons(76, 68);  // a trap, and trapping hides the own names altogether
    refreshStatusDisplay(f.d);
    EXPECT_EQ(f.view.text(Control::icon_l1), "??????");
    EXPECT_EQ(f.view.text(Control::icon_l2), "??????");
    f.ownIcons(76, -1);
    refreshStatusDisplay(f.d);
    EXPECT_EQ(f.view.text(Control::icon_l1), "??????");
    EXPECT_EQ(f.view.text(Control::icon_l2), "");
}

TEST(TrackTitles, EighteenShortTitles) {
    // Holds views, not copies, so the titles must stay in storage that outlasts the loop. Its
    // final size of 18 proves that no two are equal.
    std::set<std::string_view> seen;
    for (int i = 0; i < 18; ++i) {
        EXPECT_FALSE(trackTitle(i).empty()) << i;
        // size() counts char units, not visible characters, so a Japanese title may be much
        // shorter on screen than 24 characters.
        EXPECT_LE(trackTitle(i).size(), 24u) << i;
        seen.insert(trackTitle(i));
    }
    EXPECT_EQ(seen.size(), 18u);
    // Numbers just outside 0 to 17 must give an empty title, not read past the table.
    EXPECT_TRUE(trackTitle(18).empty());
    EXPECT_TRUE(trackTitle(-1).empty());
}

// The side of the worked example: 訓練生 3/0 poisoned, 挌闘家 5/1, a dead unit.
void exampleSide(DuelFixture& f, int first) {
    f.setUnit(first, "訓練生", 3, 0, 0).badStatus = status::kPoison;
    f.setUnit(first + 1, "挌闘家", 5, 1, 0);
    f.setUnit(first + 2, kDeadName, 0, 0, 0);
}

TEST(SpectatorText, ShownAndHiddenForms) {
    DuelFixture f;
    exampleSide(f, 1);
    exampleSide(f, 4);
    // An empty icon label is left out altogether, without empty brackets, so only the second slot
    // appears in the text.
    for (Control c : {Control::icon_l1, Control::icon_l3}) f.view.setText(c, "");
    for (Control c : {Control::icon_l2, Control::icon_l4}) f.view.setText(c, "聖痕");
    SpectatorText(f.d);
    EXPECT_EQ(f.view.text(Control::jyoukyou1), "訓練生 3/0<毒> 挌闘家 5/1 死亡 0/0 <聖痕>");
    EXPECT_EQ(f.view.text(Control::jyoukyou2), "訓練生 3/0<毒> 挌闘家 5/1 死亡 0/0 <聖痕>");

    f.d.st.mode = 11;
    // The hidden form puts no space between units, unlike the shown one. The icon still reads 聖痕
    // in mode 11 because no refresh has rewritten the label.
    SpectatorText(f.d);
    EXPECT_EQ(f.view.text(Control::jyoukyou1), "訓練生 ?/?<毒>挌闘家 ?/?死亡 ?/? <聖痕>");
    EXPECT_EQ(f.view.text(Control::jyoukyou2), "訓練生 ?/?<毒>挌闘家 ?/?死亡 ?/? <聖痕>");
}

// For spectators 闇 hides the values of the side it stands on, here the player's own, although on
// that player's own screen it hides nothing.
TEST(SpectatorText, TheDarkCardHidesItsOwnSideAndIconLabelsComeFromTheDisplay) {
    DuelFixture f;
    f.d.unit(2).name = "闇";
    f.ownIcons(-1, -1);
    f.opponentIcons(47, 69);
    refreshStatusDisplay(f.d);
    SpectatorText(f.d);
    EXPECT_EQ(f.view.text(Control::jyoukyou1), "兵1 ?/?闇 ?/?兵3 ?/? ");  // a single trailing space
    EXPECT_EQ(f.view.text(Control::jyoukyou2), "兵4 10/2 兵5 10/2 兵6 10/2 <聖痕><?????" "?>");

    // Icon 87 uncovers both lines: it overrides 闇 on its own side and the opponent's icon 67.
    f.ownIcons(87, -1);
    f.opponentIcons(67, -1);
    refreshStatusDisplay(f.d);
    SpectatorText(f.d);
    EXPECT_EQ(f.view.text(Control::jyoukyou1), "兵1 10/2 闇 10/2 兵3 10/2 <透視>");
    EXPECT_EQ(f.view.text(Control::jyoukyou2), "兵4 10/2 兵5 10/2 兵6 10/2 <クローズアイ>");
}

// The label is the reverse of the state: after music is switched off it reads "on", and after it
// is switched on it reads "off".
TEST(Options, MusicToggleNamesWhatTheNextPressDoes) {
    DuelFixture f;
    f.d.track = 7;
    f.host.bgm = true;
    music_lClick(f.d);
    EXPECT_EQ(f.view.text(Control::music_l), "ＢＧＭ　on");
    EXPECT_FALSE(f.host.bgm);
    music_lClick(f.d);
    EXPECT_EQ(f.view.text(Control::music_l), "ＢＧＭ　off");
    EXPECT_TRUE(f.host.bgm);
    using Call = std::pair<int, std::string>;
    // The click sounds before the music changes. Switching off sends "not" to the music channel;
    // switching on starts the current track, 7.
    EXPECT_EQ(f.sound.calls, (std::vector<Call>{{0, "3.wav"},
                                                {RecordingSoundService::kMusicChannel, "not"},
                                                {0, "3.wav"},
                                                {RecordingSoundService::kMusicChannel, "7.mid"}}));
}

TEST(Options, WindowHeightAndHiddenButtons) {
    DuelFixture f;
    EXPECT_EQ(f.view.windowHeight(), 431);
    // The area adds 70 to the height, and the second press must take off exactly the same amount.
    toggleSpectatorArea(f.d);
    EXPECT_EQ(f.view.windowHeight(), 501);
    toggleSpectatorArea(f.d);
    EXPECT_EQ(f.view.windowHeight(), 431);
    EXPECT_TRUE(f.played(0, "3.wav"));

    // Set to something other than 0 first, or the reset could do nothing and still pass.
    f.d.expectedId = 1234;
    resetExpectedId(f.d);
    EXPECT_EQ(f.d.expectedId, 0);
    playSparkle(f.d);
    EXPECT_EQ(f.view.animations, std::vector<Animation>{Animation::Sparkle});
}

// An accepted address comes back unchanged, with its case and query kept. A refused one comes back
// empty and leaves a notice. The scheme may be in capitals, but a host must follow it, and a
// space, quote or line break refuses the whole address.
TEST(Options, TheChatPageOpensOnlyAPlainWebAddress) {
    struct Case {
        const char* setting;
        const char* opened;
    };
    const Case cases[] = {
        {"", ""},
        {"https://chat.example.net/room?id=3#top", "https://chat.example.net/room?id=3#top"},
        {"HTTP://Example.org", "HTTP://Example.org"},
        {"javascript:alert(1)", ""},
        {"file:///etc/passwd", ""},
        {"calc.exe", ""},
        {"http://", ""},
        {"https:///path", ""},
        {"https://a.example/ x", ""},
        {"https://a.example/\"&calc", ""},
        {"https://a.example/\nrm", ""},
    };
    for (const Case& c : cases) {
        DuelFixture f;
        EXPECT_EQ(chatPageAddress(f.d, c.setting), c.opened) << c.setting;
        EXPECT_TRUE(f.played(0, "3.wav"));
        // Exactly one notice for a refusal and none for an accepted address. It has to be an
        // ASSERT, which leaves the test on failure, because notices[0] is read below.
        ASSERT_EQ(f.view.notices.size(), std::string(c.opened).empty() ? 1u : 0u) << c.setting;
        // With nothing set, the notice says where to set it.
        if (std::string(c.setting).empty()) {
            for (const char* part : {"dat/kolmar.ini", "[chat]", "url="})
                EXPECT_NE(f.view.notices[0].find(part), std::string::npos) << part;
        }
    }
}

}  // namespace
}  // namespace kolmar::test
