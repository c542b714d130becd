/*
 * Shows a screen surface in an X11 window through SDL2 and turns SDL events into InputEvents.
 * open() builds the window and the surface, which either wraps the window surface's own memory or
 * is a separate buffer converted on each show. present() adds the caret's old and new places to
 * the changed areas; show() clips them, puts the caret over them and updates the window.
 * pollInput() drains SDL's queue through deliver(), which reports to the sink or repaints after an
 * expose. wake() posts a private event that ends wait() and that pollInput() skips.
 */
#include "platform/display/sdl_display.h"

#include "platform/base/vkeys.h"
#include "platform/display/sdl_x11.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <vector>

namespace kavo::display {

namespace {

struct KeyMapping {
    SDL_Scancode scancode;
    int virtualKey;
    bool extended;
};

// Holds the keys that virtualKeyOf() does not compute from a range. The extended flag tells twins
// apart, as Enter (false) from keypad Enter (true), both VK_RETURN. Raise the size with each added
// row, or the initialiser does not compile.
constexpr std::array<KeyMapping, 44> kKeys{{
    {SDL_SCANCODE_RETURN, VK_RETURN, false},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE, false},
    {SDL_SCANCODE_BACKSPACE, VK_BACK, false},
    {SDL_SCANCODE_TAB, VK_TAB, false},
    {SDL_SCANCODE_SPACE, VK_SPACE, false},
    {SDL_SCANCODE_MINUS, VK_OEM_MINUS, false},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS, false},
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4, false},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6, false},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5, false},
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1, false},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7, false},
    {SDL_SCANCODE_GRAVE, VK_OEM_3, false},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA, false},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD, false},
    {SDL_SCANCODE_SLASH, VK_OEM_2, false},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL, false},
    {SDL_SCANCODE_INSERT, VK_INSERT, true},
    {SDL_SCANCODE_HOME, VK_HOME, true},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR, true},
    {SDL_SCANCODE_DELETE, VK_DELETE, true},
    {SDL_SCANCODE_END, VK_END, true},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT, true},
    {SDL_SCANCODE_RIGHT, VK_RIGHT, true},
    {SDL_SCANCODE_LEFT, VK_LEFT, true},
    {SDL_SCANCODE_DOWN, VK_DOWN, true},
    {SDL_SCANCODE_UP, VK_UP, true},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK, true},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE, true},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY, false},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT, false},
    {SDL_SCANCODE_KP_PLUS, VK_ADD, false},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN, true},
    {SDL_SCANCODE_KP_0, VK_NUMPAD0, false},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, false},
    {SDL_SCANCODE_LCTRL, VK_CONTROL, false},
    {SDL_SCANCODE_RCTRL, VK_CONTROL, true},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT, false},
    {SDL_SCANCODE_RSHIFT, VK_SHIFT, false},
    {SDL_SCANCODE_LALT, VK_MENU, false},
    {SDL_SCANCODE_RALT, VK_MENU, true},
    {SDL_SCANCODE_LGUI, VK_LWIN, true},
    {SDL_SCANCODE_APPLICATION, VK_APPS, true},
    {SDL_SCANCODE_PAUSE, VK_PAUSE, false},
}};

// The virtual key of an SDL key, or 0 for keys the platform does not know.
KeyMapping virtualKeyOf(SDL_Scancode s) {
    // Scancodes name key positions, not characters, and run in step with the virtual keys here:
    // SDL_SCANCODE_C is 2 past A and gives 'A' + 2 = 'C'.
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        return {s, 'A' + (s - SDL_SCANCODE_A), false};
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return {s, '1' + (s - SDL_SCANCODE_1), false};
    // SDL numbers 0 after 9, while '0' comes before '1', so it cannot join the range above.
    if (s == SDL_SCANCODE_0)
        return {s, '0', false};
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return {s, VK_F1 + (s - SDL_SCANCODE_F1), false};
    if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_9)
        return {s, VK_NUMPAD0 + 1 + (s - SDL_SCANCODE_KP_1), false};
    for (const KeyMapping& k : kKeys)
        if (k.scancode == s)
            return k;
    return {s, 0, false};
}

