#pragma once
// Pens: style, width and colour (kept for the callers that select them; lines are not drawn
// by the raster layer).

#include "platform/gdi/gdi_defs.h"
#include "platform/gdi/object.h"

namespace kavo::gdi {

class Pen final : public GdiObject {
public:
    static constexpr ObjectKind Kind = ObjectKind::Pen;

    Pen(int style, int width, COLORREF color)
        : GdiObject(Kind), m_style(style), m_width(width), m_color(color & 0xFFFFFF) {}

    int style() const { return m_style; }
    int width() const { return m_width; }
    COLORREF color() const { return m_color; }

    int describe(int size, void* buffer) const override;

private:
    int m_style;
    int m_width;
    COLORREF m_color;
};

} // namespace kavo::gdi
