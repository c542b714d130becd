// The device-context calls: creation, selection, state and clipping.

#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/stock.h"

#include <cstdint>

using kavo::gdi::Bitmap;
using kavo::gdi::DeviceContext;
using kavo::gdi::lookupDC;

namespace {

// The screen's geometry as GetDeviceCaps reports it.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kDpi = 96;

} // namespace

HDC CreateCompatibleDC(HDC hdc) {
    // A null HDC is accepted and stands for the screen, while a non-null handle must be a live DC.
    // The given DC is only checked; none of its settings are carried over.
    if (hdc && !lookupDC(hdc))
        return nullptr;
    auto dc = std::make_unique<DeviceContext>(DeviceContext::Type::Memory);
    HGDIOBJ bitmap = kavo::gdi::defaultBitmap();
    // Selecting the default bitmap gives the new DC a surface, so drawing calls find one even
    // before the caller selects a bitmap.
    dc->select(bitmap, kavo::gdi::lookupObject(bitmap));
    return static_cast<HDC>(kavo::gdi::registerObject(std::move(dc)));
}

BOOL DeleteDC(HDC hdc) {
    if (!lookupDC(hdc))
        return FALSE;
    // The commit must come before unregistering, while the DC can still name its bitmap.
    if (Bitmap* b = lookupDC(hdc)->selectedBitmap())
        b->commit();
    kavo::gdi::unregisterObject(hdc); // the DC's destructor releases what it had selected
    return TRUE;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ handle) {
    DeviceContext* dc = lookupDC(hdc);
    kavo::gdi::GdiObject* object = kavo::gdi::lookupObject(handle);
    if (!dc || !object || object->kind() == kavo::gdi::ObjectKind::DC ||
        object->kind() == kavo::gdi::ObjectKind::Palette)
        return nullptr; // palettes are selected with SelectPalette
    // The outgoing bitmap is committed and the incoming one refreshed before select(), because
    // afterwards the slot no longer names the old bitmap. Both steps run even if select() then
    // refuses the new one, for example because another DC holds it.
    if (object->kind() == kavo::gdi::ObjectKind::Bitmap) {
        if (Bitmap* old = dc->selectedBitmap())
            old->commit();
        static_cast<Bitmap*>(object)->refresh();
    }
    return dc->select(handle, object);
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
    DeviceContext* dc = lookupDC(hdc);
    if (!dc)
        return nullptr;
    switch (type) {
    case OBJ_BITMAP:
        // Null for a window DC, which holds no bitmap; callers cannot tell that from an unknown
        // type or a bad HDC.
        return dc->bitmap;
    case OBJ_BRUSH:
        return dc->brush;
    case OBJ_PEN:
        return dc->pen;
    case OBJ_FONT:
        return dc->font;
    case OBJ_PAL:
        return dc->palette;
    default:
        return nullptr;
    }
}

// Every DC, a memory DC too whatever bitmap it holds, belongs to the screen device and
// reports the screen's capabilities.
int GetDeviceCaps(HDC hdc, int index) {
    if (hdc && !lookupDC(hdc))
        return 0;
    switch (index) {
    case BITSPIXEL:
        return 32;
    case PLANES:
        return 1;
    case NUMCOLORS:
        return -1; // more than 256 colours
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    case SIZEPALETTE:
        return 0; // no hardware palette
    case NUMRESERVED:
        return 0;
    case COLORRES:
        return 24;
    case HORZRES:
        return kScreenWidth;
    case VERTRES:
        return kScreenHeight;
    case HORZSIZE:
        // Millimetres are pixels times 25.4 divided by the dots per inch, with both sides scaled
        // by ten to stay in integers. 1024 * 254 / 960 gives 270, and the height gives 203;
        // fractions are cut off.
        return kScreenWidth * 254 / (kDpi * 10);
    case VERTSIZE:
        return kScreenHeight * 254 / (kDpi * 10);
    case LOGPIXELSX:
    case LOGPIXELSY:
        return kDpi;
    default:
        return 0;
    }
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
    DeviceContext* dc = lookupDC(hdc);
    if (!dc)
        return CLR_INVALID;
    COLORREF old = dc->textColor;
    // Keeping 24 bits means that a stored colour can never equal CLR_INVALID, so the old value
    // returned by a later call is not mistaken for a failure.
    dc->textColor = color & 0xFFFFFF;
    return old;
}

