#pragma once
// The nearest-pixel column map of a stretch from 4-bit rows, prepared once for all the rows
// of a blit: destination pixels come straight from the packed indices, through the palette,
// without decoding the source row into pixels first. Uses SSSE3 byte shuffles where the
// processor has them: each group of sixteen destination columns whose sources lie within
// sixteen consecutive source columns keeps the byte its window starts at and the lanes to
// pick from it.

#include "platform/gdi/surface.h"

#include <array>
#include <vector>

namespace kavo::gdi {

class NibbleGather {
public:
    // Destination column i takes source column columns[i] (0 <= columns[i] < width) of rows
    // of `width` 4-bit indices, the first in the high nibble of byte 0.
    NibbleGather(std::vector<int> columns, int width);
    // out[i] = palette[index of source column columns[i] in `bits`], for every column i;
    // `palette` has 16 entries of the form 0x00RRGGBB.
    void apply(const BYTE* bits, const Pixel* palette, Pixel* out) const;

private:
    struct Group {
        int byte; // the first byte of the window, or -1: the group is looked up one by one
        std::array<BYTE, 16> lanes; // nibble positions from the start of the window
    };
    std::vector<int> m_columns;
    std::vector<Group> m_groups; // empty without vector instructions
};

} // namespace kavo::gdi
