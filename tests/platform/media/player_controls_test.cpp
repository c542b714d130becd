// The two player controls through their dispatch interfaces, on simulated media, and their
// windows on a headless desktop.

#include "dispatch_caller.h"
#include "tests/support/output_dir.h"

#include "platform/base/clock.h"
#include "platform/display/headless_display.h"
#include "platform/gdi/png.h"
#include "platform/media/play_state.h"
#include "platform/media/player64_control.h"
#include "platform/media/player7_control.h"
#include "platform/media/player_window.h"
#include "platform/media/sim_picture.h"
#include "platform/win/window_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

using namespace kavo::media;
using namespace kavo::test;
using kavo::ole::ComPtr;
using kavo::ole::Variant;

namespace {

// The address scripts the simulation: 1 s to connect, then 2 s to buffer, then 600 s of a 320 ×
// 240 picture. Opened at clock 0 and played within the first second, its position is the clock
// minus 3 s, which the times in the tests below rely on.
constexpr char kMedia[] =
    "sim:lecture1?duration=600&width=320&height=240&connect=1&buffer=2&bandwidth=300000";

std::string outputPath(const std::string& name) {
    return (kavo::test::outputDir() / name).string();
}

// Replaces two process-wide things for each test, the clock and the display, so that time moves
// when a test calls at() and windows are drawn on an 800 x 600 surface that can be read back.
class PlayerControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // installClock hands back the clock it replaces; it must be kept for TearDown, or later
        // code would run on this test's stopped clock.
        m_previousClock = kavo::installClock(m_clock);
        kavo::win::installDisplay(std::make_shared<kavo::display::HeadlessDisplay>(800, 600));
    }
    void TearDown() override {
        kavo::win::resetWindowSystem();
        kavo::installClock(m_previousClock);
    }
    // Sets an absolute time in seconds, not a step, so a test has to pass rising values. It is
    // converted to whole milliseconds: at(0.5) sets 500.
    void at(double seconds) { m_clock->set(static_cast<std::int64_t>(seconds * 1000)); }

    // A plain top-level window for the player to live in.
    HWND makeHost() {
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "PlayerTestHost";
        RegisterClass(&wc);
        // A borderless popup at (0, 0) has its client area at the screen's origin, so control
        // rectangles can be compared with screen pixels without an offset.
        return CreateWindowEx(0, "PlayerTestHost", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480,
                              nullptr, nullptr, nullptr, nullptr);
    }

    std::shared_ptr<kavo::VirtualClock> m_clock = std::make_shared<kavo::VirtualClock>(0);
    std::shared_ptr<kavo::Clock> m_previousClock;
};

kavo::gdi::Pixel screenAt(int x, int y) {
    return kavo::win::screenSurface().at(x, y);
}

} // namespace

