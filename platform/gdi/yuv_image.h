#pragma once
// Pictures in planar 4:2:0 YUV (I420: a full-size luma plane, then half-width, half-height
// Cb and Cr planes), as video decoders deliver them, converted to 0x00RRGGBB pixels straight
// into a surface: the conversion is the one pass a frame takes on its way to the screen.
//
// The arithmetic is fixed point with six fractional bits and saturating 16-bit sums, the same
// in the vector and the scalar code, so both give identical pixels; results are within one
// level of the exact conversion for in-range input.

#include "platform/base/types.h"
#include "platform/gdi/surface.h"

#include <array>
#include <cstdint>

namespace kavo::gdi {

// The conversion's coefficients, derived once per stream from its colour matrix and range.
struct YuvCoefficients {
    std::int16_t luma = 0;       // luma scale, × 2^14
    std::int16_t lumaOffset = 0; // the black level times the luma scale, × 2^6
    std::int16_t redFromCr = 0;  // × 2^14
    std::int16_t greenFromCb = 0;
    std::int16_t greenFromCr = 0;
    std::int16_t blueFromCb = 0; // the part above 1, × 2^14 (the whole exceeds 16 bits)
};

// `kr` and `kb` are the matrix's red and blue luma weights (0.299 and 0.114 for BT.601,
// 0.2126 and 0.0722 for BT.709); `fullRange` when luma spans 0–255 rather than 16–235.
YuvCoefficients yuvCoefficients(double kr, double kb, bool fullRange);

struct YuvImage {
    std::array<const std::uint8_t*, 3> planes{}; // Y, Cb, Cr
    std::array<int, 3> strides{};                // bytes between rows of each plane
    int width = 0;
    int height = 0;
    YuvCoefficients coefficients;
};

// Converts `n` pixels of row `y` from column `x0` on (all inside the image) into `out`.
void convertYuvRow(const YuvImage& image, int y, int x0, int n, Pixel* out);
// The same, one pixel at a time: the reference the vector code is held to.
void convertYuvRowScalar(const YuvImage& image, int y, int x0, int n, Pixel* out);

// Converts the whole image into `target`, which has its size.
void convertYuvImage(const YuvImage& image, Surface& target);

// Draws the whole image unscaled with its top left at (x, y) in the DC's logical
// coordinates, clipped as SetDIBitsToDevice clips. False, with nothing drawn, when the DC
// cannot take it (not a surface DC, or a monochrome one).
bool drawYuvImage(HDC hdc, int x, int y, const YuvImage& image);
// The same, stretched over `dest` (bilinear, see YuvScaler), clipped likewise.
bool drawYuvImage(HDC hdc, const RECT& dest, const YuvImage& image);

} // namespace kavo::gdi
