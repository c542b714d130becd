#pragma once
// The device context behind an HDC. Drawing calls translate logical coordinates by `origin`
// into surface coordinates and clip to `clip` (surface coordinates, always inside the
// surface). A memory DC draws into its selected bitmap's surface; a window DC draws into the
// window's part of the screen surface, which the window system hands in.
//
// `clip` is kept as the device's own area (`deviceClip`: the bitmap's bounds, or the part of
// the screen the window system gave) intersected with the clip rectangle the caller set
// (IntersectClipRect). Readers use `clip`; only updateClip() writes it.

#include "platform/gdi/object.h"
#include "platform/gdi/surface.h"

#include <optional>

namespace kavo::gdi {

class Bitmap;

class DeviceContext final : public GdiObject {
public:
    static constexpr ObjectKind Kind = ObjectKind::DC;

    enum class Type { Memory, Window };

    explicit DeviceContext(Type type);
    ~DeviceContext() override;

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

    POINT position{0, 0}; // the current position of MoveToEx and LineTo

    RECT deviceClip{0, 0, 0, 0};
    std::optional<RECT> userClip; // surface coordinates

    void updateClip();
    // Selects `object` (behind `handle`) into its slot and returns the handle it replaces,
    // or nullptr when it cannot be selected (a bitmap into a window DC, or a bitmap that
    // another DC holds).
    HGDIOBJ select(HGDIOBJ handle, GdiObject* object);

    // The selected bitmap of a memory DC.
    Bitmap* selectedBitmap() const;
    // Draws in black and white only (a memory DC holding a monochrome bitmap).
    bool isMonochrome() const;

private:
    void take(HGDIOBJ& slot, HGDIOBJ handle, GdiObject* object);
};

// Creates a window DC over `surface` with logical (0,0) at `origin` and drawing clipped to
// `clip` (intersected with the surface). Released with DeleteDC or the window system's
// ReleaseDC. The surface must outlive the DC.
HDC createSurfaceDC(Surface& surface, POINT origin, RECT clip, HWND window);

DeviceContext* lookupDC(HDC hdc);

// A logical coordinate moved by a DC origin into surface coordinates, kept inside ±2^30 so
// that no later sum overflows (anything that far lies outside every surface anyway).
int toSurface(int logical, int origin);

// Rectangle helpers in one place.
RECT intersect(const RECT& a, const RECT& b);
bool isEmpty(const RECT& r);

} // namespace kavo::gdi
