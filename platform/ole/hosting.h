#pragma once
// The control-hosting protocol: a container (the lecture page's host, or a control hosting a
// media player) creates a hosted control by CLSID, asks it for this interface, and has it
// create its window as a child of the container's window with a rectangle and a child ID.
// The control answers IDispatch for its methods and properties and fires its events to a
// sink the container connects through IConnectionPointContainer. The window calls are made
// on the user-interface thread.

#include "platform/ole/unknown.h"

namespace kavo::ole {

struct IHostedControl : IUnknown {
    static constexpr IID kIid = guid("{5E1C2B7A-3D94-4F60-A8B2-71C4D9E0F315}");
    // Creates the control's window: a child of `parent` with `style` (WS_CHILD added),
    // covering `rect` in the parent's client coordinates, with child ID `id`.
    virtual HRESULT CreateControlWindow(HWND parent, const RECT& rect, UINT id, DWORD style,
                                        HWND* window) = 0;
    // The window made by CreateControlWindow (NULL before).
    virtual HRESULT GetControlWindow(HWND* window) = 0;
    // Destroys the window; the object itself lives on until its last reference goes.
    virtual HRESULT DestroyControlWindow() = 0;

protected:
    ~IHostedControl() = default;
};

} // namespace kavo::ole
