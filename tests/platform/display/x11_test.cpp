// The real window under Xvfb: real X input (xdotool) reaches the right windows as window
// messages, and what the windows painted is on the X screen (ImageMagick's screenshot).
#include "platform/display/headless_display.h"
#include "platform/display/sdl_display.h"
#include "platform/win/loop.h"
#include "platform/win/window_system.h"
#include "platform/win32.h"
#include "tests/support/output_dir.h"
#include "tests/support/xvfb.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using kavo::test::XvfbServer;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr char kClass[] = "KavoX11Probe";

// One input message as probeProc received it; hwnd tells which of the windows it was delivered to.
struct Seen {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
// Filled by probeProc and read through find(). It outlives each test, and any push or clear
// invalidates the pointers find() has returned.
std::vector<Seen> g_seen;

// Serves the frame and both children alike. It records four kinds of input message and paints the
// client area in the colour kept in the window's user data, so one class is enough for differently
// coloured windows.
LRESULT CALLBACK probeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_KEYDOWN:
    case WM_CHAR:
        g_seen.push_back({hwnd, message, wParam, lParam});
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint also validates the update region; without it WM_PAINT would keep coming back.
        HDC hdc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        // The frame never gets user data, so its colour is 0, which is black.
        HBRUSH brush = CreateSolidBrush(COLORREF(GetWindowLongPtr(hwnd, GWL_USERDATA)));
        FillRect(hdc, &r, brush);
        DeleteObject(brush);
        EndPaint(hwnd, &ps);
        return 0;
    }
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// Runs a command line and returns its standard output (empty on failure).
std::string run(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return output;
    char buffer[256];
    // A line longer than 255 characters arrives in several pieces, which the appending joins
    // again.
    while (std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    // The exit status is known only after the output was read, so a command that fails late loses
    // the text it had already printed.
    int status = pclose(pipe);
    return status == 0 ? output : std::string();
}

// Opens an SDL window on a private X server, installs it as the window system's display and
// creates a frame with two coloured halves. Tests then send input with xdotool and pump the loop
// until probeProc has recorded it.
class RealWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
        // Must precede the open, which connects to this display; the xdotool processes started
        // later inherit it too.
        setenv("DISPLAY", server.display().c_str(), 1);
        kavo::win::resetWindowSystem();
        std::string error;
        auto sdl = kavo::display::SdlDisplay::open(kWidth, kHeight, "kavo-x11-test", error);
        ASSERT_TRUE(sdl) << error;
        // Read before the move below, which leaves sdl empty.
        window = sdl->nativeWindow();
        display = std::shared_ptr<kavo::display::SdlDisplay>(std::move(sdl));
        previous = kavo::win::installDisplay(display);

        WNDCLASS wc{};
        // Without this style the second press of a double-click arrives as another WM_LBUTTONDOWN
        // and never as WM_LBUTTONDBLCLK.
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = probeProc;
        wc.lpszClassName = kClass;
        ASSERT_TRUE(RegisterClass(&wc));
        // A borderless popup at the origin that fills the display, so frame coordinates equal
        // display coordinates. The children divide it at x = 512.
        frame = CreateWindowEx(0, kClass, "", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr,
                               nullptr, nullptr, nullptr);
        // For a child window the menu argument carries the child's id.
        left = CreateWindowEx(0, kClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 512, kHeight, frame,
                              reinterpret_cast<HMENU>(1), nullptr, nullptr);
        right = CreateWindowEx(0, kClass, "", WS_CHILD | WS_VISIBLE, 512, 0, 512, kHeight, frame,
                               reinterpret_cast<HMENU>(2), nullptr, nullptr);
        // The colours are set before the first pump, so the painting done there already uses them.
        SetWindowLongPtr(left, GWL_USERDATA, LONG_PTR(RGB(255, 0, 0)));
        SetWindowLongPtr(right, GWL_USERDATA, LONG_PTR(RGB(0, 0, 255)));
        // Drops what an earlier test recorded.
        g_seen.clear();
        pumpFor(std::chrono::milliseconds(200));
    }
    void TearDown() override {
        kavo::win::resetWindowSystem();
        // The earlier display goes back in before this fixture gives up its own reference.
        kavo::win::installDisplay(previous);
        display.reset();
    }

    // Pumps the real loop until `done` holds or `limit` passes.
    template <typename Done>
    bool pumpUntil(Done done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            // The condition is tested right after each pump, so a message just handled ends the
            // loop without another wait. The deadline is checked only between rounds, so a call
            // can overrun the limit by a wait of up to 20 ms plus the pumping.
            kavo::win::MessageLoop().pump();
            if (done())
                return true;
            display->wait(20);
        }
        return false;
    }
    void pumpFor(std::chrono::milliseconds span) {
        // The condition never holds, so this runs for the whole span and the false result means
        // nothing.
        pumpUntil([] { return false; }, span);
    }
    std::string xdotool(const std::string& arguments) {
        std::string command = "xdotool " + arguments;
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return command;
    }
    std::string windowArgument() const { return "--window " + std::to_string(window); }
    // Returns the oldest match, or null. WPARAM(-1) stands for any wParam, so that value itself
    // cannot be searched for.
    const Seen* find(UINT message, WPARAM wParam = WPARAM(-1)) {
        for (const Seen& s : g_seen)
            if (s.message == message && (wParam == WPARAM(-1) || s.wParam == wParam))
                return &s;
        return nullptr;
    }

    // Declared first and therefore destroyed last: the X server outlives the display reference
    // below.
    XvfbServer server;
    std::shared_ptr<kavo::display::SdlDisplay> display;
    std::shared_ptr<kavo::display::Display> previous;
    unsigned long window = 0;
    HWND frame = nullptr, left = nullptr, right = nullptr;
};

} // namespace

