// The input that the player window and, in full screen, the journal-record hook pass on to
// the control window as its internal messages; and the version codes from GetVersionEx.

#include "tests/support/control_fixture.h"

#include "platform/kernel/system.h"

using namespace kavo::test;

namespace {

// Replaces the control's window procedure with a recorder, sends real clicks and keys through the
// desktop, and reads which internal messages reached the control and with what parameters. The
// procedure is a plain callback, so the recorder object and the callback share their state through
// globals. Setup calls that need the control's own handlers come before the recorder is installed.
// The version test is separate: it feeds versions through an environment variable and reads back
// the script method's code.
struct Seen {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

std::vector<Seen> g_seen;
// The procedure that was replaced. There is one slot, so only one recorder may be installed at a
// time: a second one would save recordInternal here, and the forwarding call would then call
// itself without end.
WNDPROC g_controlProc = nullptr;

LRESULT CALLBACK recordInternal(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Held back from the control, whose handlers would act on them (full screen, menus).
    if (message >= WM_USER + 1 && message <= WM_USER + 5) {
        g_seen.push_back({message, wParam, lParam});
        return 0;
    }
    return CallWindowProc(g_controlProc, hwnd, message, wParam, lParam);
}

// Records the internal messages sent to the control window while it lives.
class InternalMessages {
public:
    // Clears the list first, so a new recorder never shows messages left by an earlier one.
    explicit InternalMessages(HWND control) : m_control(control) {
        g_seen.clear();
        g_controlProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtr(control, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&recordInternal)));
    }
    // Needs the window to exist still. The tests declare the recorder after the control, so it is
    // destroyed first.
    ~InternalMessages() {
        SetWindowLongPtr(m_control, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(g_controlProc));
    }
    // A copy would put the old procedure back when it is destroyed, ending the recording while the
    // first object is still in use.
    InternalMessages(const InternalMessages&) = delete;
    InternalMessages& operator=(const InternalMessages&) = delete;

    // Keeps the order of arrival, so comparing with a one-element list checks the number of
    // messages as well as their kind.
    std::vector<UINT> messages() const {
        std::vector<UINT> list;
        for (const Seen& seen : g_seen)
            list.push_back(seen.message);
        return list;
    }

private:
    HWND m_control;
};

} // namespace

TEST_F(ControlTest, PlayerWindowPassesDoubleClicksAndRightClicksToTheControl) {
    registerPlayers(Players::Both);
    auto control = create();
    openSim(*control, "duration=600", 1000);
    ASSERT_TRUE(isTrue(control->call("SetDisplaySize", {4})));
    InternalMessages internal(control->window());

    desktop().doubleClick(POINT{100, 100});
    ASSERT_FALSE(g_seen.empty());
    EXPECT_EQ(g_seen.back().message, WM_USER + 3u);
    EXPECT_EQ(g_seen.back().wParam, 1u);
    EXPECT_EQ(g_seen.back().lParam, 0);

    g_seen.clear();
    desktop().rightClick(POINT{120, 130});
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].message, WM_USER + 1u);
    EXPECT_EQ(g_seen[0].wParam, 120u) << "screen coordinates of the click";
    EXPECT_EQ(g_seen[0].lParam, 130);
}

TEST_F(ControlTest, FullScreenHookPassesKeysDoubleClicksAndRightButtonReleases) {
    registerPlayers(Players::Both);
    auto control = create();
    // The first tick shows the video (the status timer sees the player playing); at its own
    // size, 320 x 240 in the middle of the video area, it lies above the clicks below, which
    // land on the control's own window.
    openSim(*control, "duration=600&width=320&height=240", 1000);
    ASSERT_TRUE(isTrue(control->call("SetDisplaySize", {0})));
    ASSERT_TRUE(isTrue(control->call("SetFullMode", {1})));
    ASSERT_TRUE(m_probe->hook());
    {
        InternalMessages internal(control->window());
        desktop().key(VK_ESCAPE);
        ASSERT_FALSE(g_seen.empty());
        EXPECT_EQ(g_seen[0].message, WM_USER + 5u);
        EXPECT_EQ(g_seen[0].lParam & 0xFF, VK_ESCAPE);

        g_seen.clear();
        desktop().doubleClick(POINT{300, 300});
        EXPECT_EQ(internal.messages(), std::vector<UINT>{WM_USER + 2u})
            << "one double-click from two presses";

        g_seen.clear();
        desktop().rightClick(POINT{300, 300});
        EXPECT_EQ(internal.messages(), std::vector<UINT>{WM_USER + 4u});
    }
    ASSERT_TRUE(isTrue(control->call("SetFullMode", {0})));
    InternalMessages internal(control->window());
    desktop().key(VK_ESCAPE);
    EXPECT_TRUE(g_seen.empty()) << "no hook after full screen";
}

TEST_F(ControlTest, WindowsVersionCodes) {
    registerPlayers(Players::None);
    auto control = create();
    struct Case {
        DWORD platform, major, minor;
        const char* servicePack;
        int code;
    } cases[] = {{VER_PLATFORM_WIN32_WINDOWS, 4, 0, "", 1},
                 {VER_PLATFORM_WIN32_WINDOWS, 4, 10, " A", 3},
                 {VER_PLATFORM_WIN32_WINDOWS, 4, 90, "", 4},
                 {VER_PLATFORM_WIN32_NT, 5, 1, "", 7},
                 {VER_PLATFORM_WIN32_NT, 4, 0, "", 5}};
    for (const Case& c : cases) {
        // Builds platform.major.minor/service pack: the second case becomes "1.4.10/ A". One
        // control answers every case, so the version must be read anew on each call.
        const std::string version = std::to_string(c.platform) + '.' + std::to_string(c.major) +
                                    '.' + std::to_string(c.minor) + '/' + c.servicePack;
        setenv("KAVO_WINVER", version.c_str(), 1);
        EXPECT_EQ(number(control->call("GetWinVer")), c.code) << c.major << '.' << c.minor;
    }
    // The variable belongs to the whole process; left set, it would reach the last check and later
    // tests.
    unsetenv("KAVO_WINVER");
    EXPECT_EQ(number(control->call("GetWinVer")), 6) << "the platform's own NT 10.0";
}