TEST_F(PlayerControlTest, Player7AnswersEveryIdentifierOverSimulatedMedia) {
    auto control = ComPtr<IDispatch>::adopt((new Player7Control)->primary());
    IDispatch* p = control.get();
    EXPECT_EQ(asInt(get(p, player7::kPlayState)), state::kUndefined) << "nothing opened yet";

    ASSERT_EQ(put(p, player7::kUrl, Variant(kMedia)), S_OK);
    EXPECT_EQ(asText(get(p, player7::kUrl)), kMedia);
    EXPECT_EQ(asInt(get(p, player7::kPlayState)), state::kConnecting);

    // These parts are fetched once and read at several later times, so they must follow the
    // control's current state rather than hold a snapshot from this moment.
    auto controls = part(p, player7::kControls);
    auto settings = part(p, player7::kSettings);
    auto media = part(p, player7::kCurrentMedia);
    auto network = part(p, player7::kNetwork);
    ASSERT_TRUE(controls && settings && media && network);

    // Play arrives while the control is still connecting and has to be remembered: when the
    // connection is made at 1 s the state goes straight to buffering. At 2 s one of the two
    // buffering seconds is over, hence 50, and at 3 s playing begins.
    EXPECT_EQ(call(controls.get(), player7::kPlay), S_OK);
    at(1);
    EXPECT_EQ(asInt(get(p, player7::kPlayState)), state::kBuffering);
    at(2);
    EXPECT_EQ(asInt(get(network.get(), player7::kBuffering)), 50);
    at(3);
    EXPECT_EQ(asInt(get(p, player7::kPlayState)), state::kPlaying);
    EXPECT_EQ(asInt(get(network.get(), player7::kBuffering)), 100);
    EXPECT_EQ(asInt(get(network.get(), player7::kBandwidth)), 300000);
    EXPECT_EQ(asInt(get(media.get(), player7::kPictureWidth)), 320);
    EXPECT_EQ(asInt(get(media.get(), player7::kPictureHeight)), 240);
    EXPECT_DOUBLE_EQ(asDouble(get(media.get(), player7::kDuration)), 600);
    EXPECT_EQ(asText(get(media.get(), player7::kDurationText)), "10:00");

    // 68 s on the clock less 3 s of connecting and buffering is position 65, shown as 01:05. The
    // clock stands still after the seek, so 300 reads back exactly.
    at(68);
    EXPECT_DOUBLE_EQ(asDouble(get(controls.get(), player7::kPosition)), 65);
    EXPECT_EQ(asText(get(controls.get(), player7::kPositionText)), "01:05");
    EXPECT_EQ(put(controls.get(), player7::kPosition, Variant(300.0)), S_OK);
    EXPECT_DOUBLE_EQ(asDouble(get(controls.get(), player7::kPosition)), 300);

    // The clock is not moved between these calls, so each command must change the reported state
    // at once. Scanning is accepted from the paused state, too.
    EXPECT_EQ(call(controls.get(), player7::kPause), S_OK);
    EXPECT_EQ(asInt(get(p, player7::kPlayState)), state::kPaused);
    EXPECT_EQ(call(controls.get(), player7::kScanForward), S_OK);
    EXPECT_EQ(asInt(get(p, player7::kPlayState)), state::kScanForward);
    EXPECT_EQ(call(controls.get(), player7::kScanBack), S_OK);
    EXPECT_EQ(asInt(get(p, player7::kPlayState)), state::kScanReverse);
    EXPECT_EQ(call(controls.get(), player7::kStop), S_OK);
    EXPECT_EQ(asInt(get(p, player7::kPlayState)), state::kStopped);

    EXPECT_EQ(put(settings.get(), player7::kVolume, Variant(50)), S_OK);
    EXPECT_EQ(asInt(get(settings.get(), player7::kVolume)), 50);
    EXPECT_EQ(put(settings.get(), player7::kMute, Variant(true)), S_OK);
    EXPECT_TRUE(asBool(get(settings.get(), player7::kMute)));
    EXPECT_EQ(put(settings.get(), player7::kRate, Variant(1.4)), S_OK);
    EXPECT_DOUBLE_EQ(asDouble(get(settings.get(), player7::kRate)), 1.4);

    // The start-up settings, then the display settings.
    EXPECT_EQ(put(p, player7::kUiMode, Variant("none")), S_OK);
    EXPECT_EQ(asText(get(p, player7::kUiMode)), "none");
    EXPECT_EQ(put(p, player7::kEnableContextMenu, Variant(false)), S_OK);
    EXPECT_EQ(asInt(get(p, player7::kEnableContextMenu)), 0);
    EXPECT_EQ(asInt(get(p, player7::kStretchToFit)), 0);
    EXPECT_EQ(put(p, player7::kStretchToFit, Variant(true)), S_OK);
    EXPECT_TRUE(asBool(get(p, player7::kStretchToFit)));
    EXPECT_EQ(asInt(get(p, player7::kFullScreen)), 0);
}

