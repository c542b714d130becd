// The blit and fill calls: BitBlt, StretchBlt, PatBlt, FillRect, GetPixel and SetPixel.

#include "platform/gdi/access.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/rop.h"
#include "platform/gdi/syscolors.h"

#include <algorithm>
#include <cstdint>

namespace kavo::gdi {

// Resolves a brush handle to the pixel the DC stores for it. An empty result means either a null
// brush or a handle that is no brush; callers that care must tell them apart themselves.
std::optional<Pixel> brushPixel(const DeviceContext& dc, HGDIOBJ handle) {
    auto value = reinterpret_cast<std::uintptr_t>(handle);
    COLORREF color;
    // Small handle values are system colour indexes plus one, as Windows allows for FillRect: 6
    // selects colour 5. They must be caught before lookup(), as they name no object.
    if (value >= 1 && value <= kSysColorCount) {
        color = sysColor(int(value - 1));
    } else {
        const Brush* brush = lookup<Brush>(handle);
        if (!brush || brush->isNull())
            return std::nullopt;
        color = brush->color();
    }
    Pixel p = pixelFromColor(color);
    return dc.isMonochrome() ? monoPixel(p) : p;
}

// Without a selected bitmap only the colour bits are set.
Pixel pixelBits(const DeviceContext& dc) {
    const Bitmap* bitmap = dc.selectedBitmap();
    return bitmap ? bitmap->pixelBits() : kColorBits;
}

// Sets a conversion only when the two kinds differ; otherwise the request keeps Convert::None.
void setConversion(BlitRequest& request, const DeviceContext& dest, bool sourceMono,
                   COLORREF sourceBkColor) {
    const bool destMono = dest.isMonochrome();
    if (sourceMono && !destMono) {
        request.convert = BlitRequest::Convert::MonoToColor;
        // The colours come from the destination DC: 0 bits take its text colour and 1 bits its
        // background colour.
        request.zero = pixelFromColor(dest.textColor);
        request.one = pixelFromColor(dest.bkColor);
    } else if (!sourceMono && destMono) {
        request.convert = BlitRequest::Convert::ColorToMono;
        // Here the source DC's background colour decides: pixels equal to it become white, the
        // rest black.
        request.key = pixelFromColor(sourceBkColor);
    }
}

namespace {

// Copies the part of `surface` inside `area` so that a blit within one surface reads the
// pixels as they were before it started.
class SnapshotSource final : public RowSource {
public:
    // The area is cut to the surface before copying, and the copy starts at its own (0,0). Callers
    // must therefore subtract offset() from their source coordinates.
    SnapshotSource(const Surface& surface, RECT area)
        : m_area(intersect(area, surface.bounds())),
          m_copy(m_area.right - m_area.left, m_area.bottom - m_area.top) {
        for (int y = 0; y < m_copy.height(); ++y)
            std::copy_n(surface.row(m_area.top + y) + m_area.left, m_copy.width(), m_copy.row(y));
    }
    int width() const override { return m_copy.width(); }
    int height() const override { return m_copy.height(); }
    // Returns a pointer to column x0, as the blitter expects; the end column is not needed because
    // whole rows are held.
    const Pixel* row(int y, int x0, int) override { return m_copy.row(y) + x0; }
    POINT offset() const { return {m_area.left, m_area.top}; }

private:
    // Must stay declared before m_copy, whose size is computed from it during construction.
    RECT m_area;
    Surface m_copy;
};

// Common path of the blit calls. The source DC is looked up only when the raster operation reads a
// source, so pattern operations may pass a null one.
BOOL stretch(HDC hdcDest, int x, int y, int w, int h, HDC hdcSrc, int xs, int ys, int ws, int hs,
             DWORD rop, bool useStretchMode) {
    DeviceContext* dest = lookupDC(hdcDest);
    if (!dest || !dest->surface)
        return FALSE;
    BlitRequest request;
    request.x = toSurface(x, dest->origin.x);
    request.y = toSurface(y, dest->origin.y);
    request.width = w;
    request.height = h;
    request.rop = rop;
    // Without useStretchMode the DC's own mode is ignored and COLORONCOLOR applies.
    request.stretchMode = useStretchMode ? dest->stretchMode : COLORONCOLOR;
    request.pixelBits = pixelBits(*dest);
    if (ropUsesPattern(rop)) {
        auto pattern = brushPixel(*dest, dest->brush);
        if (!pattern)
            return TRUE; // the null brush paints nothing
        request.pattern = *pattern;
    }
    if (!ropUsesSource(rop)) {
        // Opened before drawing and held until blit() has returned; true marks a DC that is drawn
        // on, false one that is only read.
        SurfaceAccess access(*dest, true);
        blit(*dest->surface, dest->clip, nullptr, request);
        return TRUE;
    }
    DeviceContext* src = lookupDC(hdcSrc);
    if (!src || !src->surface)
        return FALSE;
    request.xSrc = toSurface(xs, src->origin.x);
    request.ySrc = toSurface(ys, src->origin.y);
    request.widthSrc = ws;
    request.heightSrc = hs;
    setConversion(request, *dest, src->isMonochrome(), src->bkColor);

    SurfaceAccess sourceAccess(*src, false);
    SurfaceAccess destAccess(*dest, true);
    // Surfaces are compared, not handles, because two DCs can share one, such as two window DCs on
    // the screen. blit() must not read from the surface it writes, or overlapping areas would pick
    // up pixels already drawn.
    if (src->surface == dest->surface) {
        // Negative extents are put in order first: xSrc = 10 with ws = -4 gives the columns 6 to
        // 10, right edge excluded.
        RECT area{
            std::min(request.xSrc, request.xSrc + ws), std::min(request.ySrc, request.ySrc + hs),
            std::max(request.xSrc, request.xSrc + ws), std::max(request.ySrc, request.ySrc + hs)};
        SnapshotSource snapshot(*src->surface, area);
        // With a snapshot starting at column 100, source column 120 becomes 20.
        request.xSrc -= snapshot.offset().x;
        request.ySrc -= snapshot.offset().y;
        blit(*dest->surface, dest->clip, &snapshot, request);
    } else {
        SurfaceSource source(*src->surface);
        blit(*dest->surface, dest->clip, &source, request);
    }
    return TRUE;
}

} // namespace

} // namespace kavo::gdi

