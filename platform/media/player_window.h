#pragma once
// The window of a player control: a child window of the host that shows the player's picture
// (black where there is none) in the layout its control asks for, and a full-screen window
// over the whole screen while full screen is on.
//
// Threading: the user-interface thread, except wake(), which the engine's threads call: it
// posts kWakeMessage to the window, whose handler takes the engine's events in and repaints
// when a new picture has arrived. A refresh timer does the same for media that never wakes
// (simulated media follows the clock), and runs only while such media moves on.

#include "platform/gdi/surface.h"
#include "platform/media/picture_layout.h"
#include "platform/media/player.h"
#include "platform/win/user.h"

#include <atomic>
#include <memory>

namespace kavo::media {

constexpr UINT kWakeMessage = WM_APP + 1;
constexpr UINT_PTR kRefreshTimer = 1;
constexpr UINT kRefreshMs = 100;
constexpr char kPlayerWindowClass[] = "KavoMediaPlayerWindow";

class PlayerWindow {
public:
    PlayerWindow() = default;
    ~PlayerWindow();
    PlayerWindow(const PlayerWindow&) = delete;
    PlayerWindow& operator=(const PlayerWindow&) = delete;

    // The player whose picture is shown; null detaches (before the player goes).
    void attach(Player* player);
    // A wake callback for the player's engines; safe from any thread.
    Engine::Wake waker();

    // Creates the window as a child of `parent` with `style` (WS_CHILD added) and the control
    // ID `id`. False when it cannot be made or already exists.
    bool create(HWND parent, const RECT& rect, UINT id, DWORD style = WS_VISIBLE);
    void destroy();
    HWND hwnd() const { return m_hwnd.load(); }

    void setPictureSize(PictureSize size);
    PictureSize pictureSize() const { return m_pictureSize; }
    // How the picture lies on the full screen (stretched over it unless set otherwise).
    void setFullScreenPictureSize(PictureSize size) { m_fullScreenSize = size; }
    // Shows the picture over the whole screen in a window of its own, or back in the child.
    void setFullScreen(bool on);
    bool fullScreen() const { return m_fullScreen != nullptr; }
    HWND fullScreenWindow() const { return m_fullScreen; }

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static bool registerClass();
    LRESULT handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void paint(HWND hwnd);
    void refresh();
    // Runs the refresh timer exactly while the player needs polling.
    void updateTimer();
    void updateOutputSize();
    HWND shownWindow() const;

    Player* m_player = nullptr;
    std::atomic<HWND> m_hwnd{nullptr};
    HWND m_fullScreen = nullptr;
    PictureSize m_pictureSize = PictureSize::Fill;
    PictureSize m_fullScreenSize = PictureSize::Fill;
    std::uint64_t m_shownSerial = 0;
    bool m_timerRunning = false;
    std::unique_ptr<gdi::Surface> m_frame;
};

} // namespace kavo::media