TEST_F(RealWindow, AClickAndKeysReachTheRightWindowsAndTheScreenShowsThePainting) {
    ASSERT_NE(window, 0u);
    // The coordinates count from the window's corner, and --sync holds the click back until the
    // pointer has moved. x = 700 lies past 512, in the right half.
    xdotool("mousemove " + windowArgument() + " --sync 700 300 click 1");
    ASSERT_TRUE(pumpUntil([&] { return find(WM_LBUTTONDOWN) != nullptr; }))
        << "no WM_LBUTTONDOWN came";
    const Seen* click = find(WM_LBUTTONDOWN);
    EXPECT_EQ(click->hwnd, right);
    // Mouse messages carry client coordinates: 700 - 512 = 188 within the right child.
    EXPECT_EQ(GET_X_LPARAM(click->lParam), 700 - 512);
    EXPECT_EQ(GET_Y_LPARAM(click->lParam), 300);
    POINT cursor;
    GetCursorPos(&cursor);
    // The cursor position is relative to the whole display, so it stays 700 and not 188.
    EXPECT_EQ(cursor.x, 700);

    // The pointer still rests over the right child, so keys arriving at the left one prove that
    // they follow the focus.
    SetFocus(left);
    struct Key {
        const char* name;
        int virtualKey;
    };
    // X key names with the virtual key each must produce. The main row and the keypad have
    // different codes for plus and minus, and a letter's code is its capital.
    const Key keys[] = {
        {"Escape", VK_ESCAPE}, {"Return", VK_RETURN},        {"space", VK_SPACE},
        {"Left", VK_LEFT},     {"Right", VK_RIGHT},          {"Up", VK_UP},
        {"Down", VK_DOWN},     {"equal", VK_OEM_PLUS},       {"minus", VK_OEM_MINUS},
        {"KP_Add", VK_ADD},    {"KP_Subtract", VK_SUBTRACT}, {"m", 'M'},
        {"slash", VK_OEM_2},   {"comma", VK_OEM_COMMA},      {"period", VK_OEM_PERIOD},
    };
    for (const Key& key : keys) {
        // find() returns the oldest match, so the previous key's record would otherwise be
        // compared again.
        g_seen.clear();
        xdotool(std::string("key ") + key.name);
        EXPECT_TRUE(pumpUntil([&] { return find(WM_KEYDOWN) != nullptr; })) << key.name;
        const Seen* down = find(WM_KEYDOWN);
        // The failed expectation above does not stop the test; this avoids the null pointer and
        // goes on with the next key.
        if (!down)
            continue;
        EXPECT_EQ(down->hwnd, left) << key.name;
        EXPECT_EQ(down->wParam, WPARAM(key.virtualKey)) << key.name;
    }
    g_seen.clear();
    xdotool("key shift+equal");
    // Checked by character, since the Shift key and the equal key send WM_KEYDOWN messages of
    // their own.
    EXPECT_TRUE(pumpUntil([&] { return find(WM_CHAR, '+') != nullptr; })) << "Shift+= types +";

    g_seen.clear();
    xdotool("mousemove " + windowArgument() + " --sync 100 100 click --repeat 2 --delay 80 1");
    EXPECT_TRUE(pumpUntil([&] { return find(WM_LBUTTONDBLCLK) != nullptr; }))
        << "a real double-click within 500 ms";
    if (const Seen* dbl = find(WM_LBUTTONDBLCLK)) {
        EXPECT_EQ(dbl->hwnd, left);
    }

    // What the windows painted is on the X screen.
    pumpFor(std::chrono::milliseconds(100));
    std::filesystem::path folder = kavo::test::outputDir();
    std::string shot = (folder / "x11-screen.png").string();
    ASSERT_TRUE(server.screenshot(shot));
    // ImageMagick gives a channel as 0 to 1; adding 0.5 before int() rounds to the nearest byte,
    // so 1.0 becomes int(255.5) = 255.
    auto pixelAt = [&](int x, int y) {
        std::string at = "p{" + std::to_string(x) + "," + std::to_string(y) + "}";
        return run("/usr/bin/convert " + shot + " -format '%[fx:int(255*" + at + ".r+0.5)]," +
                   "%[fx:int(255*" + at + ".g+0.5)],%[fx:int(255*" + at + ".b+0.5)]' info:");
    };
    EXPECT_EQ(pixelAt(100, 100), "255,0,0");
    EXPECT_EQ(pixelAt(900, 600), "0,0,255");
}

