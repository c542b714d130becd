#pragma once
// out[i] = src[offsets[i]] for i < n, with 0 <= offsets[i] < length: the nearest-pixel
// column map of every stretch. Uses the processor's vector instructions where it has them.

#include "platform/gdi/surface.h"

namespace kavo::gdi {

void gatherPixels(const Pixel* src, int length, const int* offsets, int n, Pixel* out);

// Decodes `bytes` bytes of 4-bit indices (high nibble first) into 2·bytes pixels through
// `palette` (16 entries or more).
// out[i] = the i-th 32-bit pixel stored at `bits` (any alignment) with its top byte cleared,
// for i < n.
void copyStoredPixels(const BYTE* bits, int n, Pixel* out);

void expandNibbles(const BYTE* bits, int bytes, const Pixel* palette, Pixel* out);

} // namespace kavo::gdi
