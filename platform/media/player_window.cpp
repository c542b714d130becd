#include "platform/media/player_window.h"

#include "platform/gdi/gdi.h"

namespace kavo::media {

namespace {

// Null until WM_NCCREATE has stored the object and again after WM_NCDESTROY; windowProc gives such
// messages to DefWindowProc.
PlayerWindow* windowObject(HWND hwnd) {
    return reinterpret_cast<PlayerWindow*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
}

int widthOf(const RECT& r) {
    return r.right - r.left;
}
int heightOf(const RECT& r) {
    return r.bottom - r.top;
}

// The header of a top-down 32-bit DIB whose rows are `stridePixels` wide.
BITMAPINFO topDownInfo(int stridePixels, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = stridePixels;
    // A negative height tells GDI that the first row in memory is the top one; a positive one
    // would show the picture upside down.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// Copies a top-down 0x00RRGGBB surface to (x, y) of a device context.
void showSurface(HDC hdc, int x, int y, const gdi::Surface& surface) {
    // The header carries the stride, as rows may be longer than the visible picture; the copy
    // below takes just width() pixels of each.
    BITMAPINFO info = topDownInfo(surface.stride(), surface.height());
    SetDIBitsToDevice(hdc, x, y, DWORD(surface.width()), DWORD(surface.height()), 0, 0, 0,
                      UINT(surface.height()), surface.row(0), &info, DIB_RGB_COLORS);
}

// Draws a frame of 32-bit pixels over `picture`: copied as it is when it has the picture's
// size (the one copy from the decoder's buffer to the screen), else stretched.
void showPixels(HDC hdc, const RECT& picture, const std::uint8_t* pixels, int width, int height,
                int stride) {
    BITMAPINFO info = topDownInfo(stride / 4, height);
    int w = widthOf(picture), h = heightOf(picture);
    if (width == w && height == h) {
        SetDIBitsToDevice(hdc, picture.left, picture.top, DWORD(w), DWORD(h), 0, 0, 0, UINT(h),
                          pixels, &info, DIB_RGB_COLORS);
        return;
    }
    int mode = SetStretchBltMode(hdc, COLORONCOLOR);
    StretchDIBits(hdc, picture.left, picture.top, w, h, 0, 0, width, height, pixels, &info,
                  DIB_RGB_COLORS, SRCCOPY);
    SetStretchBltMode(hdc, mode);
}

// Draws an engine's frame over `picture`. A YUV frame is stretched and converted straight
// into the screen (its one pass); where the DC cannot take that, it is converted first and
// drawn as pixels.
void showFrame(HDC hdc, const RECT& picture, const FrameView& frame) {
    if (!frame.yuv) {
        showPixels(hdc, picture, frame.pixels, frame.width, frame.height, frame.stride);
        return;
    }
    if (gdi::drawYuvImage(hdc, picture, *frame.yuv))
        return;
    gdi::Surface converted(frame.width, frame.height);
    gdi::convertYuvImage(*frame.yuv, converted);
    showPixels(hdc, picture, reinterpret_cast<const std::uint8_t*>(converted.row(0)),
               converted.width(), converted.height(), converted.stride() * 4);
}

// Fills the client area around `picture` (which lies inside it) with black.
void fillAround(HDC hdc, const RECT& client, const RECT& picture) {
    auto black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    // For a 400x300 client and a 320x240 picture at (40, 30), these are two 400x30 bands above and
    // below and two 40x240 bands at the sides. With an empty picture at (0, 0) the second band is
    // the whole client area and the others are empty.
    const RECT bands[] = {
        {client.left, client.top, client.right, picture.top},
        {client.left, picture.bottom, client.right, client.bottom},
        {client.left, picture.top, picture.left, picture.bottom},
        {picture.right, picture.top, client.right, picture.bottom},
    };
    for (const RECT& band : bands)
        if (band.right > band.left && band.bottom > band.top)
            FillRect(hdc, &band, black);
}

} // namespace

PlayerWindow::~PlayerWindow() {
    destroy();
}

// The old player's observer is removed first, since it captures this window. With null, the
// closing refresh() still stops the timer.
void PlayerWindow::attach(Player* player) {
    if (m_player)
        m_player->setChangeObserver({});
    m_player = player;
    if (m_player)
        m_player->setChangeObserver([this] { refresh(); });
    updateOutputSize();
    refresh();
}

Engine::Wake PlayerWindow::waker() {
    // The window handle is read at each wake, not when the callback is made, so the callback can
    // be handed out before the window exists; a wake without a window is dropped. Posting moves
    // the work to the window's thread without making the engine wait.
    return [this] {
        if (HWND hwnd = m_hwnd.load())
            PostMessage(hwnd, kWakeMessage, 0, 0);
    };
}

bool PlayerWindow::registerClass() {
    WNDCLASS existing{};
    if (GetClassInfo(nullptr, kPlayerWindowClass, &existing))
        return true;
    WNDCLASS wc{};
    // Without this style Windows sends no WM_LBUTTONDBLCLK, which is one way out of full screen.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &PlayerWindow::windowProc;
    wc.lpszClassName = kPlayerWindowClass;
    return RegisterClass(&wc) != 0;
}

bool PlayerWindow::create(HWND parent, const RECT& rect, UINT id, DWORD style) {
    if (hwnd() || !registerClass())
        return false;
    // Passing `this` lets windowProc store the object and set m_hwnd during WM_NCCREATE, before
    // this call returns.
    HWND hwnd = CreateWindowEx(0, kPlayerWindowClass, "", WS_CHILD | style, rect.left, rect.top,
                               widthOf(rect), heightOf(rect), parent,
                               reinterpret_cast<HMENU>(UINT_PTR(id)), nullptr, this);
    if (!hwnd)
        return false;
    updateOutputSize();
    refresh();
    return true;
}

void PlayerWindow::destroy() {
    // The full-screen window is a popup, not a child, so destroying the child would leave it on
    // the screen.
    setFullScreen(false);
    if (HWND hwnd = m_hwnd.load())
        DestroyWindow(hwnd);
    m_hwnd = nullptr;
}

LRESULT CALLBACK PlayerWindow::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCT*>(lParam);
        auto* self = static_cast<PlayerWindow*>(create->lpCreateParams);
        SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        // The full-screen window is created while the child exists, so it finds m_hwnd taken and
        // does not replace it.
        if (!self->m_hwnd.load())
            self->m_hwnd = hwnd;
    }
    PlayerWindow* self = windowObject(hwnd);
    return self ? self->handle(hwnd, message, wParam, lParam)
                : DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT PlayerWindow::handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case kWakeMessage:
        if (m_player)
            m_player->processEvents();
        refresh();
        return 0;
    case WM_TIMER:
        if (wParam != kRefreshTimer)
            break;
        refresh();
        return 0;
    case WM_SIZE:
        updateOutputSize();
        break;
    case WM_ERASEBKGND:
        return 1; // paint() covers every pixel
    case WM_PAINT:
        paint(hwnd);
        return 0;
    case WM_KEYDOWN:
        // The full-screen window leaves full screen on Esc, as players do.
        if (hwnd == m_fullScreen && wParam == VK_ESCAPE) {
            // This destroys the very window whose message is being handled, so the handler returns
            // without using hwnd again.
            setFullScreen(false);
            return 0;
        }
        break;
    case WM_CONTEXTMENU:
        // The player answers its right-button menu itself (it has none to show), and never
        // passes the request on to its container.
        return 0;
    case WM_LBUTTONDBLCLK:
        if (hwnd == m_fullScreen) {
            setFullScreen(false);
            return 0;
        }
        break;
    case WM_NCDESTROY:
        SetWindowLongPtr(hwnd, GWLP_USERDATA, 0);
        if (hwnd == m_hwnd.load()) {
            m_hwnd = nullptr;
            m_timerRunning = false; // the timer dies with its window
        }
        if (hwnd == m_fullScreen)
            m_fullScreen = nullptr;
        break;
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

HWND PlayerWindow::shownWindow() const {
    return m_fullScreen ? m_fullScreen : m_hwnd.load();
}

void PlayerWindow::refresh() {
    // Comes before the early returns so that the timer also follows a detached player or an
    // unchanged picture.
    updateTimer();
    if (!m_player)
        return;
    std::uint64_t serial = m_player->frameSerial();
    if (serial == m_shownSerial)
        return;
    m_shownSerial = serial;
    if (HWND hwnd = shownWindow())
        InvalidateRect(hwnd, nullptr, FALSE);
}

void PlayerWindow::updateTimer() {
    // The timer belongs to the child even during full screen, so switching windows does not
    // disturb it.
    HWND hwnd = m_hwnd.load();
    bool wanted = hwnd && m_player && m_player->needsPolling();
    if (wanted == m_timerRunning)
        return;
    m_timerRunning = wanted;
    if (wanted)
        SetTimer(hwnd, kRefreshTimer, kRefreshMs, nullptr);
    else if (hwnd)
        KillTimer(hwnd, kRefreshTimer);
}

void PlayerWindow::updateOutputSize() {
    HWND hwnd = shownWindow();
    RECT client{};
    if (!m_player || !hwnd || !GetClientRect(hwnd, &client))
        return;
    PictureSize size = m_fullScreen ? m_fullScreenSize : m_pictureSize;
    RECT picture = pictureRect(size, client.right, client.bottom, m_player->pictureWidth(),
                               m_player->pictureHeight());
    m_player->setOutputSize(widthOf(picture), heightOf(picture));
}

void PlayerWindow::paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT client{};
    GetClientRect(hwnd, &client);
    RECT picture{0, 0, 0, 0};
    if (m_player && hwnd == shownWindow()) {
        PictureSize size = hwnd == m_fullScreen ? m_fullScreenSize : m_pictureSize;
        picture = pictureRect(size, client.right, client.bottom, m_player->pictureWidth(),
                              m_player->pictureHeight());
    }
    // The picture covers its own area: only the rest is filled.
    fillAround(hdc, client, picture);
    int w = widthOf(picture), h = heightOf(picture);
    if (w > 0 && h > 0) {
        m_player->setOutputSize(w, h);
        bool lent = m_player->lendFrame([&](const FrameView& frame) {
            showFrame(hdc, picture, frame);
            m_player->onPictureShown(frame);
        });
        if (!lent) {
            if (!m_frame || m_frame->width() != w || m_frame->height() != h)
                m_frame = std::make_unique<gdi::Surface>(w, h);
            m_player->paintFrame(*m_frame);
            showSurface(hdc, picture.left, picture.top, *m_frame);
        }
    }
    EndPaint(hwnd, &ps);
}

