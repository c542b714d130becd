/*
 * Combines pattern, source and destination pixels, a run at a time, by a ternary raster operation.
 * applyRop gives common indices their own loops and sends the others pixel by pixel to ropPixel,
 * which evaluates the truth table itself. A dedicated loop is a shortcut: its colour bits must
 * match what the table yields.
 */
#include "platform/gdi/rop.h"

#include <cstring>

namespace kavo::gdi {

namespace {

// Masking after `f` matters for inverting operations: ~s alone would set bits outside `bits`.
template <typename F> void each(Pixel* dst, const Pixel* src, int n, Pixel bits, F f) {
    for (int i = 0; i < n; ++i)
        dst[i] = f(src[i], dst[i]) & bits;
}

} // namespace

Pixel ropPixel(unsigned index, Pixel p, Pixel s, Pixel d, Pixel bits) {
    Pixel result = 0;
    for (unsigned term = 0; term < 8; ++term) {
        if (!((index >> term) & 1))
            continue;
        // Each term is ones exactly where the input bits spell its number. Index 0x88 has bits 3
        // and 7 set: (~p & s & d) | (p & s & d), which is s & d.
        result |= (term & 4 ? p : ~p) & (term & 2 ? s : ~s) & (term & 1 ? d : ~d);
    }
    return result & bits;
}

void applyRop(Pixel* dst, const Pixel* src, Pixel pat, int n, DWORD rop, Pixel bits) {
    if (n <= 0)
        return;
    const unsigned index = ropIndex(rop);
    switch (index) {
    case 0xCC: // SRCCOPY
        // No mask is applied, so the fourth byte travels along; memcpy requires that the two runs
        // do not overlap.
        std::memcpy(dst, src, std::size_t(n) * sizeof(Pixel));
        return;
    case 0x88:
        each(dst, src, n, bits, [](Pixel s, Pixel d) { return s & d; });
        return;
    case 0x66:
        each(dst, src, n, bits, [](Pixel s, Pixel d) { return s ^ d; });
        return;
    case 0xEE:
        each(dst, src, n, bits, [](Pixel s, Pixel d) { return s | d; });
        return;
    case 0x33:
        each(dst, src, n, bits, [](Pixel s, Pixel) { return ~s; });
        return;
    case 0x44:
        each(dst, src, n, bits, [](Pixel s, Pixel d) { return s & ~d; });
        return;
    case 0x11:
        each(dst, src, n, bits, [](Pixel s, Pixel d) { return ~(s | d); });
        return;
    case 0xBB:
        each(dst, src, n, bits, [](Pixel s, Pixel d) { return ~s | d; });
        return;
    case 0xC0:
        each(dst, src, n, bits, [pat](Pixel s, Pixel) { return pat & s; });
        return;
    case 0xAA:
        return; // D
    case 0x00:
        std::memset(dst, 0, std::size_t(n) * sizeof(Pixel));
        return;
    case 0xFF:
        for (int i = 0; i < n; ++i)
            dst[i] = bits;
        return;
    case 0xF0:
        for (int i = 0; i < n; ++i)
            dst[i] = pat & bits;
        return;
    case 0x0F:
        for (int i = 0; i < n; ++i)
            dst[i] = ~pat & bits;
        return;
    case 0x55:
        for (int i = 0; i < n; ++i)
            dst[i] = ~dst[i] & bits;
        return;
    case 0x5A:
        for (int i = 0; i < n; ++i)
            dst[i] = (pat ^ dst[i]) & bits;
        return;
    default:
        // Zero may stand in for a null source: an index that ignores S gives the same result for
        // either value of S.
        for (int i = 0; i < n; ++i)
            dst[i] = ropPixel(index, pat, src ? src[i] : 0, dst[i], bits);
        return;
    }
}

} // namespace kavo::gdi
