#pragma once
// The container side of control hosting: a control created by class identifier through the
// registry, asked (IHostedControl) to make its window as a child of the container's window,
// and called through its IDispatch. A window of the class library that hosts a control
// (CWnd::CreateControl) holds one site; the site destroys the control's window and releases
// the control when it goes. Used on the user-interface thread.

#include "platform/ole/automation.h"
#include "platform/ole/com_ptr.h"
#include "platform/ole/hosting.h"

#include <cstdarg>
#include <memory>

namespace kavo::afx {

class ControlSite {
public:
    // Creates the control of `clsid` and its window (a child of `parent` covering `rect`
    // with child ID `id` and `style`). On failure returns nullptr and the HRESULT in `hr`:
    // REGDB_E_CLASSNOTREG for a class that is not registered, what creation answered
    // otherwise, E_NOINTERFACE for an object that cannot be hosted.
    static std::unique_ptr<ControlSite> create(REFCLSID clsid, HWND parent, const RECT& rect,
                                               UINT id, DWORD style, HRESULT& hr);
    ~ControlSite();
    ControlSite(const ControlSite&) = delete;
    ControlSite& operator=(const ControlSite&) = delete;

    HWND window() const { return m_window; }
    // The control's dispatch interface, without a reference (it lives as long as the site).
    IDispatch* dispatch() const { return m_dispatch.get(); }

private:
    ControlSite(ole::ComPtr<IDispatch> dispatch, ole::ComPtr<ole::IHostedControl> hosted,
                HWND window);

    ole::ComPtr<IDispatch> m_dispatch;
    ole::ComPtr<ole::IHostedControl> m_hosted;
    HWND m_window;
};

} // namespace kavo::afx