COLORREF GetTextColor(HDC hdc) {
    DeviceContext* dc = lookupDC(hdc);
    return dc ? dc->textColor : CLR_INVALID;
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
    DeviceContext* dc = lookupDC(hdc);
    if (!dc)
        return CLR_INVALID;
    COLORREF old = dc->bkColor;
    dc->bkColor = color & 0xFFFFFF;
    return old;
}

COLORREF GetBkColor(HDC hdc) {
    DeviceContext* dc = lookupDC(hdc);
    return dc ? dc->bkColor : CLR_INVALID;
}

int SetBkMode(HDC hdc, int mode) {
    DeviceContext* dc = lookupDC(hdc);
    // Zero is not a valid mode, so it is free to report failure; a refused mode leaves the DC
    // unchanged.
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    int old = dc->bkMode;
    dc->bkMode = mode;
    return old;
}

int GetBkMode(HDC hdc) {
    DeviceContext* dc = lookupDC(hdc);
    return dc ? dc->bkMode : 0;
}

int SetStretchBltMode(HDC hdc, int mode) {
    DeviceContext* dc = lookupDC(hdc);
    // The valid modes are consecutive, so a range check is enough. The mode set here affects
    // StretchBlt only, as BitBlt and PatBlt pass through stretch() with COLORONCOLOR.
    if (!dc || mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    int old = dc->stretchMode;
    dc->stretchMode = mode;
    return old;
}

int GetStretchBltMode(HDC hdc) {
    DeviceContext* dc = lookupDC(hdc);
    return dc ? dc->stretchMode : 0;
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT previous) {
    DeviceContext* dc = lookupDC(hdc);
    if (!dc)
        return FALSE;
    if (previous)
        *previous = dc->origin;
    // The clip needs no update because it is held in surface coordinates: moving the origin
    // changes which logical points fall inside it, not the area itself.
    dc->origin = {x, y};
    return TRUE;
}

BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT previous) {
    DeviceContext* dc = lookupDC(hdc);
    if (!dc)
        return FALSE;
    if (previous)
        *previous = dc->origin;
    // The offset adds to the current origin: (10, 5) moved by (3, -2) becomes (13, 3).
    dc->origin = {dc->origin.x + dx, dc->origin.y + dy};
    return TRUE;
}

BOOL GetViewportOrgEx(HDC hdc, LPPOINT origin) {
    DeviceContext* dc = lookupDC(hdc);
    if (!dc || !origin)
        return FALSE;
    *origin = dc->origin;
    return TRUE;
}

int GetClipBox(HDC hdc, LPRECT rect) {
    DeviceContext* dc = lookupDC(hdc);
    if (!dc || !rect)
        return ERROR;
    const RECT& c = dc->clip;
    // An empty clip is reported as all zeros, without the origin being subtracted.
    if (kavo::gdi::isEmpty(c)) {
        *rect = {0, 0, 0, 0};
        return NULLREGION;
    }
    *rect = {c.left - dc->origin.x, c.top - dc->origin.y, c.right - dc->origin.x,
             c.bottom - dc->origin.y};
    return SIMPLEREGION;
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext* dc = lookupDC(hdc);
    if (!dc)
        return ERROR;
    RECT r{left + dc->origin.x, top + dc->origin.y, right + dc->origin.x, bottom + dc->origin.y};
    // The clip can only shrink here. With origin 30, a call for 10 to 110 becomes 40 to 140 on the
    // surface, and a second call for 60 to 200 leaves 90 to 140. The rectangle is fixed to the
    // surface at this moment, so later origin changes do not move it.
    dc->userClip = dc->userClip ? kavo::gdi::intersect(*dc->userClip, r) : r;
    dc->updateClip();
    // An inverted rectangle ends up here as an empty clip, since intersect() collapses it.
    return kavo::gdi::isEmpty(dc->clip) ? NULLREGION : SIMPLEREGION;
}
