#pragma once
// The one blitter behind BitBlt, StretchBlt, PatBlt, StretchDIBits and SetDIBitsToDevice:
// it maps destination pixels to source pixels (stretch.h), converts the source pixels to
// the destination's kind (colour or monochrome), combines them by the stretch mode and
// applies the raster operation.

#include "platform/gdi/rowsource.h"
#include "platform/gdi/surface.h"

namespace kavo::gdi {

struct BlitRequest {
    // Destination rectangle, in surface coordinates; extents may be negative (mirroring).
    int x = 0, y = 0, width = 0, height = 0;
    // Source rectangle, in the source's top-down coordinates.
    int xSrc = 0, ySrc = 0, widthSrc = 0, heightSrc = 0;
    DWORD rop = 0;
    int stretchMode = 3; // COLORONCOLOR
    // The brush colour as the destination stores it (already black or white for a
    // monochrome destination).
    Pixel pattern = 0;
    // The bits of a destination pixel the operation sets: kAllBits on a surface that keeps
    // the fourth byte (a 32-bit DIB section), where the operations work on all 32 bits and
    // copies of 32-bit pixels carry it; kColorBits elsewhere.
    Pixel pixelBits = kColorBits;

    // How source pixels are converted before the operation.
    enum class Convert {
        None,
        MonoToColor, // black (0) bits become `zero`, white (1) bits become `one`
        ColorToMono, // pixels equal to `key` become white, all others black
        ToMono,      // pixels of at least half intensity become white, the others black
    } convert = Convert::None;
    Pixel zero = 0, one = 0, key = 0;
};

// Draws `source` (null for operations without a source) onto `dest` inside `clip`
// (surface coordinates, inside the surface). `source` must not be backed by `dest`.
void blit(Surface& dest, const RECT& clip, RowSource* source, const BlitRequest& request);

// The black or white pixel a monochrome device shows for a colour.
Pixel monoPixel(Pixel color);

} // namespace kavo::gdi
