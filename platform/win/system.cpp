// The window system's one state, the desktop window and the display it draws to.
#include "platform/base/clock.h"
#include "platform/display/headless_display.h"
#include "platform/win/geometry.h"
#include "platform/win/state.h"
#include "platform/win/window_system.h"
#include "platform/win32.h"

namespace kavo::win {

namespace {

// The class name Windows itself gives its desktop window. Registration and lookup below must use
// the same string.
constexpr char kDesktopClass[] = "#32769";

// Works only on the `system` it is given: it runs inside the initialiser of ws(), and calling ws()
// from here would enter that initialiser again. For the same reason the window record is filled in
// by hand and put straight into the table instead of going through window creation.
void createDesktop(WindowSystem& system) {
    WNDCLASSEX wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = kDesktopClass;
    // The + 1 keeps colour index 0 apart from a null brush; COLOR_BACKGROUND is 1, so the stored
    // handle is 2.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(ULONG_PTR(COLOR_BACKGROUND + 1));
    system.classes.add(wc, true);

    auto desktop = std::make_unique<Window>();
    desktop->windowClass = system.classes.find(kDesktopClass, nullptr);
    desktop->proc = DefWindowProc;
    desktop->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
    // The size of the default display, which is made only when something needs a display
    // before one is installed (installDisplay sets the size of the one it installs): a
    // container that installs its own never builds the default screen.
    desktop->rect = {0, 0, display::HeadlessDisplay::kDefaultWidth,
                     display::HeadlessDisplay::kDefaultHeight};
    // The whole desktop starts out needing paint and erase. Its origin is (0, 0), so the rectangle
    // serves unchanged as client coordinates.
    desktop->update = desktop->rect;
    desktop->updateErase = true;
    // Set by hand, since no WM_NCCREATE is sent for this window.
    desktop->created = true;
    system.desktop = system.windows.add(std::move(desktop));
}

// What a display the window system draws to reports goes into the window system: input as if
// injected, a closed window as PostQuitMessage(0).
display::InputSink windowSystemSink() {
    // Neither callback captures anything, so a display may keep its copy for any length of time
    // without holding a pointer into the window system.
    return {[](const display::InputEvent& event) { injectInput(event); },
            [] { PostQuitMessage(0); }};
}

} // namespace

// The first call builds the state, and the language makes other threads wait until that is done.
WindowSystem& ws() {
    // Never destroyed: windows may still be destroyed from static destructors of modules.
    static WindowSystem* system = [] {
        auto* s = new WindowSystem;
        // Posting may happen on any thread, so the display pointer is copied under the lock and
        // used after it is released. The copy keeps the display alive if installDisplay swaps it
        // meanwhile, and wake() does not run with displayMutex held. It captures `s` because ws()
        // has not returned yet.
        s->queue.setWakeFunction([s] {
            std::shared_ptr<display::Display> display;
            {
                std::lock_guard lock(s->displayMutex);
                display = s->display;
            }
            if (display)
                display->wake();
        });
        createDesktop(*s);
        return s;
    }();
    return *system;
}

Window* findWindow(HWND hwnd) {
    return ws().windows.find(hwnd);
}

Window* windowOrError(HWND hwnd) {
    Window* w = findWindow(hwnd);
    if (!w)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return w;
}

std::int64_t now() {
    return currentClock().now();
}

// Holds the lock over both check and creation, so two first callers cannot each build a display.
// The lock does not cover the returned reference, which is good only while something still owns
// that display; do not keep it across installDisplay.
display::Display& displayOf(WindowSystem& system) {
    std::lock_guard lock(system.displayMutex);
    if (!system.display) {
        system.display = std::make_shared<display::HeadlessDisplay>();
        system.display->setInputSink(windowSystemSink());
    }
    return *system.display;
}

// A null `display` removes the current one; the desktop step below then calls displayOf, which
// builds the headless default at once.
std::shared_ptr<display::Display> installDisplay(std::shared_ptr<display::Display> display) {
    WindowSystem& system = ws();
    std::shared_ptr<display::Display> previous;
    {
        // Only the swap is locked, so a wake from another thread sees either the old display or
        // the new one.
        std::lock_guard lock(system.displayMutex);
        previous = std::move(system.display);
        system.display = std::move(display);
    }
    // Disconnect first, connect second: if the same display is installed again, the opposite order
    // would leave it with an empty sink.
    if (previous)
        previous->setInputSink({});
    if (system.display)
        system.display->setInputSink(windowSystemSink());
    // The new display has shown nothing yet; the desktop repaints all of it.
    system.presentedCaret.reset();
    // The recorded areas belong to the previous screen and may lie outside the new one.
    system.damage.clear();
    if (Window* desktop = findWindow(system.desktop)) {
        gdi::Surface& screen = displayOf(system).screen();
        desktop->rect = {0, 0, screen.width(), screen.height()};
        invalidateClient(*desktop, nullptr, true);
    }
    return previous;
}

display::Display& currentDisplay() {
    return displayOf(ws());
}

gdi::Surface& screenSurface() {
    return currentDisplay().screen();
}

void markScreenDirty() {
    markScreenDirty(screenSurface().bounds());
}

// Adds an area to the damage list, joining it to an entry it overlaps where there is one. An area
// wholly off the screen leaves the list as it is.
void markScreenDirty(const RECT& screenArea) {
    RECT area = intersect(screenArea, screenSurface().bounds());
    if (isEmpty(area))
        return;
    std::vector<RECT>& damage = ws().damage;
    for (RECT& r : damage)
        if (!isEmpty(intersect(r, area))) {
            // Only the first overlapping entry grows, and it is not compared with the rest, so
            // entries can overlap. With {0,0,10,10} and {20,0,30,10} stored, {5,0,25,10} turns the
            // first into {0,0,25,10} and leaves the second.
            r = unite(r, area);
            return;
        }
    if (damage.size() < WindowSystem::kMaxDamageRects) {
        damage.push_back(area);
        return;
    }
    // The list is full: a seventeenth separate area folds all sixteen entries and itself into one
    // bounding rectangle, which may cover much that was not drawn.
    RECT all = area;
    for (const RECT& r : damage)
        all = unite(all, r);
    damage.assign(1, all);
}

void setBeepObserver(std::function<void(UINT)> observer) {
    ws().beepObserver = std::move(observer);
}

// Windows go first, because their procedures still run during destruction and may post messages or
// set timers; the tables are emptied afterwards. The desktop window and the installed display
// stay.
void resetWindowSystem() {
    WindowSystem& system = ws();
    ReleaseCapture();
    // A window procedure may create new windows while others are being destroyed, so the sweep
    // repeats until the desktop has no children. The limit of four keeps a procedure that does so
    // every time from looping forever.
    for (int pass = 0; pass < 4; ++pass) {
        Window* desktop = findWindow(system.desktop);
        if (!desktop || desktop->children.empty())
            break;
        // A copy, because destroying windows changes desktop->children during the loop.
        std::vector<HWND> topLevel = desktop->children;
        for (HWND hwnd : topLevel)
            DestroyWindow(hwnd);
    }
    system.caret.destroy();
    system.presentedCaret.reset();
    system.damage.clear();
    system.timers.clear();
    system.hooks.clear();
    system.queue.clear();
    // Comes after the windows are destroyed, since each Window points to its WindowClass.
    system.classes.removeApplicationClasses();
    // Plain assignment, so no focus or activation messages are sent at this point.
    system.focus = system.active = system.capture = nullptr;
    system.keys = KeyStates{};
    system.lastClick = ClickMemory{};
    system.cursor = nullptr;
    system.cursorPos = {0, 0};
    system.messageFilter = nullptr;
    system.containerFilter = nullptr;
    system.idleHandler = nullptr;
    system.beepObserver = nullptr;
    // The desktop repaints in full, covering what the destroyed windows left on the screen.
    if (Window* desktop = findWindow(system.desktop))
        invalidateClient(*desktop, nullptr, true);
}

} // namespace kavo::win

