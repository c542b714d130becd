// The control panel under the video, driven by input at screen points: the layout, the
// transport, bookmark, speed and jump buttons, the sliders, the names and lecture lines, the
// unit list, what the status timer shows and the hover images.

#include "tests/panel/control_panel_fixture.h"

#include "panel/panel_layout.h"
#include "tests/platform/inet/listener.h"

#include <cstdint>
#include <tuple>

using namespace kavo::test;
using namespace kavo::panel;

namespace {

// The height stays the same at each control size tested; a resize changes the panel's width and
// its top edge.
constexpr int kPanelHeight = 163;
// Play glyph (skin 0) and pause glyph (skin 1): dark at rest, yellow-green under the mouse.
constexpr UINT kPlayGlyphHover = 271;
constexpr UINT kPauseGlyphBitmap = 272;
constexpr UINT kPauseGlyphHover = 273;
constexpr UINT kForwardBitmap = 274;
constexpr UINT kForwardHover = 275;

// Bookmark slot k (1..10): the white (plain) and the grey (set) image.
UINT plainSlot(int k) {
    // Slot 1 has its own pair, 218 and 219. From slot 2 the pairs follow each other from 221, so
    // slot 5 is 227 and 228 and slot 10 is 237 and 238; number 220 belongs to no slot.
    return k == 1 ? 218 : 221 + 2 * (k - 2);
}
UINT setSlot(int k) {
    return k == 1 ? 219 : 222 + 2 * (k - 2);
}
// Speed j (0..7): the white image and the grey (chosen) one.
UINT plainSpeed(int j) {
    // The pairs start at 239, white first: speed 2 is 243 and 244, speed 4 is 247 and 248.
    return 239 + 2 * j;
}
UINT chosenSpeed(int j) {
    return 240 + 2 * j;
}

// Checks the layout twice, after creation and after a resize, because the buttons have slightly
// different sizes in the two cases.
TEST_F(WidePanelTest, LayoutPlacesEveryItemByTheTableAtEachWidth) {
    createPanel(800, 600);
    RECT panelRect{};
    GetWindowRect(panel(), &panelRect);
    // The panel sits at the bottom of the control: 600 - 163 = 437.
    EXPECT_EQ(panelRect.top, 600 - kPanelHeight);
    EXPECT_EQ(panelRect.right - panelRect.left, 800);
    EXPECT_EQ(panelRect.bottom - panelRect.top, kPanelHeight);

    struct Row {
        int id;
        RECT rect;
    };
    // a = 80, b = 66. The buttons took their bitmap's size at their first paint.
    const Row at800[] = {
        {kBufferingBarId, {80, 7, 157, 14}},   {kSeekSliderId, {184, 6, 590, 26}},
        {kMuteId, {607, 6, 621, 17}},          {kVolumeSliderId, {637, 6, 720, 26}},
        {kPlayId, {105, 50, 154, 97}},         {kBackwardId, {66, 50, 106, 97}},
        {kStatusLineId, {207, 80, 707, 91}},   {kUnitListId, {287, 135, 687, 0}},
        {kMoveTimeEditId, {454, 39, 484, 55}}, {kSetupId, {686, 38, 725, 58}},
        {kSpeedIds[4], {338, 50, 355, 62}},    {kFirstBookmarkId + 9, {403, 34, 415, 46}},
    };
    // The unit list's row has 0 as its bottom edge. That is a filler and not a measure, which is
    // why this item is compared by its top left corner alone.
    for (const Row& row : at800) {
        RECT rect = itemRect(row.id);
        EXPECT_EQ(rect.left, row.rect.left) << row.id;
        EXPECT_EQ(rect.top, row.rect.top) << row.id;
        if (row.id != kUnitListId) { // the list's face takes its height from its font
            EXPECT_EQ(rect.right, row.rect.right) << row.id;
            EXPECT_EQ(rect.bottom, row.rect.bottom) << row.id;
        }
    }
    // Goes through the whole table, including items without a row above. Right and bottom are left
    // out because the first paint gave the buttons the size of their bitmaps.
    for (const PanelPlacement& placed : panel_layout::place(800)) {
        RECT rect = itemRect(placed.id);
        EXPECT_EQ(rect.left, placed.rect.left) << placed.id;
        EXPECT_EQ(rect.top, placed.rect.top) << placed.id;
    }

    // A resize lays the panel out again; the buttons keep the table's sizes from then on.
    MoveWindow(control->window(), 0, 0, 640, 480, TRUE);
    // The resize has effects that arrive as messages, so they must be handled before anything is
    // measured.
    desktop().pump();
    GetWindowRect(panel(), &panelRect);
    EXPECT_EQ(panelRect.top, 480 - kPanelHeight);
    EXPECT_EQ(panelRect.right - panelRect.left, 640);
    // Compared with the 800 pixel layout the bars move left by 80 and the buttons by 79, so the
    // backward button starts at -13, partly outside the panel. The play button is now 48 x 46
    // where its bitmap had made it 49 x 47.
    const Row at640[] = {
        {kBufferingBarId, {0, 7, 77, 14}}, {kSeekSliderId, {104, 6, 510, 26}},
        {kPlayId, {26, 50, 74, 96}},       {kBackwardId, {-13, 50, 26, 96}},
        {kSetupId, {607, 38, 645, 57}},
    };
    for (const Row& row : at640) {
        RECT rect = itemRect(row.id);
        EXPECT_EQ(rect.left, row.rect.left) << row.id;
        EXPECT_EQ(rect.top, row.rect.top) << row.id;
        EXPECT_EQ(rect.right, row.rect.right) << row.id;
        EXPECT_EQ(rect.bottom, row.rect.bottom) << row.id;
    }
    desktop().savePng("panel_800x600_resized_to_640x480");
}

TEST_F(WidePanelTest, Screenshot800x600) {
    createPanel(800, 600);
    control->call("SetCtrlName", {"강사", "강좌", "단원", "단원 목록"});
    control->call("SetLectureInfo", {"김교수", "자료구조 입문", "2. 연결 리스트"});
    // The last value of each entry says whether that unit is to be the selected one, here the
    // second.
    for (auto [code, name, select] : {std::tuple{"U01", "1. 배열", 0},
                                      {"U02", "2. 연결 리스트", 1},
                                      {"U03", "3. 스택과 큐", 0}})
        control->call("SetDanWonList", {code, name, select});
    // The ten values are the bookmark times in seconds for slots 1 to 10; an empty string leaves
    // its slot unset.
    control->call("BMarkList", {"120", "300", "", "", "630", "", "", "", "", ""});
    openUnit(600, 4000);
    // The point lies in the video above the panel, so no button is drawn in its hover state.
    desktop().moveTo({10, 10});
    desktop().savePng("panel_800x600_playing");
}

TEST_F(PanelTest, Screenshots640x480IdleAndPlaying) {
    createPanel();
    desktop().savePng("panel_640x480_idle");
    EXPECT_EQ(barPosition(), 0) << "the buffering bar starts empty";
    // Before anything is opened the line has no colon after its first word and no state at its
    // end; with a unit playing it has both.
    EXPECT_EQ(textOf(kStatusLineId), "[재생시간 00:00:00/00:00:00] ");
    EXPECT_EQ(textOf(kMoveTimeEditId), "30");
    EXPECT_EQ(textOf(kBookmarkLabelId), "BookMark");
    EXPECT_EQ(textOf(kSpeedLabelId), "Speed");
    EXPECT_FALSE(IsWindowVisible(item(kUnitListId))) << "until a fourth name comes";
    EXPECT_EQ(sliderPosition(kVolumeSliderId), 1000);
    // Index 2 is normal speed, which is marked as chosen from the start.
    EXPECT_TRUE(shows(kSpeedIds[2], chosenSpeed(2)));
    // The pause glyph before any state is known, lit: the first tab stop has the focus.
    EXPECT_EQ(focusedItem(), kPlayId);
    EXPECT_TRUE(shows(kPlayId, kPauseGlyphHover));
    // Fields merge with the panel: its colour inside the status line and the first line.
    for (int id : {kStatusLineId, kInfoLineIds[0], kMoveTimeEditId}) {
        // The point (1, 1) is just inside the item's client area and clear of its text, so it
        // shows the bare background colour.
        POINT inside = pointOf(id, 1, 1);
        EXPECT_EQ(desktop().color(inside.x, inside.y), kPanelColor) << id;
    }
    // The jump-step field of 30 x 16 has the sunken two-pixel edge of a dialog item made
    // with WS_BORDER, around a 26 x 12 text area.
    RECT field{};
    GetClientRect(item(kMoveTimeEditId), &field);
    EXPECT_EQ(field.right, 26);
    EXPECT_EQ(field.bottom, 12);
    EXPECT_TRUE(GetWindowLongPtr(item(kMoveTimeEditId), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    openUnit(600, 5000);
    desktop().moveTo({10, 10});
    desktop().savePng("panel_640x480_playing");
    EXPECT_EQ(textOf(kStatusLineId), "[재생시간 : 00:00:05/00:10:00] 재생중");
}

// Each transport button does its PanelCommand with either player.
class TransportTest : public PanelTest, public ::testing::WithParamInterface<bool> {};

// Runs the buttons through one session, so each step starts from the state the one before it left:
// playing, paused, playing, scanning forward, scanning back, stopped, playing, full screen.
TEST_P(TransportTest, EachButtonDoesItsCommand) {
    createPanel(kWidth, kHeight, GetParam() ? Players::Only64 : Players::Both);
    // The parameter picks the player: true offers only the 6.4 one, reported as 6, and false
    // offers both, of which the control takes the one reported as 9.
    EXPECT_EQ(m_probe->playerKind(), GetParam() ? 6 : 9);
    openUnit(600, 3000);
    // The status event comes from the timer, so one tick has to pass before the last event tells
    // the new state. As the steps use them, 1 is stopped, 2 paused, 3 playing, 4 scanning forward
    // and 5 scanning back.
    auto status = [&] {
        tick();
        return events("ChangeStatus").back();
    };
    EXPECT_EQ(status(), "3");
    // The clicked button keeps the focus, which shows its hover image wherever the mouse is.
    click(kPlayId);
    EXPECT_EQ(status(), "2") << "play/pause pauses a playing video";
    desktop().moveTo({10, 10});
    // The glyph shows what a click would do next, so a paused video has the play glyph. It is the
    // lit one because the clicked button still has the focus.
    EXPECT_TRUE(shows(kPlayId, kPlayGlyphHover));
    click(kPlayId);
    EXPECT_EQ(status(), "3") << "and plays a paused one";
    desktop().moveTo({10, 10});
    EXPECT_TRUE(shows(kPlayId, kPauseGlyphHover));
    click(kForwardId);
    EXPECT_EQ(status(), "4");
    click(kBackwardId);
    EXPECT_EQ(status(), "5");
    click(kStopId);
    EXPECT_EQ(status(), "1");
    click(kPlayId);
    EXPECT_EQ(status(), "3") << "and plays a stopped one";
    click(kFullScreenId);
    EXPECT_TRUE(m_probe->fullScreen());
    // Going to full screen by the button first brings up a modal window, which the desktop
    // records.
    EXPECT_FALSE(desktop().modalEvents().empty()) << "the keyboard help came first";
}

INSTANTIATE_TEST_SUITE_P(BothPlayers, TransportTest, ::testing::Bool());

TEST_F(PanelTest, WithoutAPlayerThePanelIsThereAndPlayTellsWhy) {
    createPanel(kWidth, kHeight, Players::None);
    EXPECT_EQ(m_probe->playerKind(), 0);
    EXPECT_TRUE(IsWindowVisible(panel()));
    // Creating a control without a player may already have shown messages. Counting them first
    // lets the test demand exactly one more for the click.
    const std::size_t shown = m_container.messageBoxTexts().size();
    click(kPlayId);
    std::vector<std::string> texts = m_container.messageBoxTexts();
    ASSERT_EQ(texts.size(), shown + 1);
    EXPECT_EQ(fromAnsi(texts.back()), "초기화가 되지 않아 시작할 수 없습니다");
    tick(2);
    EXPECT_EQ(barPosition(), 0) << "no player buffers nothing";
}

TEST_F(PanelTest, BookmarkSlotsSeekToTheirTimesAndShowWhichAreSet) {
    createPanel();
    openUnit(1000, 2000);
    control->call("BMarkList", {"120", "300", "45", "", "630", "", "", "", "", ""});
    desktop().moveTo({10, 10});
    desktop().pump();
    for (int k = 1; k <= 10; ++k) {
        // These are the slots with a time in the list above: the first three and the fifth.
        const bool set = k <= 3 || k == 5;
        EXPECT_TRUE(shows(kFirstBookmarkId + k - 1, set ? setSlot(k) : plainSlot(k))) << k;
    }
    // The ids run on from slot 1, so + 4 is slot 5, which holds 630 seconds. The unit is 1000
    // seconds long, so the target lies inside it.
    click(kFirstBookmarkId + 4);
    EXPECT_EQ(number(control->call("GetPosition")), 630);
    click(kFirstBookmarkId + 5);
    EXPECT_EQ(number(control->call("GetPosition")), 630) << "an empty slot does nothing";
    EXPECT_TRUE(shows(kFirstBookmarkId + 5, plainSlot(6))) << "and keeps its white image";
}

TEST_F(PanelTest, SpeedButtonsFireSetSpeedAndSetThePlayersRate) {
    createPanel();
    openUnit(600, 2000);
    EXPECT_EQ(events("SetSpeed"), (std::vector<std::string>{"1"})) << "FileOpen's speed 1.0";
    click(kSpeedIds[4]);
    click(kSpeedIds[4]);
    // A second click on the speed already chosen fires the event again; the control does not
    // filter out repeats.
    EXPECT_EQ(events("SetSpeed"), (std::vector<std::string>{"1", "1.4", "1.4"}));
    EXPECT_DOUBLE_EQ(playerRate(), 1.4);
    desktop().moveTo({10, 10});
    desktop().pump();
    for (int j = 0; j < 8; ++j)
        EXPECT_TRUE(shows(kSpeedIds[j], j == 4 ? chosenSpeed(j) : plainSpeed(j))) << j;
    // The position is compared with an earlier reading, so only the speed counts: ten ticks of one
    // second at 1.4 move it by 14.
    const double before = number(control->call("GetPosition"));
    tick(10);
    EXPECT_EQ(number(control->call("GetPosition")), before + 14) << "ten seconds at 1.4";

    // Dropping the earlier events leaves just those of the second open.
    control->clearEvents();
    openUnit(600, 1000);
    EXPECT_EQ(events("SetSpeed"), (std::vector<std::string>{"1"})) << "FileOpen resets to 1.0";
    EXPECT_DOUBLE_EQ(playerRate(), 1.0);
    desktop().pump();
    for (int j = 0; j < 8; ++j)
        EXPECT_TRUE(shows(kSpeedIds[j], j == 2 ? chosenSpeed(j) : plainSpeed(j))) << j;
}

// A speed picked while scanning plays at that speed, so the tenths count again.
TEST_F(PanelTest, ASpeedPickedWhileScanningEndsTheScan) {
    createPanel();
    openUnit(600, 2000);
    click(kForwardId);
    click(kSpeedIds[4]);
    EXPECT_DOUBLE_EQ(playerRate(), 1.4);
    // The first tenth of 600 seconds ends at 60. From about 2 seconds, 70 ticks at 1.4 cover 98
    // seconds of the unit and so pass it.
    tick(70);
    EXPECT_TRUE(m_probe->segDone(0)) << "the first tenth was reached at 1.4";
}

TEST_F(PanelTest, LeavingFullScreenShowsTheSpeedWithoutFiringIt) {
    createPanel();
    openUnit(600, 2000);
    click(kSpeedIds[4]);
    // The speed is chosen before going to full screen, so there is a value other than 1.0 that the
    // opening of the next unit could overwrite.
    control->call("SetFullMode", {1});
    ASSERT_TRUE(m_probe->fullScreen());
    // From here on any SetSpeed event must come from the second open or from leaving full screen,
    // and neither may fire one.
    control->clearEvents();
    // FileOpen's speed 1.0 in full screen changes the buttons only.
    openUnit(600, 1000);
    EXPECT_TRUE(events("SetSpeed").empty());
    EXPECT_DOUBLE_EQ(playerRate(), 1.4) << "the chosen speed stays";
    control->call("SetFullMode", {0});
    EXPECT_TRUE(events("SetSpeed").empty()) << "leaving shows the speed, fires nothing";
    desktop().moveTo({10, 10});
    desktop().pump();
    for (int j = 0; j < 8; ++j)
        EXPECT_TRUE(shows(kSpeedIds[j], j == 4 ? chosenSpeed(j) : plainSpeed(j))) << j;
}

TEST_F(PanelTest, JumpButtonsUseTheTypedStepAndLeavingTheEditStoresIt) {
    createPanel();
    openUnit(600, 1000);
    // Starting at 300 leaves room for a jump in both directions, and a round number makes the
    // results easy to follow.
    control->call("SetPosition", {300});
    click(kMoveTimeEditId);
    // The field holds "30". With the caret at the end, two backspaces clear both digits before the
    // new ones are typed.
    desktop().key(VK_END);
    desktop().key(VK_BACK);
    desktop().key(VK_BACK);
    desktop().type("45");
    EXPECT_EQ(textOf(kMoveTimeEditId), "45");
    // The click takes the typed step straight from the field: 300 - 45 = 255. No leaving of the
    // field by other means is needed first.
    click(kJumpBackId);
    EXPECT_EQ(number(control->call("GetPosition")), 255) << "BackTimeSec(45)";
    EXPECT_EQ(m_probe->moveTime(), 45);
    // The jump button passes the focus on to the buffering bar, so the next key does not land in
    // the edit field or on the button.
    EXPECT_EQ(focusedItem(), kBufferingBarId);

    click(kMoveTimeEditId);
    desktop().key(VK_END);
    desktop().key(VK_BACK);
    desktop().key(VK_BACK);
    desktop().type("12");
    EXPECT_EQ(m_probe->moveTime(), 45) << "typing alone stores nothing";
    // Any click that takes the focus away will do; the status line is used because it does nothing
    // with the click itself.
    click(kStatusLineId);
    EXPECT_EQ(m_probe->moveTime(), 12) << "leaving the edit stores the step";
    EXPECT_EQ(number(control->call("GetPosition")), 255) << "without seeking";
    // The step stored by leaving the field is now used: 255 + 12 = 267.
    click(kJumpForwardId);
    EXPECT_EQ(number(control->call("GetPosition")), 267) << "ForTimeSec(12)";
}

TEST_F(PanelTest, SeekDragFreezesTheBarAndSeeksOnRelease) {
    createPanel();
    // The extra parameter makes buffering take time, so the bar is partly filled and a standstill
    // can be told from a bar that is simply full.
    openUnit(600, 1000, "&buffer=10");
    tick();
    const int barBefore = barPosition();
    EXPECT_GT(barBefore, 0);
    EXPECT_LT(barBefore, 100);
    RECT thumb{};
    sendTo(kSeekSliderId, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    // At the start of the unit the thumb is at the left end, and x = 13 is a point on it. Pressing
    // beside the thumb would page the slider instead of dragging it.
    desktop().press(pointOf(kSeekSliderId, 13, 5));
    tick(3);
    // The three ticks would have moved the bar on if the drag did not hold it.
    EXPECT_EQ(barPosition(), barBefore) << "the bar stands still while the thumb is held";
    desktop().moveTo(pointOf(kSeekSliderId, 107, 5));
    desktop().release(pointOf(kSeekSliderId, 107, 5));
    EXPECT_EQ(sliderPosition(kSeekSliderId), 2512);
    // 2512 x 600 / 10000 is 150.72, and the position is given in whole seconds.
    EXPECT_EQ(number(control->call("GetPosition")), 150) << "2512 x 600 / 10000";
    tick();
    EXPECT_GT(barPosition(), barBefore) << "the bar runs again";
}

TEST_F(PanelTest, ASeekDragEndsWithoutSeekingWhenTheSliderLosesTheMouse) {
    createPanel();
    openUnit(600, 1000, "&buffer=10");
    tick();
    const int barBefore = barPosition();
    desktop().press(pointOf(kSeekSliderId, 13, 5));
    desktop().moveTo(pointOf(kSeekSliderId, 107, 5));
    ASSERT_EQ(GetCapture(), item(kSeekSliderId)) << "the slider tracks the thumb";
    // Taking the mouse capture from the slider makes Windows tell it that its tracking is over,
    // without a button release. The control must end the drag on this path too, or the bar would
    // stay frozen.
    SetCapture(panel()); // another window takes the mouse before the release
    ReleaseCapture();
    tick(3);
    // Three seconds of further buffering must show on the bar, which proves that the hold was
    // lifted.
    EXPECT_GT(barPosition(), barBefore) << "the bar runs again";
    const double position = number(control->call("GetPosition"));
    EXPECT_LT(position, 150) << "no seek to where the thumb was let go";
    // The slider covers 10000 steps for the whole unit, so a position of 5 seconds puts the thumb
    // at 83.
    EXPECT_EQ(sliderPosition(kSeekSliderId), int(position * 10000 / 600))
        << "the thumb follows the playback again";
    // The simulated button is still down from the press and has to be let go, away from the panel.
    desktop().release({10, 10});
}

TEST_F(PanelTest, VolumeSliderSetsTheLevelUnlessMuted) {
    createPanel();
    openUnit(600, 1000);
    // The thumb at 1000 lies at 66..72; a press there gives the slider the focus.
    desktop().click(pointOf(kVolumeSliderId, 69, 5));
    struct Step {
        int key;
        int repeat;
        int position;
        int level;
    };
    // The steps build on each other: 145 presses of the right key lead from 0 to 145, and 355 more
    // to 500. The level runs from -3000 at 0 to 0 at 1000, three units a step; at 145 the expected
    // value is -2566, one below the even -3000 + 3 x 145 = -2565.
    const Step steps[] = {{VK_END, 1, 1000, 0},
                          {VK_HOME, 1, 0, -3000},
                          {VK_RIGHT, 145, 145, -2566},
                          {VK_RIGHT, 355, 500, -1500}};
    for (const Step& step : steps) {
        for (int i = 0; i < step.repeat; ++i)
            desktop().key(step.key);
        EXPECT_EQ(sliderPosition(kVolumeSliderId), step.position);
        EXPECT_EQ(m_probe->volume(), step.level) << step.position;
    }
    click(kMuteId);
    EXPECT_TRUE(m_probe->mute());
    desktop().moveTo({10, 10});
    desktop().pump();
    EXPECT_TRUE(shows(kMuteId, 289)) << "the speaker struck through";
    // The thumb is now at 500, halfway between its ends at 13 and 69, which is x = 41. Pressing on
    // it gives the slider the focus without moving it.
    desktop().click(pointOf(kVolumeSliderId, 41, 5));
    desktop().key(VK_END);
    EXPECT_EQ(sliderPosition(kVolumeSliderId), 1000) << "the thumb moves";
    // The level is still the one set at position 500 before muting.
    EXPECT_EQ(m_probe->volume(), -1500) << "but the volume stays while muted";
}

// Opening the next unit plays it at full volume and unmuted: the speaker, the player's own
// mute setting and the volume thumb all say so, and the next click on the speaker mutes.
TEST_F(PanelTest, OpeningAUnitUnmutesThePlayerAndPutsTheVolumeThumbAtFull) {
    // The player's mute flag belongs to its settings object, so reading it takes two ids: the one
    // that leads to that object and the one of the property in it.
    constexpr DISPID kSettings = 5;
    constexpr DISPID kPlayerMute = 104;
    createPanel();
    openUnit(600, 1000);
    desktop().click(pointOf(kVolumeSliderId, 69, 5));
    desktop().key(VK_HOME);
    // Both settings are first taken away from their defaults and checked, so that finding the
    // defaults after the next open means something.
    ASSERT_EQ(sliderPosition(kVolumeSliderId), 0);
    click(kMuteId);
    ASSERT_TRUE(m_probe->mute());
    ASSERT_NE(playerLong(kPlayerMute, kSettings), 0);

    openUnit(300, 1000);
    EXPECT_FALSE(m_probe->mute());
    EXPECT_EQ(playerLong(kPlayerMute, kSettings), 0) << "the player is unmuted too";
    EXPECT_EQ(m_probe->volume(), 0);
    EXPECT_EQ(sliderPosition(kVolumeSliderId), 1000) << "the thumb shows the full volume";
    desktop().moveTo({10, 10});
    desktop().pump();
    EXPECT_TRUE(shows(kMuteId, 288)) << "the plain speaker";

    // If the control's own flag and the player's disagreed after the open, this click would turn
    // the sound on instead of off.
    click(kMuteId);
    EXPECT_TRUE(m_probe->mute());
    EXPECT_NE(playerLong(kPlayerMute, kSettings), 0) << "one click mutes";
}

TEST_F(PanelTest, NamesLabelTheLinesAndAnEmptyFourthHidesTheUnitList) {
    createPanel();
    // The third name is empty and the fourth is set, the reverse of the second call below, so each
    // line is seen both shown and hidden.
    control->call("SetCtrlName", {"강사", "강좌", "", "단원"});
    EXPECT_EQ(textOf(kInfoLineIds[0]), "강사 : ");
    EXPECT_TRUE(IsWindowVisible(item(kInfoLineIds[0])));
    EXPECT_FALSE(IsWindowVisible(item(kInfoLineIds[2])));
    EXPECT_TRUE(IsWindowVisible(item(kFourthNameId)));
    EXPECT_TRUE(IsWindowVisible(item(kUnitListId)));
    control->call("SetLectureInfo", {"김교수", "자료구조", "연결 리스트"});
    // The second call with the same values is deliberate: the values are added to the line's text
    // and do not replace what is there.
    control->call("SetLectureInfo", {"김교수", "자료구조", "연결 리스트"});
    EXPECT_EQ(textOf(kInfoLineIds[0]), "강사 : 김교수김교수") << "each value appended twice";
    EXPECT_EQ(textOf(kInfoLineIds[1]), "강좌 : 자료구조자료구조");

    // Setting the names again rewrites the lines and brings the third one back, while the empty
    // fourth hides both its label and the list.
    control->call("SetCtrlName", {"강사", "강좌", "단원", ""});
    EXPECT_TRUE(IsWindowVisible(item(kInfoLineIds[2])));
    EXPECT_FALSE(IsWindowVisible(item(kFourthNameId)));
    EXPECT_FALSE(IsWindowVisible(item(kUnitListId)));
}

// The status line keeps the focus and takes nothing typed; a click on a name line hands the
// focus to the buffering bar at once, so neither text changes.
TEST_F(PanelTest, TypingChangesNeitherTheStatusLineNorTheNameLines) {
    createPanel();
    control->call("SetCtrlName", {"강사", "강좌", "단원", "단원 목록"});
    // The text is kept from before the click, so the check needs no knowledge of what the line
    // says.
    const std::string status = textOf(kStatusLineId);
    click(kStatusLineId);
    EXPECT_EQ(focusedItem(), kStatusLineId);
    // Ordinary keys, digits and both deleting keys are tried, since a field that refuses typed
    // characters might still let text be deleted.
    desktop().key(VK_END);
    desktop().type("12");
    desktop().key(VK_BACK);
    desktop().key(VK_DELETE);
    EXPECT_EQ(textOf(kStatusLineId), status);
    click(kInfoLineIds[0]);
    EXPECT_EQ(focusedItem(), kBufferingBarId);
    desktop().key(VK_END);
    desktop().type("7");
    EXPECT_EQ(textOf(kInfoLineIds[0]), "강사 : ");
}

TEST_F(PanelTest, UnitListPickSendsTheReportThenSelectDanwonList) {
    // The listener answers each request with an empty 200 reply and keeps the requests for the
    // checks below.
    Listener listener("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    createPanel();
    control->call("InitPlayInfo", {"127.0.0.1:" + std::to_string(listener.port()) + "/rep.asp",
                                   "kim01", "R1", "LC1", "10.0.0.7", 0});
    control->call("SetCtrlName", {"강사", "강좌", "단원", "단원 목록"});
    for (auto [code, name, select] :
         {std::tuple{"A1", "1강", 0}, {"B2", "2강", 1}, {"C3", "3강", 0}})
        control->call("SetDanWonList", {code, name, select});
    EXPECT_EQ(sendTo(kUnitListId, CB_GETCOUNT), 3);
    // The index counts from 0, so the entry added with 1 as its last value, the second, is the
    // current one.
    EXPECT_EQ(sendTo(kUnitListId, CB_GETCURSEL), 1) << "the second selected";
    EXPECT_TRUE(events("SelectDanwonList").empty()) << "without an event";
    // A unit has to be playing before another is picked, because the report is about the unit
    // being left.
    openUnit(600, 2000);

    std::size_t requestsAtEvent = 0;
    // The callback notes how many requests had arrived at the moment of the event. Counting them
    // afterwards could not tell which of the two came first.
    control->onEvent([&](const FiredEvent& event) {
        if (event.name == "SelectDanwonList")
            requestsAtEvent = listener.requests().size();
    });
    click(kUnitListId);
    // The opened list is a window of its own and not a child of the panel, so it is looked up by
    // its class name.
    HWND list = FindWindow("ComboLBox", nullptr);
    ASSERT_TRUE(list && IsWindowVisible(list)) << "the list opened";
    RECT rows{};
    GetWindowRect(list, &rows);
    const int height = int(sendTo(kUnitListId, CB_GETITEMHEIGHT));
    EXPECT_EQ(rows.bottom - rows.top, 3 * height + 2) << "all three units show";
    // The third row is hit in its middle: one pixel of border, two full rows, then half a row.
    desktop().click({rows.left + 20, rows.top + 1 + 2 * height + height / 2});
    EXPECT_EQ(events("SelectDanwonList"), (std::vector<std::string>{"C3"}));
    EXPECT_EQ(requestsAtEvent, 1u) << "the report went out before the event";
    ASSERT_EQ(listener.requests().size(), 1u);
    // The code in the report is that of the opened unit, U1, not C3, which was just picked.
    EXPECT_NE(listener.requests()[0].find("UCD=U1"), std::string::npos) << "the unit that played";

    // The list opens at the same place, so the rectangle measured before still fits, and the click
    // lands on the row that is already selected.
    click(kUnitListId);
    desktop().click({rows.left + 20, rows.top + 1 + 2 * height + height / 2});
    EXPECT_EQ(events("SelectDanwonList").size(), 1u) << "the selected unit again: nothing";
}

TEST_F(PanelTest, StatusLineAndSeekThumbFollowTheTimerOutsideFullScreenOnly) {
    createPanel();
    openUnit(600, 3000);
    EXPECT_EQ(textOf(kStatusLineId), "[재생시간 : 00:00:03/00:10:00] 재생중");
    // 3 + 57 seconds make 60, a tenth of the unit and so 1000 of the slider's 10000 steps.
    tick(57);
    EXPECT_EQ(sliderPosition(kSeekSliderId), 1000) << "60 of 600 seconds";
    control->call("SetFullMode", {1});
    ASSERT_TRUE(m_probe->fullScreen());
    // Playback goes on in full screen to 120 seconds, but the hidden panel is not updated and
    // keeps what it showed at 60.
    tick(60);
    EXPECT_EQ(textOf(kStatusLineId), "[재생시간 : 00:01:00/00:10:00] 재생중") << "frozen";
    EXPECT_EQ(sliderPosition(kSeekSliderId), 1000);
    control->call("SetFullMode", {0});
    // One more tick brings the position to 121 seconds, and the panel catches up in a single step:
    // 121 x 10000 / 600 is 2016.67, cut to 2016.
    tick();
    EXPECT_EQ(sliderPosition(kSeekSliderId), 2016);
    EXPECT_EQ(textOf(kStatusLineId), "[재생시간 : 00:02:01/00:10:00] 재생중");
}

TEST_F(PanelTest, HoverImagesFollowTheMouse) {
    createPanel();
    openUnit(600, 1000);
    desktop().moveTo({10, 10});
    desktop().pump();
    // The focus is not on the play button and the mouse is away, so this is the dark image; the
    // checks that follow differ from it by the mouse alone.
    EXPECT_TRUE(shows(kPlayId, kPauseGlyphBitmap));
    desktop().moveTo(centreOf(kPlayId));
    EXPECT_TRUE(shows(kPlayId, kPauseGlyphHover)) << "lit at once";
    EXPECT_TRUE(shows(kForwardId, kForwardBitmap));
    desktop().moveTo(centreOf(kForwardId));
    EXPECT_TRUE(shows(kForwardId, kForwardHover));
    // Entering one button must also repaint the one that was left, or two would be lit together.
    EXPECT_TRUE(shows(kPlayId, kPauseGlyphBitmap)) << "the button left falls back";
    // Onto the panel's own background (between the cluster and the frames): the group's
    // buttons are repainted and fall back.
    RECT forward = itemRect(kForwardId);
    // Three pixels to the right of the forward button there is no item, so the mouse is over the
    // panel itself and no other button takes over the hover.
    POINT background{forward.right + 3, forward.top};
    // The item's rectangle is in the panel's coordinates, while the simulated mouse is moved to
    // points of the screen.
    ClientToScreen(panel(), &background);
    desktop().moveTo(background);
    EXPECT_TRUE(shows(kForwardId, kForwardBitmap));
}

} // namespace