SDL_SystemCursor systemCursorOf(CursorShape shape) {
    switch (shape) {
    case CursorShape::Hand:
        return SDL_SYSTEM_CURSOR_HAND;
    case CursorShape::IBeam:
        return SDL_SYSTEM_CURSOR_IBEAM;
    case CursorShape::Wait:
        return SDL_SYSTEM_CURSOR_WAIT;
    case CursorShape::Cross:
        return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case CursorShape::No:
        return SDL_SYSTEM_CURSOR_NO;
    default:
        return SDL_SYSTEM_CURSOR_ARROW;
    }
}

// Limits the rectangle to the surface but may return one turned inside out: {1030, 0, 1040, 10} at
// width 1024 becomes left 1030, right 1024. Test the result with isEmptyRect() before using its
// width.
RECT clipped(const RECT& r, int width, int height) {
    return {std::max<LONG>(r.left, 0), std::max<LONG>(r.top, 0), std::min<LONG>(r.right, width),
            std::min<LONG>(r.bottom, height)};
}

bool isEmptyRect(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

// Inverts the pixels of `r` (inside the surface), as the caret shows.
void invert(gdi::Surface& surface, const RECT& r) {
    // XOR with the colour bits undoes itself: 0x00123456 becomes 0x00EDCBA9 and, on a second call,
    // 0x00123456 again. show() relies on this to take the caret out of shared pixels.
    for (LONG y = r.top; y < r.bottom; ++y) {
        gdi::Pixel* row = surface.row(int(y));
        for (LONG x = r.left; x < r.right; ++x)
            row[x] ^= 0x00FFFFFF;
    }
}

// Converts `area` of 0x00RRGGBB pixels (rows `stride` pixels apart) into the same area of a
// surface of another format.
void convertInto(SDL_Surface& target, const SDL_Rect& area, const gdi::Pixel* pixels, int stride) {
    // The pitch is in bytes and the offset uses the target's pixel size: at 2 bytes a pixel and a
    // pitch of 2048, the point (10, 3) lies 3 * 2048 + 10 * 2 = 6164 bytes in.
    auto* out = static_cast<std::uint8_t*>(target.pixels) + std::ptrdiff_t(area.y) * target.pitch +
                std::ptrdiff_t(area.x) * target.format->BytesPerPixel;
    SDL_ConvertPixels(area.w, area.h, SDL_PIXELFORMAT_RGB888, pixels,
                      stride * int(sizeof(gdi::Pixel)), target.format->format, out, target.pitch);
}

} // namespace

// The SDL state, kept out of the header. open() fills it step by step and the destructor undoes
// what was reached, so a failed open() can simply return.
struct SdlDisplay::Sdl {
    SDL_Window* window = nullptr;
    SDL_Surface* windowSurface = nullptr; // owned by the window
    // The screen surface is the window surface's memory itself; else presents convert.
    bool direct = false;
    Uint32 wakeEvent = 0;
    std::array<SDL_Cursor*, SDL_NUM_SYSTEM_CURSORS> cursors{};
    bool videoStarted = false;
    bool goneReported = false;

