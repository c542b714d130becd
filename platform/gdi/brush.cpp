/*
 * Makes brush objects and registers them for use as handles, and reports a brush as a LOGBRUSH; a
 * request for the null style gets the shared stock brush instead of a new object.
 */
#include "platform/gdi/brush.h"

#include "platform/gdi/gdi.h"

#include <algorithm>
#include <cstring>

namespace kavo::gdi {

int Brush::describe(int size, void* buffer) const {
    LOGBRUSH log{m_style == Style::Null ? BS_NULL : BS_SOLID, m_color, 0};
    // A null buffer asks for the full size; otherwise at most `size` bytes are written, and a
    // negative size writes none.
    if (!buffer)
        return sizeof log;
    int n = std::clamp<int>(size, 0, sizeof log);
    std::memcpy(buffer, &log, std::size_t(n));
    return n;
}

} // namespace kavo::gdi

using kavo::gdi::Brush;

HBRUSH CreateSolidBrush(COLORREF color) {
    return static_cast<HBRUSH>(
        kavo::gdi::registerObject(std::make_unique<Brush>(Brush::Style::Solid, color)));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
    if (!brush)
        return nullptr;
    if (brush->lbStyle == BS_NULL)
        return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    if (brush->lbStyle != BS_SOLID)
        return nullptr; // hatched and pattern brushes are not offered
    return CreateSolidBrush(brush->lbColor);
}
