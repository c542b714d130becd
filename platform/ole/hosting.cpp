/*
 * Covers both sides of hosting a control. The free functions create a control with its window and
 * connect or disconnect an event sink; ControlWindow is the control's side, owning one child
 * window and routing its messages to handleMessage. The window stores a pointer to its object, and
 * the object stores the window handle; WM_NCDESTROY breaks both links.
 */
#include "platform/ole/hosting.h"

#include "platform/kernel/system.h"
#include "platform/ole/com.h"
#include "platform/win/user.h"

namespace kavo::ole {

HRESULT createHostedControl(REFCLSID clsid, HWND parent, const RECT& rect, UINT id, DWORD style,
                            HostedControl& out) {
    out = HostedControl{};
    // Everything is collected in a local and moved to `out` only on success, so after a failure
    // `out` stays empty and the references are dropped on return.
    HostedControl made;
    HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IHostedControl::kIid,
                                  made.control.putVoid());
    if (SUCCEEDED(hr))
        hr = made.control->QueryInterface(IID_IDispatch, made.dispatch.putVoid());
    if (SUCCEEDED(hr))
        hr = made.control->CreateControlWindow(parent, rect, id, style, &made.window);
    if (FAILED(hr)) {
        // Runs for any failure after the control was created, so no window outlives the references
        // released on return.
        if (made.control)
            made.control->DestroyControlWindow();
        SetLastError(DWORD(hr));
        return hr;
    }
    out = std::move(made);
    return S_OK;
}

HRESULT connectEvents(IUnknown* source, REFIID events, IUnknown* sink, DWORD* cookie) {
    if (!source || !sink || !cookie)
        return E_POINTER;
    *cookie = 0;
    ComPtr<IConnectionPointContainer> container;
    if (FAILED(source->QueryInterface(IID_IConnectionPointContainer, container.putVoid())))
        return CONNECT_E_CANNOTCONNECT;
    ComPtr<IConnectionPoint> point;
    if (HRESULT hr = container->FindConnectionPoint(events, point.put()); FAILED(hr))
        return hr;
    // The cookie identifies this connection and is what disconnectEvents needs later, with the
    // same source and event interface.
    return point->Advise(sink, cookie);
}

HRESULT disconnectEvents(IUnknown* source, REFIID events, DWORD cookie) {
    if (!source)
        return E_POINTER;
    ComPtr<IConnectionPointContainer> container;
    if (FAILED(source->QueryInterface(IID_IConnectionPointContainer, container.putVoid())))
        return CONNECT_E_NOCONNECTION;
    ComPtr<IConnectionPoint> point;
    if (HRESULT hr = container->FindConnectionPoint(events, point.put()); FAILED(hr))
        return hr;
    return point->Unadvise(cookie);
}

ControlWindow::~ControlWindow() {
    if (m_window && IsWindow(m_window))
        DestroyWindow(m_window);
}

HRESULT ControlWindow::CreateControlWindow(HWND parent, const RECT& rect, UINT id, DWORD style,
                                           HWND* window) {
    if (window)
        *window = nullptr;
    // One window per object at a time; DestroyControlWindow makes the object ready for another.
    if (m_window)
        return E_UNEXPECTED;
    if (!parent || !IsWindow(parent))
        return E_INVALIDARG;
    const char* name = windowClassName();
    WNDCLASS existing{};
    // The class is registered once, by the first control that needs it.
    if (!GetClassInfo(nullptr, name, &existing)) {
        WNDCLASS wc{};
        wc.lpfnWndProc = windowProc;
        wc.lpszClassName = name;
        if (!RegisterClass(&wc))
            return E_FAIL;
    }
    // `this` travels as the creation parameter and reaches windowProc in WM_NCCREATE. Messages
    // arrive before this call returns, while m_window is still null, so handlers must use the
    // handle they are given.
    HWND made = CreateWindowEx(0, name, nullptr, style | WS_CHILD, rect.left, rect.top,
                               rect.right - rect.left, rect.bottom - rect.top, parent,
                               reinterpret_cast<HMENU>(UINT_PTR(id)), nullptr, this);
    if (!made)
        return E_FAIL;
    m_window = made;
    if (window)
        *window = made;
    return S_OK;
}

HRESULT ControlWindow::GetControlWindow(HWND* window) {
    if (!window)
        return E_POINTER;
    *window = m_window;
    return S_OK;
}

HRESULT ControlWindow::DestroyControlWindow() {
    // The handle may already be dead, for instance when the parent was destroyed first. Calling
    // this again does nothing and still returns S_OK.
    if (m_window && IsWindow(m_window))
        DestroyWindow(m_window);
    m_window = nullptr;
    return S_OK;
}

LRESULT ControlWindow::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

LRESULT CALLBACK ControlWindow::windowProc(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCT*>(lParam);
        SetWindowLongPtr(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<ControlWindow*>(GetWindowLongPtr(window, GWLP_USERDATA));
    // Messages that arrive before WM_NCCREATE have no object yet.
    if (!self)
        return DefWindowProc(window, message, wParam, lParam);
    LRESULT result = self->handleMessage(window, message, wParam, lParam);
    // This is a window's last message, so the links are cut after the handler has run. The object
    // must still exist when handleMessage returns.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtr(window, GWLP_USERDATA, 0);
        if (self->m_window == window)
            self->m_window = nullptr;
    }
    return result;
}

} // namespace kavo::ole
