/*
 * Keeps the state of a device context consistent while objects move in and out of it. Each slot
 * stores a handle, and take() pairs every change of slot with a selection count on the old and the
 * new object; the destructor gives those counts back. Selecting a bitmap also switches the surface
 * and the device clip, after which updateClip() must run, because drawing calls rely on `clip`
 * lying inside the surface.
 */
#include "platform/gdi/dc.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/stock.h"

#include <algorithm>
#include <cstdint>

namespace kavo::gdi {

// Disjoint inputs give an empty rectangle, never an inverted one: 0 to 10 with 20 to 30 gives left
// 20 and right 10, and right is then raised to 20. Callers may therefore subtract edges without
// getting a negative size.
RECT intersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (r.right < r.left)
        r.right = r.left;
    if (r.bottom < r.top)
        r.bottom = r.top;
    return r;
}

// The sum is made in 64 bits before clamping: 2147483647 + 100 would overflow an int, but here it
// ends up as 2^30.
int toSurface(int logical, int origin) {
    constexpr std::int64_t kLimit = std::int64_t(1) << 30;
    return int(std::clamp<std::int64_t>(std::int64_t(logical) + origin, -kLimit, kLimit));
}

bool isEmpty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

DeviceContext::DeviceContext(Type type) : GdiObject(Kind), type(type) {
    auto selectStock = [this](HGDIOBJ& slot, int index) {
        HGDIOBJ handle = stockObject(index);
        take(slot, handle, lookupObject(handle));
    };
    // The bitmap slot stays null here: CreateCompatibleDC fills it for a memory DC, and a window
    // DC has none.
    selectStock(brush, WHITE_BRUSH);
    selectStock(pen, BLACK_PEN);
    selectStock(palette, DEFAULT_PALETTE);
    // Windows selects the System font; here a new DC holds the default GUI font, which is
    // what the text layer draws with when a DC has no font, so that SelectObject of a font
    // always hands back a font to restore.
    selectStock(font, DEFAULT_GUI_FONT);
}

DeviceContext::~DeviceContext() {
    for (HGDIOBJ slot : {bitmap, brush, pen, font, palette}) {
        if (GdiObject* object = lookupObject(slot))
            object->removeSelection();
    }
    // The bitmap is looked up afresh instead of keeping a pointer from the loop above, and
    // clearing its holder lets another DC select it.
    if (Bitmap* b = lookup<Bitmap>(bitmap))
        b->setSelectedInto(nullptr);
}

void DeviceContext::updateClip() {
    RECT bounds = surface ? surface->bounds() : RECT{0, 0, 0, 0};
    clip = intersect(deviceClip, bounds);
    // The caller's clip is kept apart from the device's, so it still applies after another bitmap
    // is selected.
    if (userClip)
        clip = intersect(clip, *userClip);
}

void DeviceContext::take(HGDIOBJ& slot, HGDIOBJ handle, GdiObject* object) {
    if (GdiObject* previous = lookupObject(slot))
        previous->removeSelection();
    slot = handle;
    if (object)
        object->addSelection();
}

HGDIOBJ DeviceContext::select(HGDIOBJ handle, GdiObject* object) {
    if (!object)
        return nullptr;
    HGDIOBJ previous = nullptr;
    switch (object->kind()) {
    case ObjectKind::Bitmap: {
        auto* b = static_cast<Bitmap*>(object);
        // The stock 1 × 1 bitmap is shared by every new memory DC; others have one holder.
        if (type != Type::Memory ||
            (!b->isStock() && b->selectedInto() && b->selectedInto() != this))
            return nullptr;
        // The old holder is cleared before the new one is set. When the same bitmap is selected
        // again, the other order would leave it without a holder.
        if (Bitmap* old = selectedBitmap(); old && !old->isStock())
            old->setSelectedInto(nullptr);
        previous = bitmap;
        take(bitmap, handle, object);
        if (!b->isStock())
            b->setSelectedInto(this);
        surface = &b->surface();
        deviceClip = surface->bounds();
        updateClip();
        return previous;
    }
    case ObjectKind::Brush:
        previous = brush;
        take(brush, handle, object);
        return previous;
    case ObjectKind::Pen:
        previous = pen;
        take(pen, handle, object);
        return previous;
    case ObjectKind::Font:
        previous = font;
        take(font, handle, object);
        return previous;
    case ObjectKind::Palette:
        previous = palette;
        take(palette, handle, object);
        return previous;
    default:
        return nullptr;
    }
}

Bitmap* DeviceContext::selectedBitmap() const {
    return lookup<Bitmap>(bitmap);
}

bool DeviceContext::isMonochrome() const {
    Bitmap* b = selectedBitmap();
    return b && b->isMonochrome();
}

HDC createSurfaceDC(Surface& surface, POINT origin, RECT clip, HWND window) {
    auto dc = std::make_unique<DeviceContext>(DeviceContext::Type::Window);
    dc->surface = &surface;
    dc->origin = origin;
    dc->deviceClip = clip;
    // updateClip() reads both the surface and deviceClip, so it has to follow their assignment.
    dc->updateClip();
    dc->window = window;
    return static_cast<HDC>(registerObject(std::move(dc)));
}

DeviceContext* lookupDC(HDC hdc) {
    return lookup<DeviceContext>(hdc);
}

} // namespace kavo::gdi
