/*
 * Carries out the container's window requests on the window that the player host owns, allowing
 * one window at a time.
 */
#include "platform/media/hosted_player.h"

namespace kavo::media {

HRESULT HostedPlayer::CreateControlWindow(HWND parent, const RECT& rect, UINT id, DWORD style,
                                          HWND* window) {
    // Cleared first, so that both failure returns below leave the caller with a null handle.
    if (window)
        *window = nullptr;
    if (m_host.window().hwnd())
        return E_UNEXPECTED;
    if (!m_host.window().create(parent, rect, id, style))
        return E_FAIL;
    if (window)
        *window = m_host.window().hwnd();
    return S_OK;
}

// Having no window is not an error here: the call still returns S_OK.
HRESULT HostedPlayer::GetControlWindow(HWND* window) {
    if (!window)
        return E_POINTER;
    *window = m_host.window().hwnd();
    return S_OK;
}

HRESULT HostedPlayer::DestroyControlWindow() {
    m_host.window().destroy();
    return S_OK;
}

} // namespace kavo::media