using namespace kavo;
using namespace kavo::win;

// Screen sizes are read from the current display at each call, so they follow installDisplay.
// Asking for any index creates the default display if there is none.
int GetSystemMetrics(int index) {
    gdi::Surface& screen = currentDisplay().screen();
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
        return screen.width();
    case SM_CYSCREEN:
        return screen.height();
    case SM_CYFULLSCREEN:
        // The height left for the client area below a caption; the full-screen width has nothing
        // taken off.
        return screen.height() - kCaptionHeight;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
        // One constant serves for the thickness of both bars and the length of their arrow
        // buttons, which makes the buttons square.
        return kScrollBarWidth;
    case SM_CYCAPTION:
        return kCaptionHeight;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return kBorderWidth;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return kDialogFrameWidth;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return kSizingFrameWidth;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return kEdgeWidth;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CYMENU:
        return 19;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4;
    case SM_SWAPBUTTON:
        return 0;
    case SM_MOUSEWHEELPRESENT:
        return 1;
    default:
        // Zero for an unknown index, which a caller cannot tell from a real 0 such as that of
        // SM_SWAPBUTTON.
        return 0;
    }
}

UINT GetDoubleClickTime() {
    // In milliseconds, the Windows default.
    return 500;
}

// The observer hears of the beep before the display does and is the only one to receive `type`;
// the result is TRUE whether or not an observer is set.
BOOL MessageBeep(UINT type) {
    WindowSystem& system = ws();
    if (system.beepObserver)
        system.beepObserver(type);
    currentDisplay().beep();
    return TRUE;
}
