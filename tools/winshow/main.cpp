// kavo-winshow: shows a window of the stand-in platform with a painted rectangle and a line
// of text, in a real X11 window or headless into a PNG file.
//
//   kavo-winshow                      a window on $DISPLAY; Esc or closing it ends the program
//   kavo-winshow --snapshot FILE.png  paints headless and writes the screen to FILE.png
#include "platform/base/codepage.h"
#include "platform/display/headless_display.h"
#include "platform/display/window_display.h"
#include "platform/gdi/png.h"
#include "platform/win/loop.h"
#include "platform/win/window_system.h"
#include "platform/win32.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Paints a panel, a dark mark and a centred line of text in one window, on either a headless
// screen or a real display. main fills g_state.line, installs a display and creates the window;
// messages then reach showProc, which hands painting to paint. g_state is the only link between
// the two: a click stores a new mark and invalidates the window, and the next WM_PAINT reads it
// back. The snapshot path handles messages once and writes the screen to a PNG, while the
// interactive path loops until the window is destroyed.
constexpr char kClassName[] = "KavoWinShow";
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 400;
constexpr COLORREF kPanelColor = RGB(178, 180, 165);
constexpr COLORREF kDarkTone = RGB(63, 62, 58);

struct ShowState {
    POINT mark{60, 60};
    std::string line;
};
ShowState g_state;

void fill(HDC hdc, RECT r, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(hdc, &r, brush);
    DeleteObject(brush);
}

void paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    fill(hdc, {20, 20, client.right - 20, client.bottom - 60}, kPanelColor);
    // Drawn after the panel so that it lies on top; the starting mark (60, 60) gives a rectangle
    // from (40, 45) to (80, 75), right and bottom edges excluded.
    fill(hdc, {g_state.mark.x - 20, g_state.mark.y - 15, g_state.mark.x + 20, g_state.mark.y + 15},
         kDarkTone);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, RGB(0, 0, 0));
    HFONT font =
        CreateFont(16, 0, 0, 0, 0, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, "굴림");
    HGDIOBJ old = SelectObject(hdc, font);
    RECT text{20, client.bottom - 50, client.right - 20, client.bottom - 10};
    DrawText(hdc, g_state.line.c_str(), int(g_state.line.size()), &text,
             DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The font must leave the device context before it is deleted, so the old one is selected back
    // first.
    SelectObject(hdc, old);
    DeleteObject(font);
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK showProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        paint(hwnd);
        return 0;
    case WM_LBUTTONDOWN: // the dark mark follows the clicks
        g_state.mark = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // TRUE asks for the background to be erased too: a mark clicked into the margin around the
        // panel is not covered by paint's own fills and would otherwise stay behind.
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE)
            DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        // Closing the window also ends in WM_DESTROY, because the default handling of WM_CLOSE
        // destroys it.
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

HWND createShowWindow() {
    WNDCLASS wc{};
    wc.lpfnWndProc = showProc;
    // A class brush given as a system colour is the colour's index plus one, so that index 0
    // differs from a null brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(ULONG_PTR(COLOR_BTNFACE + 1));
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kClassName;
    if (!RegisterClass(&wc))
        return nullptr;
    return CreateWindowEx(0, kClassName, "kavo-winshow",
                          WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 40, 30, 560, 320,
                          nullptr, nullptr, nullptr, nullptr);
}

int usage() {
    std::fprintf(stderr, "usage: kavo-winshow [--snapshot FILE.png]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string snapshot;
    for (int i = 1; i < argc; ++i) {
        // A trailing --snapshot with no file name fails this test and ends in the usage message,
        // status 2.
        if (std::strcmp(argv[i], "--snapshot") == 0 && i + 1 < argc)
            snapshot = argv[++i];
        else
            return usage();
    }
    // Set before any window exists, since paint reads it; DrawText gets its length in CP949 bytes,
    // not characters.
    g_state.line = kavo::utf8ToCp949("The stand-in platform paints this line: 한글도 됩니다");

    if (!snapshot.empty()) {
        kavo::win::installDisplay(
            std::make_shared<kavo::display::HeadlessDisplay>(kScreenWidth, kScreenHeight));
        if (!createShowWindow())
            return 1;
        kavo::win::MessageLoop().pump();
        std::string error = kavo::gdi::writePng(kavo::win::screenSurface(), snapshot);
        if (!error.empty()) {
            std::fprintf(stderr, "kavo-winshow: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }

    std::string error;
    std::shared_ptr<kavo::display::Display> window =
        kavo::display::openWindowDisplay(kScreenWidth, kScreenHeight, "kavo-winshow", error);
    if (!window) {
        std::fprintf(stderr, "kavo-winshow: %s (use --snapshot FILE.png without a display)\n",
                     error.c_str());
        return 1;
    }
    kavo::win::installDisplay(window);
    if (!createShowWindow())
        return 1;
    int code = kavo::win::MessageLoop().run();
    kavo::win::installDisplay(nullptr);
    return code;
}