    // Cursors and window go before the video driver that made them. The X error handler stays
    // until the driver has closed, because destroying a window that is already gone can raise X
    // errors that would otherwise end the process.
    ~Sdl() {
        for (SDL_Cursor* c : cursors)
            if (c)
                SDL_FreeCursor(c);
        if (window)
            SDL_DestroyWindow(window);
        if (videoStarted)
            SDL_VideoQuit();
        unwatchX11Window();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
};

SdlDisplay::SdlDisplay() : m_sdl(std::make_unique<Sdl>()) {}

// Defaulted here, where Sdl is complete. Members are destroyed in reverse order, so m_screen,
// which may point into the window's pixels, goes before m_sdl destroys the window.
SdlDisplay::~SdlDisplay() = default;

std::unique_ptr<SdlDisplay> SdlDisplay::open(int width, int height, const std::string& title,
                                             std::string& error) {
    std::unique_ptr<SdlDisplay> display(new SdlDisplay());
    Sdl& sdl = *display->m_sdl;
    // The window surface without a GL renderer behind it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0 || SDL_VideoInit("x11") != 0) {
        error = std::string("no X11 display for the window: ") + SDL_GetError();
        return nullptr;
    }
    sdl.videoStarted = true;
    sdl.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                  width, height, SDL_WINDOW_SHOWN);
    if (sdl.window)
        sdl.windowSurface = SDL_GetWindowSurface(sdl.window);
    SDL_Surface* surface = sdl.windowSurface;
    if (!surface || surface->w < width || surface->h < height) {
        error = std::string("could not open the window: ") + SDL_GetError();
        return nullptr;
    }
    // A Surface counts its stride in pixels, so sharing the memory needs a pitch that divides by
    // 4: 4096 bytes become a stride of 1024.
    sdl.direct = surface->format->format == SDL_PIXELFORMAT_RGB888 && surface->pitch % 4 == 0;
    if (sdl.direct) {
        SDL_FillRect(surface, nullptr, 0);
        display->m_screen = std::make_unique<gdi::Surface>(
            static_cast<gdi::Pixel*>(surface->pixels), width, height, surface->pitch / 4);
    } else {
        display->m_screen = std::make_unique<gdi::Surface>(width, height);
    }
    sdl.wakeEvent = SDL_RegisterEvents(1);
    watchX11Window(sdl.window);
    display->show({}, {display->m_screen->bounds()});
    return display;
}

void SdlDisplay::present(const Overlay& overlay, std::span<const RECT> changed) {
    std::vector<RECT> rects(changed.begin(), changed.end());
    // The caret's old place shows the screen again, its new place the caret.
    if (m_lastOverlay.caret)
        rects.push_back(*m_lastOverlay.caret);
    if (overlay.caret)
        rects.push_back(*overlay.caret);
    // Kept for the next present, which must restore this caret's place, and for an expose, which
    // shows it again.
    m_lastOverlay = overlay;
    show(overlay, std::move(rects));
}

void SdlDisplay::show(const Overlay& overlay, std::vector<RECT> rects) {
    Sdl& sdl = *m_sdl;
    if (x11WindowGone())
        return; // destroyed from outside: nothing to show it in
    gdi::Surface& screen = *m_screen;
    const int w = screen.width(), h = screen.height();
    std::vector<SDL_Rect> areas;
    areas.reserve(rects.size());
    for (const RECT& r : rects) {
        RECT c = clipped(r, w, h);
        if (!isEmptyRect(c))
            areas.push_back(
                {int(c.left), int(c.top), int(c.right - c.left), int(c.bottom - c.top)});
    }
    if (areas.empty())
        return;
    std::optional<RECT> caret;
    if (overlay.caret && !isEmptyRect(clipped(*overlay.caret, w, h)))
        caret = clipped(*overlay.caret, w, h);
    SDL_Surface* target = sdl.windowSurface;
    if (sdl.direct) {
        // The caret is drawn into the shared pixels for the update only, then taken out.
        if (caret)
            invert(screen, *caret);
    } else {
        // The screen pixels go first, then the caret from an inverted copy, so that the screen
        // surface itself never holds the caret. The other order would paint over it.
        for (const SDL_Rect& a : areas)
            convertInto(*target, a, screen.row(a.y) + a.x, screen.stride());
        if (caret) {
            gdi::Surface inverted(int(caret->right - caret->left), int(caret->bottom - caret->top));
            for (int y = 0; y < inverted.height(); ++y)
                std::copy_n(screen.row(int(caret->top) + y) + caret->left, inverted.width(),
                            inverted.row(y));
            invert(inverted, inverted.bounds());
            convertInto(*target,
                        {int(caret->left), int(caret->top), inverted.width(), inverted.height()},
                        inverted.row(0), inverted.stride());
        }
    }
    SDL_UpdateWindowSurfaceRects(sdl.window, areas.data(), int(areas.size()));
    if (sdl.direct && caret)
        invert(screen, *caret);
}

