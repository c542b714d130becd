#include "platform/afx/control_site.h"

#include "platform/ole/com.h"
#include "platform/win32.h"

namespace kavo::afx {

std::unique_ptr<ControlSite> ControlSite::create(REFCLSID clsid, HWND parent, const RECT& rect, UINT id,
                                                 DWORD style, HRESULT& hr)
{
    ole::ComPtr<IDispatch> dispatch;
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, dispatch.putVoid());
    if (FAILED(hr))
        return nullptr;
    auto hosted = dispatch.query<ole::IHostedControl>();
    if (!hosted) {
        hr = E_NOINTERFACE;
        return nullptr;
    }
    HWND window = nullptr;
    hr = hosted->CreateControlWindow(parent, rect, id, style, &window);
    if (FAILED(hr) || !window) {
        hr = FAILED(hr) ? hr : E_FAIL;
        return nullptr;
    }
    return std::unique_ptr<ControlSite>(new ControlSite(std::move(dispatch), std::move(hosted), window));
}

ControlSite::ControlSite(ole::ComPtr<IDispatch> dispatch, ole::ComPtr<ole::IHostedControl> hosted, HWND window)
    : m_dispatch(std::move(dispatch)), m_hosted(std::move(hosted)), m_window(window)
{
}

ControlSite::~ControlSite()
{
    if (m_window && IsWindow(m_window))
        m_hosted->DestroyControlWindow();
}

} // namespace kavo::afx
