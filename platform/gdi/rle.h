#pragma once
// Expansion of BI_RLE8 and BI_RLE4 streams into one palette index per pixel.

#include "platform/base/types.h"

#include <span>
#include <vector>

namespace kavo::gdi {

struct RleImage {
    std::vector<BYTE> indices; // width × height, top-down rows
    std::vector<BYTE> defined; // 1 where the stream set the pixel; skipped pixels stay 0
    // False when the stream ran out before its end-of-bitmap mark or moved outside the
    // image; what was decoded up to there is kept.
    bool complete = true;
};

// Expands `stream` for an image of width × height (rows stored bottom-up, as RLE DIBs
// are). Never reads outside `stream` nor writes outside the image; runs that cross the right
// edge are cut there. The caller bounds width × height.
RleImage expandRle(std::span<const BYTE> stream, int width, int height, bool fourBits);

} // namespace kavo::gdi
