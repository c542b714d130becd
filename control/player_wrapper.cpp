#include "control/player_wrapper.h"

#include "platform/ole/dispatch_driver.h"

#include <cstdarg>

namespace kavo::control {

PlayerWrapper::~PlayerWrapper() = default;

BOOL PlayerWrapper::CreateControl(REFCLSID clsid, HWND parent, UINT id)
{
    HRESULT hr = S_OK;
    m_site = afx::ControlSite::create(clsid, parent, RECT{0, 0, 0, 0}, id, WS_CHILD | WS_VISIBLE, hr);
    if (!m_site) {
        SetLastError(static_cast<DWORD>(hr));
        return FALSE;
    }
    return TRUE;
}

void PlayerWrapper::DestroyWindow() { m_site.reset(); }

HWND PlayerWrapper::GetSafeHwnd() const { return m_site ? m_site->window() : nullptr; }

IDispatch* PlayerWrapper::dispatch() const { return m_site ? m_site->dispatch() : nullptr; }

void PlayerWrapper::invoke(DISPID id, WORD flags, VARTYPE vtRet, void* result, const BYTE* params, ...)
{
    va_list args;
    va_start(args, params);
    if (IDispatch* player = dispatch())
        ole::invokeHelperV(player, id, flags, vtRet, result, params, args);
    va_end(args);
}

} // namespace kavo::control
