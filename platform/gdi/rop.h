#pragma once
// Ternary raster operations over pattern (P), source (S) and destination (D) pixels. The
// operation index (bits 16 to 23 of a ROP code) is a truth table: bit (P·4 + S·2 + D) of
// the index is the result bit for those input bits, applied to every bit of the pixel.

#include "platform/gdi/surface.h"

namespace kavo::gdi {

constexpr unsigned ropIndex(DWORD rop) {
    return (rop >> 16) & 0xFF;
}
constexpr bool ropUsesSource(DWORD rop) {
    return ((ropIndex(rop) >> 2) ^ ropIndex(rop)) & 0x33;
}
constexpr bool ropUsesPattern(DWORD rop) {
    return ((ropIndex(rop) >> 4) ^ ropIndex(rop)) & 0x0F;
}
constexpr bool ropUsesDest(DWORD rop) {
    return ((ropIndex(rop) >> 1) ^ ropIndex(rop)) & 0x55;
}

// The result for one pixel, cut to `bits` (kColorBits or kAllBits).
Pixel ropPixel(unsigned index, Pixel p, Pixel s, Pixel d, Pixel bits = kColorBits);

// dst[i] = rop(pattern, src[i], dst[i]) for i < n. `src` may be null when the operation
// does not use the source. SRCCOPY copies source pixels as they are; every other operation
// sets the `bits` of the result and clears the others (with kColorBits, the fourth byte).
void applyRop(Pixel* dst, const Pixel* src, Pixel pattern, int n, DWORD rop,
              Pixel bits = kColorBits);

} // namespace kavo::gdi
