#pragma once
// The mapping of one axis of a blit from destination to source pixels.
//
// A destination extent of n pixels starting at d covers [d, d + n) for n > 0 and
// [d + n, d) for n < 0; the same holds for the source. The image is mirrored along the axis
// when the two extents differ in sign: the first destination pixel then takes the last
// source pixel.
//
// Nearest-pixel mapping (COLORONCOLOR, and every enlargement): destination pixel i of N
// (0-based from the low end, mirrored if needed) takes source pixel floor((2i + 1)·M / 2N)
// of M, the source pixel under the destination pixel's centre. Equal extents map pixel for
// pixel.
//
// Combining mapping (BLACKONWHITE, WHITEONBLACK and HALFTONE when shrinking, M > N):
// destination pixel i combines source pixels [floor(i·M / N), floor((i + 1)·M / N)), which
// holds at least one pixel (mirrored: what pixel N − 1 − i would). BLACKONWHITE ANDs the
// pixels, WHITEONBLACK ORs them, HALFTONE averages each channel (rounded to nearest).
//
// Destination pixels outside the clip, or whose source pixels all lie outside the source
// image, are dropped; source pixels outside the image are left out of a combination.

#include <cstdint>
#include <vector>

namespace kavo::gdi {

struct AxisMap {
    int begin = 0; // destination pixels [begin, end) are drawn
    int end = 0;
    std::vector<int> first; // per destination pixel from `begin`: first source pixel
    std::vector<int> count; // and how many source pixels it combines (at least 1)
    bool identity = false;  // source pixel = destination pixel + offset
    int offset = 0;

    bool empty() const { return end <= begin; }
    int size() const { return end - begin; }
    // The source pixels the drawn part uses: [sourceBegin(), sourceEnd()).
    int sourceBegin() const;
    int sourceEnd() const;
};

// Maps destination extent (d, dn) onto source extent (s, sn) of a source `sourceSize`
// pixels long, drawing only inside [clipLo, clipHi).
AxisMap mapAxis(std::int64_t d, std::int64_t dn, std::int64_t s, std::int64_t sn, int sourceSize,
                int clipLo, int clipHi, bool combine);

} // namespace kavo::gdi