// A display reports to the window system only while it is the one installed.
TEST_F(RealWindow, AReplacedDisplayReportsNothingAndTheInstalledOneEndsTheLoopWhenClosed) {
    auto headless = std::make_shared<kavo::display::HeadlessDisplay>(kWidth, kHeight);
    // The fixture's SDL window stays open and still receives X input; it just is no longer the
    // installed display.
    kavo::win::installDisplay(headless);
    xdotool("mousemove " + windowArgument() + " --sync 700 300 click 1");
    bool arrived = false;
    // Polls the replaced display by hand for up to 100 rounds of 20 ms. Seeing input arrive here
    // keeps the later check from passing merely because the click was slow.
    for (int i = 0; i < 100 && !arrived; ++i) {
        display->wait(20);
        arrived = display->pollInput();
    }
    EXPECT_TRUE(arrived) << "the click reached the replaced display";
    kavo::win::installDisplay(display);
    // Gives a wrongly queued click the chance to show up before its absence is checked.
    pumpFor(std::chrono::milliseconds(100));
    EXPECT_EQ(find(WM_LBUTTONDOWN), nullptr) << "a replaced display's input is dropped";

    // What SDL reports when the user closes the window.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1) << SDL_GetError();
    MSG msg{};
    // The filter takes only WM_QUIT out of the queue, and runs after each pump.
    EXPECT_TRUE(pumpUntil([&] { return PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE); }))
        << "closing the window posts WM_QUIT";
    EXPECT_EQ(msg.wParam, 0u);
}

TEST(WinShow, ShowsItsWindowOnTheXScreenAndEndsOnEscape) {
    XvfbServer server;
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    const char* bin = std::getenv("KAVO_BIN");
    ASSERT_TRUE(bin);
    std::string program = std::string(bin) + "/kavo-winshow";
    std::string env = "DISPLAY=" + server.display() + " ";
    // The program runs in the background while xdotool waits for its window, the screen is
    // captured and Escape is sent. wait returns the program's own exit status, so "done" is
    // printed only if every step succeeded and the program ended with 0. A DISPLAY prefix covers a
    // single command, hence the repetition.
    std::string command =
        env + program + " & pid=$!; " + env +
        "xdotool search --sync --name '^kavo-winshow$' >/dev/null && sleep 0.3 && " + env +
        "/usr/bin/import -window root \"$SHOT\" && " + env +
        "xdotool mousemove --sync 400 300 key Escape && wait $pid && echo done";
    std::filesystem::path folder = kavo::test::outputDir();
    std::string shot = (folder / "winshow-x11.png").string();
    // Passed through the environment and quoted in the command, so a path with spaces stays one
    // word.
    setenv("SHOT", shot.c_str(), 1);
    EXPECT_EQ(run(command), "done\n");
    // The window opens in the middle of the X screen, and the middle of the program's screen
    // is its panel rectangle (RGB(178,180,165)).
    std::string pixel =
        run("/usr/bin/convert " + shot +
            " -format '%[fx:int(255*p{512,384}.r+0.5)],%[fx:int(255*p{512,384}.g+0.5)],"
            "%[fx:int(255*p{512,384}.b+0.5)]' info:");
    // (512,384) is half of 1024 by 768.
    EXPECT_EQ(pixel, "178,180,165");
}
