/*
 * Draws lines of text into a surface, working in 64-bit surface coordinates. The constructor sets
 * a clip box from the context and the surface, and clipTo() can only shrink it. Callers pass
 * logical positions; toSurface() adds the context's origin, and fillSurface() and drawGlyph() then
 * intersect the result with the clip before touching a pixel. drawLine() paints back to front:
 * background, glyphs with their prefix underlines, then the underline and strike-out of the whole
 * line.
 */
#include "platform/gdi/text/textpainter.h"

#include <algorithm>

namespace kavo::gdi {

namespace {

constexpr int kOpaque = 255;

Pixel blend(Pixel under, Pixel over, int coverage) {
    if (coverage >= kOpaque)
        return over;
    auto channel = [&](int shift) {
        const int d = int((under >> shift) & 0xFF);
        const int s = int((over >> shift) & 0xFF);
        // Division truncates toward zero, so the bias takes the sign of the difference to round to
        // the nearest value both ways. At coverage 128, going from 0 to 255 gives 128 and going
        // from 255 to 0 gives 127.
        return Pixel(d + ((s - d) * coverage + (s >= d ? 127 : -127)) / 255) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

} // namespace

// The text colour is converted once here, so a later change to the context's text colour does not
// reach this painter; the background colour is read at each drawLine(). The logFont is kept by
// reference and must outlive the painter.
TextPainter::TextPainter(DeviceContext& dc, RealizedFont& font, const LOGFONTA& logFont)
    : m_dc(dc), m_font(font), m_logFont(logFont), m_textPixel(pixelFromColor(dc.textColor)) {
    const std::int64_t width = dc.surface ? dc.surface->width() : 0;
    const std::int64_t height = dc.surface ? dc.surface->height() : 0;
    // The context's clip is already in surface coordinates, so no origin is added. Without a
    // surface the width and height are 0, which leaves the clip empty.
    m_clip = {std::max<std::int64_t>(dc.clip.left, 0), std::max<std::int64_t>(dc.clip.top, 0),
              std::min<std::int64_t>(dc.clip.right, width),
              std::min<std::int64_t>(dc.clip.bottom, height)};
}

TextPainter::Box TextPainter::toSurface(std::int64_t left, std::int64_t top, std::int64_t right,
                                        std::int64_t bottom) const {
    return {left + m_dc.origin.x, top + m_dc.origin.y, right + m_dc.origin.x,
            bottom + m_dc.origin.y};
}

void TextPainter::clipTo(const RECT& r) {
    const Box b = toSurface(r.left, r.top, r.right, r.bottom);
    // Rectangles that do not overlap leave left >= right or top >= bottom, which the drawing
    // methods treat as nothing to paint.
    m_clip = {std::max(m_clip.left, b.left), std::max(m_clip.top, b.top),
              std::min(m_clip.right, b.right), std::min(m_clip.bottom, b.bottom)};
}

void TextPainter::fill(const RECT& r, COLORREF color) {
    fillSurface(toSurface(r.left, r.top, r.right, r.bottom), pixelFromColor(color));
}

void TextPainter::fillSurface(Box b, Pixel pixel) {
    const std::int64_t left = std::max(b.left, m_clip.left);
    const std::int64_t right = std::min(b.right, m_clip.right);
    const std::int64_t top = std::max(b.top, m_clip.top);
    const std::int64_t bottom = std::min(b.bottom, m_clip.bottom);
    if (!m_dc.surface || left >= right || top >= bottom)
        return;
    // After clipping, y lies within the surface's rows, so narrowing it to int loses nothing.
    for (std::int64_t y = top; y < bottom; ++y)
        std::fill(m_dc.surface->row(int(y)) + left, m_dc.surface->row(int(y)) + right, pixel);
}

void TextPainter::drawGlyph(const Glyph& g, std::int64_t penX, std::int64_t baseline) {
    // The glyph's top counts upward from the baseline, while surface rows count downward, hence
    // the subtraction.
    const Box b = toSurface(penX + g.left, baseline - g.top, penX + g.left + g.width,
                            baseline - g.top + g.height);
    const std::int64_t left = std::max(b.left, m_clip.left);
    const std::int64_t right = std::min(b.right, m_clip.right);
    const std::int64_t top = std::max(b.top, m_clip.top);
    const std::int64_t bottom = std::min(b.bottom, m_clip.bottom);
    if (!m_dc.surface || left >= right || top >= bottom)
        return;
    for (std::int64_t y = top; y < bottom; ++y) {
        // Skips the rows and columns that were clipped away; rows are packed g.width bytes apart.
        // A glyph 8 wide whose box starts at (-3, -2), with the clip at 0, begins at byte 2 * 8 +
        // 3 = 19.
        const std::uint8_t* coverage = g.coverage.data() + (y - b.top) * g.width + (left - b.left);
        Pixel* out = m_dc.surface->row(int(y));
        for (std::int64_t x = left; x < right; ++x, ++coverage)
            if (*coverage)
                out[x] = blend(out[x], m_textPixel, *coverage);
    }
}

void TextPainter::drawLine(const TextLine& line, std::int64_t x, std::int64_t y, bool opaque) {
    const FontMetrics& m = m_font.metrics();
    // Comes before the glyphs, which blend with what is already on the surface, and before the
    // early return below.
    if (opaque)
        fillSurface(toSurface(x, y, x + line.width, y + m.height), pixelFromColor(m_dc.bkColor));
    const std::int64_t baseline = y + m.ascent;
    // Glyphs of a line lie within its cell, give or take overhangs: a line wholly outside
    // the clip draws nothing.
    const Box cell = toSurface(x - m.height, y, x + line.width + m.height, y + m.height);
    if (cell.bottom <= m_clip.top || cell.top >= m_clip.bottom || cell.right <= m_clip.left ||
        cell.left >= m_clip.right)
        return;

    for (const PlacedChar& c : line.chars) {
        const std::int64_t penX = x + c.x;
        // Control characters and blanks have no glyph drawn, but their advance is already in the
        // positions and they can still carry a prefix underline.
        if (c.ch.code >= 0x20 && c.ch.code != 0x7F && c.ch.code != U' ')
            drawGlyph(m_font.glyph(c.ch.code), penX, baseline);
        if (c.underlined)
            fillSurface(toSurface(penX, baseline + m.underlineOffset, penX + c.advance,
                                  baseline + m.underlineOffset + m.underlineThickness),
                        m_textPixel);
    }
    // Drawn as one bar over the full line width, so it also runs under blanks. With y 10, ascent
    // 12 and offset 1, the bar starts at row 23 before the origin is added.
    if (m_logFont.lfUnderline)
        fillSurface(toSurface(x, baseline + m.underlineOffset, x + line.width,
                              baseline + m.underlineOffset + m.underlineThickness),
                    m_textPixel);
    if (m_logFont.lfStrikeOut)
        fillSurface(toSurface(x, baseline - m.strikeoutOffset, x + line.width,
                              baseline - m.strikeoutOffset + m.strikeoutThickness),
                    m_textPixel);
}

} // namespace kavo::gdi
