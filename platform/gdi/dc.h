#pragma once
// The device context behind an HDC. Drawing calls translate logical coordinates by `origin`
// into surface coordinates and clip to `clip` (surface coordinates, always inside the
// surface). A memory DC draws into its selected bitmap's surface; a window DC draws into the
// window's part of the screen surface, which the window system hands in.

#include "platform/gdi/object.h"
#include "platform/gdi/surface.h"

namespace kavo::gdi {

class DeviceContext final : public GdiObject {
public:
    static constexpr ObjectKind Kind = ObjectKind::DC;

    enum class Type { Memory, Window };

    explicit DeviceContext(Type type) : GdiObject(Kind), type(type) {}

    Type type;
    Surface* surface = nullptr; // not owned
    POINT origin{0, 0};
    RECT clip{0, 0, 0, 0};
    HWND window = nullptr; // the window of a window DC

    HGDIOBJ bitmap = nullptr;
    HGDIOBJ brush = nullptr;
    HGDIOBJ pen = nullptr;
    HGDIOBJ font = nullptr;
    HGDIOBJ palette = nullptr;

    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = 2;      // OPAQUE
    int stretchMode = 1; // BLACKONWHITE
};

// Creates a window DC over `surface` with logical (0,0) at `origin` and drawing clipped to
// `clip` (intersected with the surface). Released with DeleteDC or the window system's
// ReleaseDC. The surface must outlive the DC.
HDC createSurfaceDC(Surface& surface, POINT origin, RECT clip, HWND window);

DeviceContext* lookupDC(HDC hdc);

} // namespace kavo::gdi