void SdlDisplay::deliver(const void* raw) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
    InputEvent input;
    switch (e.type) {
    case SDL_MOUSEMOTION:
        input.kind = InputKind::MouseMove;
        // Window coordinates serve as screen coordinates, because the screen surface starts at the
        // window's top left corner.
        input.point = {e.motion.x, e.motion.y};
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT &&
            e.button.button != SDL_BUTTON_MIDDLE)
            return;
        input.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputKind::ButtonDown : InputKind::ButtonUp;
        input.point = {e.button.x, e.button.y};
        input.button = e.button.button == SDL_BUTTON_LEFT    ? MouseButton::Left
                       : e.button.button == SDL_BUTTON_RIGHT ? MouseButton::Right
                                                             : MouseButton::Middle;
        break;
    case SDL_MOUSEWHEEL:
        input.kind = InputKind::Wheel;
        // Both sides count turns away from the user as positive: two notches give 2 * WHEEL_DELTA,
        // one notch back gives -WHEEL_DELTA.
        input.wheelDelta = e.wheel.y * WHEEL_DELTA;
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        KeyMapping key = virtualKeyOf(e.key.keysym.scancode);
        if (!key.virtualKey)
            return;
        input.kind = e.type == SDL_KEYDOWN ? InputKind::KeyDown : InputKind::KeyUp;
        input.virtualKey = key.virtualKey;
        input.extended = key.extended;
        break;
    }
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED)
            show(m_lastOverlay, {m_screen->bounds()});
        return;
    case SDL_QUIT:
        reportQuit();
        return;
    case SDL_SYSWMEVENT:
        noteX11Event(&e);
        return;
    default:
        return;
    }
    reportInput(input);
}

bool SdlDisplay::pollInput() {
    bool any = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // A wake-up carries no input, so it does not count; any other event does, even one that
        // deliver() drops.
        if (e.type == m_sdl->wakeEvent)
            continue;
        // A report may run a modal loop that calls pollInput() again; the inner call takes events
        // from the same queue, and this loop goes on with what is left.
        deliver(&e);
        any = true;
    }
    if (x11WindowGone() && !m_sdl->goneReported) {
        // Set before reporting, since the report may poll again and would otherwise announce the
        // loss a second time.
        m_sdl->goneReported = true; // the window was closed from outside
        reportQuit();
        any = true;
    }
    return any;
}

void SdlDisplay::wait(int timeoutMs) {
    // With a null event SDL leaves what arrived in the queue, where the next pollInput() finds it.
    if (timeoutMs < 0)
        SDL_WaitEvent(nullptr);
    else
        SDL_WaitEventTimeout(nullptr, timeoutMs);
}

void SdlDisplay::wake() {
    // SDL_PushEvent may be called from any thread. A wake() before wait() is not lost: the event
    // stays queued and ends that wait at once, unless a poll has taken it.
    SDL_Event e{};
    e.type = m_sdl->wakeEvent;
    SDL_PushEvent(&e);
}

void SdlDisplay::setCursor(CursorShape shape) {
    SDL_SystemCursor id = systemCursorOf(shape);
    // A reference to the slot, so a cursor created below is reused by later calls. If creation
    // fails, the slot stays null and the next call tries again.
    SDL_Cursor*& cursor = m_sdl->cursors[std::size_t(id)];
    if (!cursor)
        cursor = SDL_CreateSystemCursor(id);
    if (cursor)
        SDL_SetCursor(cursor);
}

void SdlDisplay::beep() {
    ringX11Bell(m_sdl->window);
}

void SdlDisplay::warpPointer(POINT point) {
    SDL_WarpMouseInWindow(m_sdl->window, point.x, point.y);
}

unsigned long SdlDisplay::nativeWindow() const {
    return x11WindowOf(m_sdl->window);
}

} // namespace kavo::display
