#pragma once
// out[i] = src[offsets[i]] for i < n, with 0 <= offsets[i] < length: the nearest-pixel
// column map of every stretch. Uses the processor's vector instructions where it has them.

#include "platform/gdi/surface.h"

#include <array>
#include <vector>

namespace kavo::gdi {

void gatherPixels(const Pixel* src, int length, const int* offsets, int n, Pixel* out);

// The same column map prepared once for all the rows of a blit: every group of eight
// destination pixels whose sources lie within eight consecutive source pixels (every
// enlargement) keeps where that window starts and the lanes to pick from it.
class ColumnGather {
public:
    ColumnGather() = default;
    ColumnGather(const int* offsets, int n, int length);
    // out[i] = src[offsets[i]] for i < n, for a source row of `length` pixels.
    void apply(const Pixel* src, Pixel* out) const;

private:
    struct Group {
        int window; // the first source pixel of the window, or -1: the lanes are the offsets
        std::array<int, 8> lanes;
    };
    std::vector<int> m_offsets;
    std::vector<Group> m_groups; // empty without vector instructions
};

// out[i] = the i-th 32-bit pixel stored at `bits` (any alignment) cut to `keep` (kColorBits
// clears the fourth byte), for i < n.
void copyStoredPixels(const BYTE* bits, int n, Pixel* out, Pixel keep);

// Decodes `bytes` bytes of 4-bit indices (high nibble first) into 2·bytes pixels through
// `palette` (16 entries or more).
void expandNibbles(const BYTE* bits, int bytes, const Pixel* palette, Pixel* out);

} // namespace kavo::gdi