void PlayerWindow::setPictureSize(PictureSize size) {
    m_pictureSize = size;
    updateOutputSize();
    // Invalidates the child, not the shown window, because full screen fills its window whatever
    // the layout.
    if (HWND hwnd = m_hwnd.load())
        InvalidateRect(hwnd, nullptr, FALSE);
}

void PlayerWindow::setFullScreen(bool on) {
    if (on == fullScreen() || (on && !hwnd()))
        return;
    if (on) {
        if (!registerClass())
            return;
        m_fullScreen =
            CreateWindowEx(WS_EX_TOPMOST, kPlayerWindowClass, "", WS_POPUP | WS_VISIBLE, 0, 0,
                           GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr,
                           nullptr, nullptr, this);
        // Esc arrives as WM_KEYDOWN only at the window that has the focus.
        if (m_fullScreen)
            SetFocus(m_fullScreen);
    } else {
        HWND window = m_fullScreen;
        // Cleared before the window is destroyed, so messages sent during destruction already find
        // full screen off.
        m_fullScreen = nullptr;
        DestroyWindow(window);
    }
    // Messages sent while the popup was being created came before m_fullScreen was set, so the
    // output size is worked out again for the window now shown.
    updateOutputSize();
    if (HWND hwnd = shownWindow())
        InvalidateRect(hwnd, nullptr, FALSE);
}

} // namespace kavo::media
