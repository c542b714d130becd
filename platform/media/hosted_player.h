#pragma once
// The hosting side of a player control (ole/hosting.h): the container has the control make
// its window as a child of the container's window. Both player controls derive from it; it
// holds their player and window and keeps their module loaded while the control lives.

#include "platform/media/player_host.h"
#include "platform/ole/hosting.h"
#include "platform/ole/object_factory.h"

namespace kavo::media {

class HostedPlayer : public ole::IHostedControl {
public:
    HRESULT CreateControlWindow(HWND parent, const RECT& rect, UINT id, DWORD style,
                                HWND* window) override;
    HRESULT GetControlWindow(HWND* window) override;
    HRESULT DestroyControlWindow() override;

    Player& player() { return m_host.player(); }
    PlayerWindow& playerWindow() { return m_host.window(); }
    HWND window() { return m_host.window().hwnd(); }

protected:
    HostedPlayer() = default;
    ~HostedPlayer() = default;

private:
    ole::ModuleReference m_module;
    PlayerHost m_host;
};

} // namespace kavo::media
