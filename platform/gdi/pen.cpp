/*
 * Creates pens for the PS_SOLID to PS_INSIDEFRAME styles and describes them as a LOGPEN, with the
 * width in the x member of its point.
 */
#include "platform/gdi/pen.h"

#include "platform/gdi/gdi.h"

#include <algorithm>
#include <cstring>

namespace kavo::gdi {

int Pen::describe(int size, void* buffer) const {
    LOGPEN log{UINT(m_style), {m_width, 0}, m_color};
    if (!buffer)
        return sizeof log;
    // A short buffer gets the leading bytes only, and a negative size copies nothing.
    int n = std::clamp<int>(size, 0, sizeof log);
    std::memcpy(buffer, &log, std::size_t(n));
    return n;
}

} // namespace kavo::gdi

HPEN CreatePen(int style, int width, COLORREF color) {
    if (style < PS_SOLID || style > PS_INSIDEFRAME)
        return nullptr;
    return static_cast<HPEN>(
        kavo::gdi::registerObject(std::make_unique<kavo::gdi::Pen>(style, width, color)));
}
