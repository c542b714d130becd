#pragma once
// A planar 4:2:0 picture stretched to another size on its way to pixels, in the same one pass
// as the unscaled conversion: each output row samples the planes bilinearly (at the centres
// of the output pixels, mapped onto the source) into a row of the output size, and the row is
// then converted as an unscaled one is. The chroma planes are sampled at half the output
// width and height, as a 4:2:0 picture of the output size would hold them.
//
// The sampling is exact in fixed point at positions to 1/128 of a source sample (so exact for
// size ratios such as 2×, 1.5× and 2.25×, and within half a step of 1/128 otherwise); the one
// rounding happens when a sample is stored as a byte.
//
// Not thread-safe: a scaler holds its row buffers; use one per drawing thread.

#include "platform/gdi/surface.h"
#include "platform/gdi/yuv_image.h"

#include <array>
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

    // One bilinear tap pair: source samples `first` and `first` + 1 (`first` alone when the
    // source has one sample) and the second one's weight, of 128.
    struct Tap {
        int first = 0;
        int weight = 0;
    };
    // Output position `index` of `to` over `from` source samples, centre-aligned.
    static Tap tap(int index, int from, int to);

    // Eight output columns as two halves of four, each half's pairs taken from `windows`
    // windows of eight samples from its `base` (the first from `base`, the next from `base` +
    // 8, ...) by the byte shuffles `masks` (a window's mask zeroes the bytes it does not hold).
    // No windows: the pairs lie too far apart (ratios over about 5) and are gathered.
    static constexpr int kBlockSamples = 8;
    static constexpr int kBlockWindows = 3;
    struct Block {
        std::array<std::int32_t, 2> base{};
        std::array<std::array<std::uint8_t, 32>, kBlockWindows> masks{};
        int windows = 0;
    };
    static Block block(const std::int32_t* first);

    // The taps of a row's output columns: each column's first source sample, and the pair of
    // 16-bit weights for it and the next (low half, high half); and the columns by eights.
    struct Columns {
        std::vector<std::int32_t> first;
        std::vector<std::int32_t> weights;
        std::vector<Block> blocks;
    };
    static Columns columns(int from, int to);

private:
    // Samples output columns [begin, end) of one plane's row at `vertical` into `out`; the
    // plane is `width` × `height` samples. The source rows of `ahead` (a later output row's)
    // are asked of the cache.
    void sampleRow(const BYTE* plane, int stride, int width, int height, const Tap& vertical,
                   const Tap& ahead, const Columns& columns, int begin, int end, BYTE* out);

    const YuvImage& m_image;
    int m_width;
    int m_height;
    Columns m_lumaColumns;
    Columns m_chromaColumns;
    std::vector<std::uint16_t> m_blended;   // one source row blended vertically, × 128
    std::vector<BYTE> m_y, m_cb, m_cr;      // the sampled output row
    int m_chromaRow = -1;                   // the output chroma row m_cb and m_cr hold,
    int m_chromaBegin = 0, m_chromaEnd = 0; // over these chroma columns
};

// Converts the whole image stretched over `target`.
void convertYuvImageScaled(const YuvImage& image, Surface& target);

} // namespace kavo::gdi
