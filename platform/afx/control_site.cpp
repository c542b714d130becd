/*
 * Creates a control object, lets it make its window and ties both to a CWnd. ControlSite::create
 * returns a complete site, or nothing with the reason in hr; CreateControl attaches the site's
 * window and then keeps the site in m_pCtrlSite. InvokeHelper, GetProperty and SetProperty reach
 * the control through that site and do nothing without one.
 */
#include "platform/afx/control_site.h"

#include "platform/afx/wnd.h"
#include "platform/ole/dispatch_driver.h"

#include "platform/ole/com.h"
#include "platform/win32.h"

namespace kavo::afx {

std::unique_ptr<ControlSite> ControlSite::create(REFCLSID clsid, HWND parent, const RECT& rect,
                                                 UINT id, DWORD style, HRESULT& hr) {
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
    // A success code without a window also counts as failure and becomes E_FAIL, so a null site
    // comes with a failing hr.
    if (FAILED(hr) || !window) {
        hr = FAILED(hr) ? hr : E_FAIL;
        return nullptr;
    }
    // The constructor is private, which rules out std::make_unique.
    return std::unique_ptr<ControlSite>(
        new ControlSite(std::move(dispatch), std::move(hosted), window));
}

ControlSite::ControlSite(ole::ComPtr<IDispatch> dispatch, ole::ComPtr<ole::IHostedControl> hosted,
                         HWND window)
    : m_dispatch(std::move(dispatch)), m_hosted(std::move(hosted)), m_window(window) {}

ControlSite::~ControlSite() {
    // The window is destroyed while both interface pointers are still held; the members release
    // them after this body.
    m_hosted->DestroyControlWindow();
}

void ControlSiteDeleter::operator()(ControlSite* site) const {
    // ControlSite is a complete type here, so its destructor runs even for holders that know only
    // a forward declaration.
    delete site;
}

} // namespace kavo::afx

// CWnd's hosting members.

namespace {

// Calls the hosted control; a VT_BSTR result goes into the caller's CString.
void invokeHosted(IDispatch* control, DISPID id, WORD flags, VARTYPE vtRet, void* pvRet,
                  const BYTE* params, va_list args) {
    if (!control)
        return;
    if (vtRet == VT_BSTR && pvRet) {
        // The helper is given a std::string for a VT_BSTR result, while callers of CWnd pass a
        // CString, so the text goes through this local.
        std::string text;
        kavo::ole::invokeHelperV(control, id, flags, vtRet, &text, params, args);
        *static_cast<CString*>(pvRet) = text.c_str();
        return;
    }
    kavo::ole::invokeHelperV(control, id, flags, vtRet, pvRet, params, args);
}

} // namespace

BOOL CWnd::CreateControl(REFCLSID clsid, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                         CWnd* pParentWnd, UINT nID, void*, BOOL, BSTR) {
    if (m_hWnd) {
        SetLastError(DWORD(E_UNEXPECTED));
        return FALSE;
    }
    m_pCtrlSite.reset();
    HRESULT hr = S_OK;
    auto site = kavo::afx::ControlSite::create(clsid, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                                               rect, nID, dwStyle, hr);
    if (!site) {
        SetLastError(DWORD(hr));
        return FALSE;
    }
    // If attaching fails, the local site goes out of scope and takes the control's window with it.
    if (!Attach(site->window())) {
        SetLastError(DWORD(E_UNEXPECTED));
        return FALSE;
    }
    if (lpszWindowName)
        ::SetWindowText(m_hWnd, lpszWindowName);
    // The member takes ownership only once the window is attached; later calls depend on the site
    // staying there.
    m_pCtrlSite.reset(site.release());
    return TRUE;
}

void CWnd::InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                        const BYTE* pbParamInfo, ...) {
    va_list args;
    va_start(args, pbParamInfo);
    invokeHosted(m_pCtrlSite ? m_pCtrlSite->dispatch() : nullptr, dwDispID, wFlags, vtRet, pvRet,
                 pbParamInfo, args);
    va_end(args);
}

void CWnd::GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) const {
    const_cast<CWnd*>(this)->InvokeHelper(dwDispID, DISPATCH_PROPERTYGET, vtProp, pvProp, nullptr);
}

void CWnd::SetProperty(DISPID dwDispID, VARTYPE vtProp, ...) {
    // A zero-terminated list with one type byte: VT_I4 gives {3, 0}. The type must therefore fit
    // in a byte.
    const BYTE params[] = {BYTE(vtProp), 0};
    va_list args;
    va_start(args, vtProp);
    invokeHosted(m_pCtrlSite ? m_pCtrlSite->dispatch() : nullptr, dwDispID, DISPATCH_PROPERTYPUT,
                 VT_EMPTY, nullptr, params, args);
    va_end(args);
}

IUnknown* CWnd::GetControlUnknown() {
    // No reference is added, so a caller that keeps the pointer beyond the site's life must call
    // AddRef.
    return m_pCtrlSite ? m_pCtrlSite->dispatch() : nullptr;
}
