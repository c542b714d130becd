/*
 * Holds a style and a colour that are fixed at construction, so a brush can be read through its
 * handle without its look ever changing.
 */
#pragma once
// Brushes: solid colours and the null (hollow) brush.

#include "platform/gdi/gdi_defs.h"
#include "platform/gdi/object.h"

namespace kavo::gdi {

class Brush final : public GdiObject {
public:
    static constexpr ObjectKind Kind = ObjectKind::Brush;

    enum class Style { Solid, Null };

    // The top byte is dropped, so 0x02FF0000 is kept as 0xFF0000.
    Brush(Style style, COLORREF color)
        : GdiObject(Kind), m_style(style), m_color(color & 0xFFFFFF) {}

    Style style() const { return m_style; }
    bool isNull() const { return m_style == Style::Null; }
    COLORREF color() const { return m_color; }

    int describe(int size, void* buffer) const override;

private:
    Style m_style;
    COLORREF m_color;
};

} // namespace kavo::gdi