using namespace kavo::gdi;

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop) {
    // The destination extents serve as source extents too, so nothing is scaled.
    return stretch(dest, x, y, width, height, src, xSrc, ySrc, width, height, rop, false);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
                int widthSrc, int heightSrc, DWORD rop) {
    return stretch(dest, x, y, width, height, src, xSrc, ySrc, widthSrc, heightSrc, rop, true);
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    // Turned away here, because stretch() would otherwise look up the null source DC.
    if (ropUsesSource(rop))
        return FALSE;
    return stretch(hdc, x, y, width, height, nullptr, 0, 0, 0, 0, rop, false);
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    DeviceContext* dc = lookupDC(hdc);
    if (!dc || !rect || !dc->surface)
        return 0;
    auto pattern = brushPixel(*dc, brush);
    // Tells the two empty results apart: a real null brush counts as success with nothing painted,
    // while a null or unknown handle fails.
    if (!pattern)
        return reinterpret_cast<std::uintptr_t>(brush) > kSysColorCount && lookup<Brush>(brush) ? 1
                                                                                                : 0;
    // An empty or reversed rectangle succeeds without drawing. Passed on, a negative extent would
    // be taken as mirrored and filled.
    if (rect->right <= rect->left || rect->bottom <= rect->top)
        return 1;
    BlitRequest request;
    request.x = toSurface(rect->left, dc->origin.x);
    request.y = toSurface(rect->top, dc->origin.y);
    constexpr std::int64_t kLimit = std::int64_t(1) << 30;
    // The difference needs 64 bits: from -2000000000 to 2000000000 is 4000000000, more than an int
    // holds. The cap then makes the cast lossless.
    request.width = int(std::min<std::int64_t>(std::int64_t(rect->right) - rect->left, kLimit));
    request.height = int(std::min<std::int64_t>(std::int64_t(rect->bottom) - rect->top, kLimit));
    request.rop = PATCOPY;
    request.pattern = *pattern;
    SurfaceAccess access(*dc, true);
    blit(*dc->surface, dc->clip, nullptr, request);
    return 1;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    DeviceContext* dc = lookupDC(hdc);
    if (!dc || !dc->surface)
        return CLR_INVALID;
    POINT p{toSurface(x, dc->origin.x), toSurface(y, dc->origin.y)};
    const RECT& c = dc->clip;
    // Right and bottom edges are excluded. As the clip lies inside the surface, passing this test
    // also keeps at() within bounds.
    if (p.x < c.left || p.y < c.top || p.x >= c.right || p.y >= c.bottom)
        return CLR_INVALID;
    SurfaceAccess access(*dc, false);
    return colorFromPixel(dc->surface->at(p.x, p.y));
}

// Returns the colour actually stored, which on a monochrome DC is black or white: grey 128 comes
// back as white.
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    DeviceContext* dc = lookupDC(hdc);
    if (!dc || !dc->surface)
        return CLR_INVALID;
    POINT p{toSurface(x, dc->origin.x), toSurface(y, dc->origin.y)};
    const RECT& c = dc->clip;
    if (p.x < c.left || p.y < c.top || p.x >= c.right || p.y >= c.bottom)
        return CLR_INVALID;
    Pixel pixel = pixelFromColor(color);
    if (dc->isMonochrome())
        pixel = monoPixel(pixel);
    SurfaceAccess access(*dc, true);
    dc->surface->at(p.x, p.y) = pixel;
    return colorFromPixel(pixel);
}
