#pragma once
// Paints laid-out text into a device context's surface: glyph coverage blended in the text
// colour, the cell background in OPAQUE mode, underline, strike-out and prefix underlines.
// Positions are logical; everything written is clipped to the context's clip rectangle, the
// surface, and any rectangle the caller adds, so no coordinate can reach outside them.

#include "platform/gdi/dc.h"
#include "platform/gdi/text/realizedfont.h"
#include "platform/gdi/text/text.h"
#include "platform/gdi/text/textlayout.h"

#include <cstdint>

namespace kavo::gdi {

class TextPainter {
public:
    TextPainter(DeviceContext& dc, RealizedFont& font, const LOGFONTA& logFont);

    // Narrows the clip to a logical rectangle.
    void clipTo(const RECT& logical);
    void fill(const RECT& logical, COLORREF color);
    // Draws `line` with the top left of its cell at logical (x, y).
    void drawLine(const TextLine& line, std::int64_t x, std::int64_t y, bool opaque);

private:
    struct Box {
        std::int64_t left, top, right, bottom;
    };

    Box toSurface(std::int64_t left, std::int64_t top, std::int64_t right,
                  std::int64_t bottom) const;
    void fillSurface(Box box, Pixel pixel);
    void drawGlyph(const Glyph& glyph, std::int64_t penX, std::int64_t baseline);

    DeviceContext& m_dc;
    RealizedFont& m_font;
    const LOGFONTA& m_logFont;
    Box m_clip;
    Pixel m_textPixel;
};

} // namespace kavo::gdi
