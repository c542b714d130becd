#pragma once
// Drawing access to a DC's pixels for the length of one call: a DIB section of a format
// other than 32 bits is refreshed from its bits first and, when the call draws, written
// back after it.

#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/dc.h"

namespace kavo::gdi {

class SurfaceAccess {
public:
    SurfaceAccess(DeviceContext& dc, bool writes)
        : m_bitmap(dc.selectedBitmap()), m_writes(writes) {
        if (m_bitmap)
            m_bitmap->refresh();
    }
    ~SurfaceAccess() {
        if (m_bitmap && m_writes)
            m_bitmap->commit();
    }
    SurfaceAccess(const SurfaceAccess&) = delete;
    SurfaceAccess& operator=(const SurfaceAccess&) = delete;

private:
    Bitmap* m_bitmap;
    bool m_writes;
};

// The pixel of `brush` as `dc` draws it (black or white on a monochrome DC), or nothing for
// the null brush or a handle that is no brush. The handles (HBRUSH)(COLOR_xxx + 1) name the
// system-colour brushes.
std::optional<Pixel> brushPixel(const DeviceContext& dc, HGDIOBJ brush);

// The bits of a pixel that drawing onto `dc` sets: kAllBits when its selected bitmap keeps
// the fourth byte, else kColorBits (the screen, device bitmaps, other sections).
Pixel pixelBits(const DeviceContext& dc);

// The conversion a blit from a DC of kind `sourceMono` onto `dest` needs, set in `request`.
void setConversion(BlitRequest& request, const DeviceContext& dest, bool sourceMono,
                   COLORREF sourceBkColor);

} // namespace kavo::gdi
