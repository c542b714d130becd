#pragma once
// A planar 4:2:0 picture stretched to another size on its way to pixels, in the same one pass
// as the unscaled conversion: each output row samples the planes bilinearly (at the centres
// of the output pixels, mapped onto the source) into a row of the output size, and the row is
// then converted as an unscaled one is. The chroma planes are sampled at half the output
// width, as a 4:2:0 picture of the output size would hold them.
//
// The sampling is exact in fixed point when the size ratios are multiples of 1/256 (2×, 1.5×,
// 2.25×, …), and within half a step of 1/256 of a source pixel otherwise; the one rounding
// happens when a sample is stored as a byte.
//
// Not thread-safe: a scaler holds its row buffers; use one per drawing thread.

#include "platform/gdi/surface.h"
#include "platform/gdi/yuv_image.h"

#include <cstdint>
#include <vector>

namespace kavo::gdi {

class YuvScaler {
public:
    // `image` must outlive the scaler; `width` and `height` are the output size (both > 0).
    YuvScaler(const YuvImage& image, int width, int height);

    // Converts `n` pixels of output row `y` from output column `x0` on (all inside the
    // output) into `out`.
    void convertRow(int y, int x0, int n, Pixel* out);

    // One bilinear tap pair: the two source samples and the second one's weight (of 256).
    struct Tap {
        int first = 0;
        int second = 0;
        int weight = 0;
    };
    // The taps of output positions 0 … to−1 over `from` source samples, centre-aligned.
    static std::vector<Tap> taps(int from, int to);
    static Tap tap(int index, int from, int to);

private:
    // Samples output columns [begin, end) of one plane's row at `vertical` into `out`.
    void sampleRow(const BYTE* plane, int stride, const Tap& vertical,
                   const std::vector<Tap>& columns, int begin, int end, BYTE* out);

    const YuvImage& m_image;
    int m_width;
    int m_height;
    std::vector<Tap> m_lumaColumns;
    std::vector<Tap> m_chromaColumns;
    std::vector<std::uint16_t> m_blended; // one source row blended vertically, × 256
    std::vector<BYTE> m_y, m_cb, m_cr;    // the sampled output row
};

// Converts the whole image stretched over `target`.
void convertYuvImageScaled(const YuvImage& image, Surface& target);

} // namespace kavo::gdi