TEST_F(PlayerControlTest, UnlistedPutsAreRememberedListedReadOnlyOnesRefused) {
    auto control = ComPtr<IDispatch>::adopt((new Player7Control)->primary());
    IDispatch* p = control.get();
    // 101 is an identifier the control does not list: reading it fails until something has been
    // put. The second put replaces the type along with the value, from a boolean to a text.
    EXPECT_EQ(invoke(p, 101, DISPATCH_PROPERTYGET), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(put(p, 101, Variant(false)), S_OK);
    EXPECT_EQ(asInt(get(p, 101)), 0);
    EXPECT_EQ(put(p, 101, Variant("again")), S_OK);
    EXPECT_EQ(asText(get(p, 101)), "again");
    auto settings = part(p, player7::kSettings);
    EXPECT_EQ(put(settings.get(), 113, Variant(3)), S_OK);
    EXPECT_EQ(asInt(get(part(p, player7::kSettings).get(), 113)), 3)
        << "a later settings object gives the value back";
    EXPECT_EQ(invoke(part(p, player7::kNetwork).get(), 113, DISPATCH_PROPERTYGET),
              DISP_E_MEMBERNOTFOUND)
        << "each kind of sub-object keeps its own";
    EXPECT_EQ(asInt(get(settings.get(), 113)), 3);

    EXPECT_NE(put(p, player7::kPlayState, Variant(3)), S_OK);
    // Being remembered is for property puts: calling an unlisted identifier as a method still
    // fails.
    EXPECT_EQ(invoke(p, 4242, DISPATCH_METHOD), DISP_E_MEMBERNOTFOUND);

    auto classic = ComPtr<IDispatch>::adopt((new Player64Control)->primary());
    EXPECT_EQ(put(classic.get(), 1016, Variant(true)), S_OK);
    EXPECT_TRUE(asBool(get(classic.get(), 1016)));
    EXPECT_NE(put(classic.get(), player64::kDuration, Variant(3.0)), S_OK);
}

TEST_F(PlayerControlTest, Player64AnswersEveryIdentifierInItsOwnNumbering) {
    auto control = ComPtr<IDispatch>::adopt((new Player64Control)->primary());
    IDispatch* p = control.get();

    // The start-up settings, in the order the lecture control writes them, are kept.
    EXPECT_EQ(put(p, player64::kSetting37, Variant(0x707476)), S_OK);
    EXPECT_EQ(asInt(get(p, player64::kSetting37)), 0x707476);
    struct Flag {
        DISPID id;
        bool value;
    };
    const Flag flags[] = {{23, false},   {1017, false}, {1021, false}, {1045, false},
                          {1025, false}, {1013, true},  {1014, true},  {1108, false}};
    for (const Flag& f : flags)
        EXPECT_EQ(put(p, f.id, Variant(f.value)), S_OK) << f.id;
    // A second loop, run after all the puts, so that a setting overwritten by a later one would
    // show up.
    for (const Flag& f : flags)
        EXPECT_EQ(asBool(get(p, f.id)), f.value) << f.id;

    // Here Play comes after the connection is made, unlike in the test of the newer player. At 1 s
    // the player is therefore ready and waits; Play then starts the 2 s of buffering, which is
    // half done at 2 s and over at 3 s.
    ASSERT_EQ(put(p, player64::kAddress, Variant(kMedia)), S_OK);
    EXPECT_EQ(asText(get(p, player64::kAddress)), kMedia);
    EXPECT_EQ(asInt(get(p, player64::kPlayState)), state64::kWaiting) << "connecting";
    at(1);
    EXPECT_EQ(asInt(get(p, player64::kPlayState)), state64::kReady);
    EXPECT_EQ(call(p, player64::kPlay), S_OK);
    at(2);
    EXPECT_EQ(asInt(get(p, player64::kPlayState)), state64::kWaiting) << "buffering";
    EXPECT_EQ(asInt(get(p, player64::kBuffering)), 50);
    at(3);
    EXPECT_EQ(asInt(get(p, player64::kPlayState)), state64::kPlaying);
    EXPECT_EQ(asInt(get(p, player64::kPictureWidth)), 320);
    EXPECT_EQ(asInt(get(p, player64::kPictureHeight)), 240);
    EXPECT_DOUBLE_EQ(asDouble(get(p, player64::kDuration)), 600);
    EXPECT_EQ(asInt(get(p, player64::kBandwidth)), 300000);
    at(13);
    EXPECT_DOUBLE_EQ(asDouble(get(p, player64::kPosition)), 10);
    // A position before the start is accepted and clamped to 0, not refused.
    EXPECT_EQ(put(p, player64::kPosition, Variant(-7.0)), S_OK);
    EXPECT_DOUBLE_EQ(asDouble(get(p, player64::kPosition)), 0);
    EXPECT_EQ(put(p, player64::kPosition, Variant(100.0)), S_OK);

    EXPECT_EQ(call(p, player64::kPause), S_OK);
    EXPECT_EQ(asInt(get(p, player64::kPlayState)), state64::kPaused);
    EXPECT_EQ(call(p, player64::kScanForward), S_OK);
    EXPECT_EQ(asInt(get(p, player64::kPlayState)), state64::kScanForward);
    EXPECT_EQ(call(p, player64::kScanBack), S_OK);
    EXPECT_EQ(asInt(get(p, player64::kPlayState)), state64::kScanReverse);
    EXPECT_EQ(call(p, player64::kStop), S_OK);
    EXPECT_EQ(asInt(get(p, player64::kPlayState)), state64::kStopped);

    EXPECT_EQ(put(p, player64::kVolume, Variant(50)), S_OK);
    EXPECT_EQ(asInt(get(p, player64::kVolume)), 50);
    EXPECT_EQ(put(p, player64::kMute, Variant(true)), S_OK);
    EXPECT_TRUE(asBool(get(p, player64::kMute)));
    EXPECT_EQ(put(p, player64::kRate, Variant(0.8)), S_OK);
    EXPECT_DOUBLE_EQ(asDouble(get(p, player64::kRate)), 0.8);
    // 3 is the full-screen value, which the tests with a control window cover. 7 must read back
    // unchanged as well.
    for (int size : {0, 1, 2, 4, 7}) {
        EXPECT_EQ(put(p, player64::kDisplaySize, Variant(size)), S_OK);
        EXPECT_EQ(asInt(get(p, player64::kDisplaySize)), size);
    }

    auto failing = ComPtr<IDispatch>::adopt((new Player64Control)->primary());
    put(failing.get(), player64::kAddress, Variant("sim:x?fail=open"));
    EXPECT_EQ(asInt(get(failing.get(), player64::kPlayState)), state64::kError);
}

TEST_F(PlayerControlTest, WindowShowsThePictureInTheLayoutAskedFor) {
    HWND host = makeHost();
    ASSERT_NE(host, nullptr);
    // raw reaches the C++ side, such as CreateControlWindow, while control holds the COM reference
    // that keeps the object alive. raw must not be deleted: releasing the references ends its
    // life.
    auto* raw = new Player7Control;
    auto control = ComPtr<IDispatch>::adopt(raw->primary());
    HWND window = nullptr;
    ASSERT_EQ(raw->CreateControlWindow(host, RECT{0, 0, 640, 317}, 7, WS_VISIBLE, &window), S_OK);
    EXPECT_EQ(window, raw->window());
    EXPECT_EQ(GetParent(window), host);
    EXPECT_EQ(GetDlgCtrlID(window), 7);

    put(control.get(), player7::kUrl, Variant("sim:lecture1?duration=600&width=320&height=240"));
    call(part(control.get(), player7::kControls).get(), player7::kPlay);
    at(83);
    // No message loop runs here, so painting is forced: UpdateWindow sends WM_PAINT directly, but
    // does so just for a window with an invalid area, which InvalidateRect provides.
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    kavo::gdi::Pixel colour = colourForName("lecture1");
    // Its own size, centred in the 640 × 317 area: (160, 38) to (480, 278), black around it.
    EXPECT_EQ(screenAt(161, 40), colour);
    EXPECT_EQ(screenAt(478, 276), colour);
    EXPECT_EQ(screenAt(100, 150), 0u);
    EXPECT_EQ(screenAt(320, 20), 0u);
    EXPECT_EQ(kavo::gdi::writePng(kavo::win::screenSurface(), outputPath("player7_own_size.png")),
              "");

    // There is no InvalidateRect this time: the control has to invalidate its window itself when
    // the setting changes, or UpdateWindow would paint nothing and the old layout would stay.
    put(control.get(), player7::kStretchToFit, Variant(true));
    UpdateWindow(window);
    // Stretched with its proportions kept: 423 x 317 from x = 108, black bars beside it.
    EXPECT_EQ(screenAt(110, 2), colour);
    EXPECT_EQ(screenAt(529, 314), colour);
    EXPECT_EQ(screenAt(2, 2), 0u);
    EXPECT_EQ(screenAt(637, 314), 0u);
    EXPECT_EQ(kavo::gdi::writePng(kavo::win::screenSurface(), outputPath("player7_stretched.png")),
              "");

    // 320 × 240 and 800 × 600 are both 4:3, so the full-screen picture has no bars. The pixel
    // probed below, (790, 590), lies outside the 640 × 480 host, so the picture must be in a
    // window that is not clipped to it.
    put(control.get(), player7::kFullScreen, Variant(true));
    EXPECT_TRUE(asBool(get(control.get(), player7::kFullScreen)));
    UpdateWindow(GetFocus()); // the full-screen window has the focus
    EXPECT_EQ(screenAt(790, 590), colour) << "the picture covers the screen";
    EXPECT_EQ(
        kavo::gdi::writePng(kavo::win::screenSurface(), outputPath("player7_full_screen.png")), "");
    put(control.get(), player7::kFullScreen, Variant(false));
    EXPECT_EQ(asInt(get(control.get(), player7::kFullScreen)), 0);
    DestroyWindow(host);
}

// The bounding box of the pixels of `colour` inside `area` of the screen.
RECT boundsOf(kavo::gdi::Pixel colour, RECT area) {
    // Starts inside out, so the first matching pixel sets all four edges. Without a match it stays
    // that way, {800, 600, 0, 0} for the whole screen, and fails the comparison with a real
    // rectangle.
    RECT box{area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (screenAt(x, y) == colour) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                // One past the pixel, since a RECT's right and bottom are exclusive: a last column
                // of 399 gives 400.
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    return box;
}

// A 16:9 picture in a 4:3 area and on the 800 x 600 screen, as each player documents its
// sizes: the newer one's stretchToFit and full screen keep the proportions (black bars above
// and below); the older one centres its own, half and double size (shrunk with the
// proportions kept where they do not fit) and stretches "fit to size" over the control.
TEST_F(PlayerControlTest, EachPlayerShapesAWidePictureAsItDocuments) {
    struct Case {
        const char* name;
        bool newer;
        DISPID property;
        LONG value;
        RECT expected; // on the screen
    };
    // For the 320 × 180 clip in the 400 × 300 control, own size leaves margins of 80 / 2 = 40 and
    // 120 / 2 = 60; half is 160 × 90 at (120, 105); double, 640 × 360, shrinks to 400 × 225, with
    // 37.5 above it rounded down to 37. On the full screen the newer player shows 800 × 450 from
    // row 75, while the older one fills all 600 rows.
    const Case cases[] = {
        {"7 own size", true, player7::kStretchToFit, 0, {40, 60, 360, 240}},
        {"7 stretchToFit", true, player7::kStretchToFit, 1, {0, 37, 400, 262}},
        {"7 full screen", true, player7::kFullScreen, 1, {0, 75, 800, 525}},
        {"6.4 own size", false, player64::kDisplaySize, 0, {40, 60, 360, 240}},
        {"6.4 half size", false, player64::kDisplaySize, 1, {120, 105, 280, 195}},
        {"6.4 double size", false, player64::kDisplaySize, 2, {0, 37, 400, 262}},
        {"6.4 fit to size", false, player64::kDisplaySize, 4, {0, 0, 400, 300}},
        {"6.4 full screen", false, player64::kDisplaySize, 3, {0, 0, 800, 600}},
    };
    const char* clip = "sim:wide?duration=600&width=320&height=180";
    const kavo::gdi::Pixel colour = colourForName("wide");
    // The clock is shared by all the cases and set absolutely, so the time runs on: each clip is
    // opened at the last value and shown 10 s later.
    double seconds = 0;
    for (const Case& c : cases) {
        // A fresh, black screen for each case.
        kavo::win::resetWindowSystem();
        // boundsOf searches the whole screen, so pixels left by the previous case in the same
        // colour would widen the box.
        kavo::win::installDisplay(std::make_shared<kavo::display::HeadlessDisplay>(800, 600));
        HWND host = makeHost();
        HostedPlayer* hosted = nullptr;
        ComPtr<IDispatch> control;
        if (c.newer) {
            auto* raw = new Player7Control;
            hosted = raw;
            control = ComPtr<IDispatch>::adopt(raw->primary());
        } else {
            auto* raw = new Player64Control;
            hosted = raw;
            control = ComPtr<IDispatch>::adopt(raw->primary());
        }
        HWND window = nullptr;
        ASSERT_EQ(hosted->CreateControlWindow(host, RECT{0, 0, 400, 300}, 7, WS_VISIBLE, &window),
                  S_OK);
        if (c.newer) {
            put(control.get(), player7::kUrl, Variant(clip));
            call(part(control.get(), player7::kControls).get(), player7::kPlay);
        } else {
            put(control.get(), player64::kAddress, Variant(clip));
            call(control.get(), player64::kPlay);
        }
        at(seconds += 10);
        put(control.get(), c.property, Variant(c.value));
        InvalidateRect(window, nullptr, FALSE);
        UpdateWindow(window);
        // In full screen the picture is in a separate window, which holds the focus. In the other
        // cases the call does no harm, as updating a window with nothing invalid does nothing.
        if (HWND focus = GetFocus())
            UpdateWindow(focus); // the full-screen window
        RECT box = boundsOf(colour, {0, 0, 800, 600});
        EXPECT_EQ(box.left, c.expected.left) << c.name;
        EXPECT_EQ(box.top, c.expected.top) << c.name;
        EXPECT_EQ(box.right, c.expected.right) << c.name;
        EXPECT_EQ(box.bottom, c.expected.bottom) << c.name;
        std::string file = std::string("picture_shape_") + c.name + ".png";
        std::replace(file.begin(), file.end(), ' ', '_');
        EXPECT_EQ(kavo::gdi::writePng(kavo::win::screenSurface(), outputPath(file)), "");
        // Full screen is left before the control is released. The player kind is checked along
        // with the identifier because the two controls number their properties independently, so
        // equal numbers may mean different things.
        if (c.property == player7::kFullScreen && c.newer)
            put(control.get(), player7::kFullScreen, Variant(false));
        if (c.property == player64::kDisplaySize && !c.newer)
            put(control.get(), player64::kDisplaySize, Variant(0));
        control.reset();
        DestroyWindow(host);
    }
}

// Simulated media never wakes the window, so a timer polls it, but only while it moves on:
// paused, stopped, ended or without media the window gets no timer messages at all.
TEST_F(PlayerControlTest, TheRefreshTimerRunsOnlyWhileTheMediaMovesOn) {
    HWND host = makeHost();
    auto* raw = new Player7Control;
    auto control = ComPtr<IDispatch>::adopt(raw->primary());
    HWND window = nullptr;
    ASSERT_EQ(raw->CreateControlWindow(host, RECT{0, 0, 320, 240}, 7, WS_VISIBLE, &window), S_OK);
    auto controls = part(control.get(), player7::kControls);
    double t = 0;
    // Half a second later: whether a refresh tick fell due (it is handled as the loop would).
    auto ticks = [&] {
        at(t += 0.5);
        MSG msg;
        bool any = false;
        // Takes the timer messages of this window alone and leaves others, such as paints, queued.
        // Each must be dispatched, as handling the tick is what lets the control notice a change
        // and stop its timer.
        while (PeekMessage(&msg, window, WM_TIMER, WM_TIMER, PM_REMOVE)) {
            any = any || msg.wParam == kRefreshTimer;
            DispatchMessage(&msg);
        }
        return any;
    };
    EXPECT_FALSE(ticks()) << "no media";
    put(control.get(), player7::kUrl,
        Variant("sim:lecture1?duration=20&width=320&height=240&connect=1&buffer=1"));
    // Opened at 0.5 s with connect=1, the media is connected at 1.5 s. The ticks at 1 s and 1.5 s
    // therefore still come, the second one ends the polling, and none falls due at 2 s.
    EXPECT_TRUE(ticks()) << "connecting";
    EXPECT_TRUE(ticks()) << "this tick sees the connection made";
    EXPECT_FALSE(ticks()) << "ready, not playing";
    call(controls.get(), player7::kPlay);
    EXPECT_TRUE(ticks()) << "buffering";
    EXPECT_TRUE(ticks());
    EXPECT_TRUE(ticks()) << "playing";
    call(controls.get(), player7::kPause);
    EXPECT_FALSE(ticks()) << "paused";
    EXPECT_FALSE(ticks());
    call(controls.get(), player7::kScanForward);
    EXPECT_TRUE(ticks()) << "scanning";
    call(controls.get(), player7::kStop);
    EXPECT_FALSE(ticks()) << "stopped";
    // This is position 19 of 20 at 5.5 s on the clock: the tick at 6 s is at 19.5, the one at 6.5
    // s finds the end, and at 7 s the timer is gone. The times hold as long as playing again after
    // a stop needs no second buffering.
    put(controls.get(), player7::kPosition, Variant(19.0));
    call(controls.get(), player7::kPlay);
    EXPECT_TRUE(ticks()) << "playing the last second";
    EXPECT_TRUE(ticks()) << "this tick sees the end";
    EXPECT_FALSE(ticks()) << "ended";
    DestroyWindow(host);
}

TEST_F(PlayerControlTest, Player64LeavesFullScreenOnEscapeAndReportsTheEarlierSize) {
    HWND host = makeHost();
    auto* raw = new Player64Control;
    auto control = ComPtr<IDispatch>::adopt(raw->primary());
    HWND window = nullptr;
    ASSERT_EQ(raw->CreateControlWindow(host, RECT{0, 0, 640, 317}, 1, WS_VISIBLE, &window), S_OK);
    put(control.get(), player64::kAddress, Variant("sim:lecture2?duration=60"));
    call(control.get(), player64::kPlay);
    // Two sizes in a row: the control has to remember the first while full screen is on, so that
    // leaving it returns to kFitToSize and not to a default.
    put(control.get(), player64::kDisplaySize, Variant(player64::kFitToSize));
    put(control.get(), player64::kDisplaySize, Variant(player64::kFullScreen));
    EXPECT_EQ(asInt(get(control.get(), player64::kDisplaySize)), player64::kFullScreen);
    HWND full = GetFocus();
    ASSERT_NE(full, nullptr);
    ASSERT_NE(full, window);
    // SendMessage runs the window procedure before it returns, so the window must already be
    // destroyed at the next line, without any message being pumped.
    SendMessage(full, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(IsWindow(full));
    EXPECT_EQ(asInt(get(control.get(), player64::kDisplaySize)), player64::kFitToSize);
    DestroyWindow(host);
}
