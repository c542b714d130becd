#pragma once
// A 32-bit pixel surface: the storage behind the screen, device-dependent bitmaps and window
// device contexts. Each pixel is 0xXXRRGGBB (bytes B, G, R, X in memory), rows top-down.
// The fourth byte X is 0 wherever GDI makes a colour; a 32-bit DIB section, whose surface is
// its own bits, keeps whatever its owner or a copy puts there, and the screen ignores it.
// A surface either owns its pixels or borrows them from its creator, who keeps them alive.

#include "platform/base/types.h"

#include <cstdint>
#include <vector>

namespace kavo::gdi {

using Pixel = std::uint32_t;

// The bits of a pixel that drawing onto a surface sets: the colour bytes, or all four on a
// surface that keeps the fourth byte.
constexpr Pixel kColorBits = 0x00FFFFFF;
constexpr Pixel kAllBits = 0xFFFFFFFF;

constexpr Pixel pixelFromColor(COLORREF c) {
    return (Pixel(GetRValue(c)) << 16) | (Pixel(GetGValue(c)) << 8) | Pixel(GetBValue(c));
}

constexpr COLORREF colorFromPixel(Pixel p) {
    return RGB(BYTE((p >> 16) & 0xFF), BYTE((p >> 8) & 0xFF), BYTE(p & 0xFF));
}

class Surface {
public:
    // Owns width × height zeroed (black) pixels.
    Surface(int width, int height);
    // Borrows `pixels`; `stride` is in pixels and may be negative for bottom-up storage.
    Surface(Pixel* pixels, int width, int height, int stride);

    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }
    int stride() const { return m_stride; }
    RECT bounds() const { return {0, 0, m_width, m_height}; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    Pixel* row(int y) { return m_pixels + std::ptrdiff_t(y) * m_stride; }
    const Pixel* row(int y) const { return m_pixels + std::ptrdiff_t(y) * m_stride; }
    Pixel& at(int x, int y) { return row(y)[x]; }
    Pixel at(int x, int y) const { return row(y)[x]; }

    void fill(Pixel p);
    // Reallocates an owning surface to a new size (content becomes black).
    void resize(int width, int height);

private:
    std::vector<Pixel> m_owned;
    Pixel* m_pixels;
    int m_width;
    int m_height;
    int m_stride;
};

} // namespace kavo::gdi
