#pragma once
// The control-hosting protocol: a container (the lecture page's host, or a control hosting a
// media player) creates a hosted control by CLSID, asks it for IHostedControl, and has it
// create its window as a child of the container's window with a rectangle and a child ID.
// The control answers IDispatch for its methods and properties and fires its events to a
// sink the container connects through IConnectionPointContainer. The window calls are made
// on the user-interface thread.

#include "platform/ole/com_ptr.h"
#include "platform/ole/connection.h"

namespace kavo::ole {

struct IHostedControl : IUnknown {
    static constexpr IID kIid = guid("{5E1C2B7A-3D94-4F60-A8B2-71C4D9E0F315}");
    // Creates the control's window: a child of `parent` with `style` (WS_CHILD added),
    // covering `rect` in the parent's client coordinates, with child ID `id`.
    // E_UNEXPECTED when the window exists already.
    virtual HRESULT CreateControlWindow(HWND parent, const RECT& rect, UINT id, DWORD style,
                                        HWND* window) = 0;
    // The window made by CreateControlWindow (NULL before and after it is destroyed).
    virtual HRESULT GetControlWindow(HWND* window) = 0;
    // Destroys the window; the object itself lives on until its last reference goes.
    virtual HRESULT DestroyControlWindow() = 0;

protected:
    ~IHostedControl() = default;
};

// A control hosted in a container's window, as the container holds it.
struct HostedControl {
    ComPtr<IHostedControl> control;
    ComPtr<IDispatch> dispatch;
    HWND window = nullptr;
};

// The container's side: creates the control of `clsid` (CoCreateInstance), has it make its
// window and fetches its IDispatch. On failure `out` is left empty, the failure is returned
// and also set as the last error: REGDB_E_CLASSNOTREG and the other creation failures,
// E_NOINTERFACE for an object that cannot be hosted, or the control's own answer.
HRESULT createHostedControl(REFCLSID clsid, HWND parent, const RECT& rect, UINT id, DWORD style,
                            HostedControl& out);

// Connects `sink` to the events interface `events` of `source`; the cookie disconnects it.
HRESULT connectEvents(IUnknown* source, REFIID events, IUnknown* sink, DWORD* cookie);
HRESULT disconnectEvents(IUnknown* source, REFIID events, DWORD cookie);

// The control's side: the window part of IHostedControl, for a base of the control object
// (list it among ComObject's interfaces). The window's messages go to handleMessage; its
// class, "KavoHostedControl" unless windowClassName says otherwise, is registered on first
// use. The window goes at the latest with the object.
class ControlWindow : public IHostedControl {
public:
    HRESULT CreateControlWindow(HWND parent, const RECT& rect, UINT id, DWORD style,
                                HWND* window) override;
    HRESULT GetControlWindow(HWND* window) override;
    HRESULT DestroyControlWindow() override;

    HWND controlWindow() const { return m_window; }

protected:
    ControlWindow() = default;
    ~ControlWindow();
    virtual const char* windowClassName() const { return "KavoHostedControl"; }
    // Every message of the window; the default is DefWindowProc.
    virtual LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HWND m_window = nullptr;
};

} // namespace kavo::ole
