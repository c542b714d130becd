/*
 * Turns rows of Y, Cb and Cr bytes into pixels, with vector code where the processor has it, and
 * draws pictures through a device context. convertYuvRow does an odd first column in scalar code,
 * then hands what is left to the 32-pixel, 16-pixel and one-pixel loops in turn. These repeat the
 * same multiplies, shifts and saturations in the same order, so a change to one must be made in
 * the others or their pixels differ. Drawing clips in drawRows first and converts just the visible
 * part of each row straight into the surface, from the image itself or through YuvScaler.
 */
#include "platform/gdi/yuv_image.h"

#include "platform/gdi/access.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/yuv_scaler.h"

#include <algorithm>
#include <cmath>

#if defined(__x86_64__)
#include "platform/gdi/cpu.h"

#include <immintrin.h>
#endif

namespace kavo::gdi {

namespace {

// The fixed-point steps shared by both paths: luma and chroma enter as value × 256, products
// keep their high 16 bits, and sums saturate at 16 bits (anything past the limits ends up at
// 0 or 255 anyway).
constexpr int kLumaBlack = 16;
// Limited-range luma has 219 steps (16 to 235) and chroma 224 (16 to 240); both are stretched to
// 255.
constexpr double kLimitedLumaScale = 255.0 / 219.0;
constexpr double kLimitedChromaScale = 255.0 / 224.0;
constexpr double kCoefficientOne = 16384.0; // 2^14
// A sample carries 8 fraction bits and a coefficient 14; dropping 16 from the product leaves 6, so
// every sum is a channel value × 64.
constexpr int kFractionBits = 6;
constexpr int kRounding = 1 << (kFractionBits - 1);

// The largest factor that fits is 32767 / 16384, just under 2; larger values are held there and
// negative ones become 0.
std::int16_t coefficient(double value) {
    return std::int16_t(std::clamp(std::lround(value * kCoefficientOne), 0L, 32767L));
}

// Mirrors the saturating 16-bit adds and subtracts of the vector code, so the scalar sums stop at
// the same limits.
int saturate16(int v) {
    return std::clamp(v, -32768, 32767);
}

// Unsigned because luma × 256 reaches 65280, past the signed 16-bit range; it matches mulhi_epu16.
int highUnsigned(int a, int b) {
    return int((std::uint32_t(a) * std::uint32_t(b)) >> 16);
}

// The shift rounds negative products down, not towards zero, just as mulhi_epi16 does: −1 × 1
// gives −1.
int highSigned(int a, int b) {
    return (a * b) >> 16;
}

// Rounds to nearest and clamps: a sum of 16320 gives (16320 + 32) >> 6 = 255, and −100 gives −2,
// held at 0.
BYTE toChannel(int sum) {
    return BYTE(std::clamp(saturate16(sum + kRounding) >> kFractionBits, 0, 255));
}

// With limited-range coefficients, Y = 16 gives 4096 × 19077 >> 16 = 1192, less the offset 1192,
// so black is exactly 0; Y = 235 gives 17512 − 1192 = 16320, which becomes 255.
Pixel convertPixel(const YuvCoefficients& k, int y, int cb, int cr) {
    int luma = highUnsigned(y << 8, k.luma) - k.lumaOffset;
    int b = (cb << 8) - 0x8000; // (Cb − 128) × 256
    int r = (cr << 8) - 0x8000;
    int red = saturate16(luma + highSigned(r, k.redFromCr));
    int green =
        saturate16(saturate16(luma - highSigned(b, k.greenFromCb)) - highSigned(r, k.greenFromCr));
    // blueFromCb holds the factor less 1, so the missing whole Cb is added here: b is × 256, and b
    // >> 2 brings it to the × 64 of the sums.
    int blue = saturate16(saturate16(luma + highSigned(b, k.blueFromCb)) + (b >> 2));
    return (Pixel(toChannel(red)) << 16) | (Pixel(toChannel(green)) << 8) | toChannel(blue);
}

#if defined(__x86_64__)
// The coefficients in every 16-bit lane, set up once a row.
struct SseCoefficients {
    __m128i luma, lumaOffset, redFromCr, greenFromCb, greenFromCr, blueFromCb;
};

SseCoefficients sseCoefficients(const YuvCoefficients& k) {
    return {_mm_set1_epi16(k.luma),        _mm_set1_epi16(k.lumaOffset),
            _mm_set1_epi16(k.redFromCr),   _mm_set1_epi16(k.greenFromCb),
            _mm_set1_epi16(k.greenFromCr), _mm_set1_epi16(k.blueFromCb)};
}

// Eight pixels a channel, still × 64 and signed; toChannels8 rounds and clamps them.
struct Channels16 {
    __m128i red, green, blue;
};

// Takes luma × 256 unsigned and chroma × 256 signed around zero. The luma subtraction needs no
// saturation, as a high product stays below 32768 and the offset is small; the later sums saturate
// in the order convertPixel uses.
Channels16 convert8(const SseCoefficients& k, __m128i y, __m128i cb, __m128i cr) {
    const __m128i luma = _mm_sub_epi16(_mm_mulhi_epu16(y, k.luma), k.lumaOffset);
    Channels16 c;
    c.red = _mm_adds_epi16(luma, _mm_mulhi_epi16(cr, k.redFromCr));
    c.green = _mm_subs_epi16(_mm_subs_epi16(luma, _mm_mulhi_epi16(cb, k.greenFromCb)),
                             _mm_mulhi_epi16(cr, k.greenFromCr));
    c.blue = _mm_adds_epi16(_mm_adds_epi16(luma, _mm_mulhi_epi16(cb, k.blueFromCb)),
                            _mm_srai_epi16(cb, 2));
    return c;
}

// The pack saturates signed words to 0–255, which stands in for the clamp in toChannel. `low`
// fills the first eight bytes and `high` the last eight.
__m128i toChannels8(__m128i low, __m128i high) {
    const __m128i rounding = _mm_set1_epi16(kRounding);
    return _mm_packus_epi16(_mm_srai_epi16(_mm_adds_epi16(low, rounding), kFractionBits),
                            _mm_srai_epi16(_mm_adds_epi16(high, rounding), kFractionBits));
}

// Sixteen pixels from an even column: sixteen luma bytes and eight of each chroma plane.
void convert16(const SseCoefficients& k, const BYTE* y, const BYTE* cb, const BYTE* cr,
               Pixel* out) {
    const __m128i zero = _mm_setzero_si128();
    // Flipping the top bit of a chroma word subtracts 0x8000: Cb = 128 becomes 0 and Cb = 0
    // becomes −32768.
    const __m128i bias = _mm_set1_epi16(std::int16_t(0x8000));
    __m128i luma = _mm_loadu_si128(reinterpret_cast<const __m128i*>(y));
    // Loads exactly the eight chroma bytes the block uses, so nothing past them is read at the end
    // of a row.
    __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(cb));
    __m128i r = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(cr));
    b = _mm_unpacklo_epi8(b, b); // each chroma sample serves two columns
    r = _mm_unpacklo_epi8(r, r);
    // With zero as the first operand each byte lands in the high half of its word, which is the ×
    // 256 that convert8 expects.
    Channels16 low =
        convert8(k, _mm_unpacklo_epi8(zero, luma), _mm_xor_si128(_mm_unpacklo_epi8(zero, b), bias),
                 _mm_xor_si128(_mm_unpacklo_epi8(zero, r), bias));
    Channels16 high =
        convert8(k, _mm_unpackhi_epi8(zero, luma), _mm_xor_si128(_mm_unpackhi_epi8(zero, b), bias),
                 _mm_xor_si128(_mm_unpackhi_epi8(zero, r), bias));
    __m128i red = toChannels8(low.red, high.red);
    __m128i green = toChannels8(low.green, high.green);
    __m128i blue = toChannels8(low.blue, high.blue);
    // A pixel lies in memory as blue, green, red, zero (little-endian), so bytes are paired
    // blue-green and red-zero, and then the pairs are interleaved as words.
    __m128i blueGreenLow = _mm_unpacklo_epi8(blue, green);
    __m128i blueGreenHigh = _mm_unpackhi_epi8(blue, green);
    __m128i redLow = _mm_unpacklo_epi8(red, zero);
    __m128i redHigh = _mm_unpackhi_epi8(red, zero);
    auto* o = reinterpret_cast<__m128i*>(out);
    _mm_storeu_si128(o, _mm_unpacklo_epi16(blueGreenLow, redLow));
    _mm_storeu_si128(o + 1, _mm_unpackhi_epi16(blueGreenLow, redLow));
    _mm_storeu_si128(o + 2, _mm_unpacklo_epi16(blueGreenHigh, redHigh));
    _mm_storeu_si128(o + 3, _mm_unpackhi_epi16(blueGreenHigh, redHigh));
}

// The same steps on thirty-two pixels from an even column. The byte unpacks work within each
// 128-bit half, so the chroma halves are placed one per half first and the finished pixels
// are put back in order when stored.
struct Avx2Coefficients {
    __m256i luma, lumaOffset, redFromCr, greenFromCb, greenFromCr, blueFromCb;
};

__attribute__((target("avx2"))) Avx2Coefficients avx2Coefficients(const YuvCoefficients& k) {
    return {_mm256_set1_epi16(k.luma),        _mm256_set1_epi16(k.lumaOffset),
            _mm256_set1_epi16(k.redFromCr),   _mm256_set1_epi16(k.greenFromCb),
            _mm256_set1_epi16(k.greenFromCr), _mm256_set1_epi16(k.blueFromCb)};
}

struct Channels32 {
    __m256i red, green, blue;
};

// Compiled for AVX2 whatever the build's baseline, as are its companions; they may run only after
// hasAvx2() has said yes.
__attribute__((target("avx2"))) Channels32 convert16x2(const Avx2Coefficients& k, __m256i y,
                                                       __m256i cb, __m256i cr) {
    const __m256i luma = _mm256_sub_epi16(_mm256_mulhi_epu16(y, k.luma), k.lumaOffset);
    Channels32 c;
    c.red = _mm256_adds_epi16(luma, _mm256_mulhi_epi16(cr, k.redFromCr));
    c.green = _mm256_subs_epi16(_mm256_subs_epi16(luma, _mm256_mulhi_epi16(cb, k.greenFromCb)),
                                _mm256_mulhi_epi16(cr, k.greenFromCr));
    c.blue = _mm256_adds_epi16(_mm256_adds_epi16(luma, _mm256_mulhi_epi16(cb, k.blueFromCb)),
                               _mm256_srai_epi16(cb, 2));
    return c;
}

// Packs within each half. `low` holds columns 0–7 and 16–23 and `high` 8–15 and 24–31, so the
// result is in column order without a permute.
__attribute__((target("avx2"))) __m256i toChannels8x2(__m256i low, __m256i high) {
    const __m256i rounding = _mm256_set1_epi16(kRounding);
    return _mm256_packus_epi16(_mm256_srai_epi16(_mm256_adds_epi16(low, rounding), kFractionBits),
                               _mm256_srai_epi16(_mm256_adds_epi16(high, rounding), kFractionBits));
}

// Sixteen chroma bytes, doubled so that each serves two columns: columns 0–15 in the low
// half, 16–31 in the high one.
__attribute__((target("avx2"))) __m256i doubledChroma(const BYTE* chroma) {
    __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chroma));
    // 0x50 selects quarters 0, 0, 1, 1: chroma bytes 0–7 go to the low half and 8–15 to the high
    // one, where the in-half unpack can double them.
    __m256i halves = _mm256_permute4x64_epi64(_mm256_castsi128_si256(c), 0x50);
    return _mm256_unpacklo_epi8(halves, halves);
}

__attribute__((target("avx2"))) void convert32(const Avx2Coefficients& k, const BYTE* y,
                                               const BYTE* cb, const BYTE* cr, Pixel* out) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i bias = _mm256_set1_epi16(std::int16_t(0x8000));
    __m256i luma = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(y));
    __m256i b = doubledChroma(cb);
    __m256i r = doubledChroma(cr);
    Channels32 low = convert16x2(k, _mm256_unpacklo_epi8(zero, luma),
                                 _mm256_xor_si256(_mm256_unpacklo_epi8(zero, b), bias),
                                 _mm256_xor_si256(_mm256_unpacklo_epi8(zero, r), bias));
    Channels32 high = convert16x2(k, _mm256_unpackhi_epi8(zero, luma),
                                  _mm256_xor_si256(_mm256_unpackhi_epi8(zero, b), bias),
                                  _mm256_xor_si256(_mm256_unpackhi_epi8(zero, r), bias));
    __m256i red = toChannels8x2(low.red, high.red);
    __m256i green = toChannels8x2(low.green, high.green);
    __m256i blue = toChannels8x2(low.blue, high.blue);
    __m256i blueGreenLow = _mm256_unpacklo_epi8(blue, green);
    __m256i blueGreenHigh = _mm256_unpackhi_epi8(blue, green);
    __m256i redLow = _mm256_unpacklo_epi8(red, zero);
    __m256i redHigh = _mm256_unpackhi_epi8(red, zero);
    // Columns 0–3 | 16–19, 4–7 | 20–23, 8–11 | 24–27 and 12–15 | 28–31.
    __m256i a = _mm256_unpacklo_epi16(blueGreenLow, redLow);
    __m256i e = _mm256_unpackhi_epi16(blueGreenLow, redLow);
    __m256i c = _mm256_unpacklo_epi16(blueGreenHigh, redHigh);
    __m256i d = _mm256_unpackhi_epi16(blueGreenHigh, redHigh);
    auto* o = reinterpret_cast<__m256i*>(out);
    // 0x20 joins the low halves of two registers (columns 0–7, then 8–15), and 0x31 the high
    // halves (16–23, then 24–31).
    _mm256_storeu_si256(o, _mm256_permute2x128_si256(a, e, 0x20));
    _mm256_storeu_si256(o + 1, _mm256_permute2x128_si256(c, d, 0x20));
    _mm256_storeu_si256(o + 2, _mm256_permute2x128_si256(a, e, 0x31));
    _mm256_storeu_si256(o + 3, _mm256_permute2x128_si256(c, d, 0x31));
}
#endif

// Starts of whole rows, not of the span: callers add the column themselves, halved for chroma.
struct RowPointers {
    const BYTE* y;
    const BYTE* cb;
    const BYTE* cr;
};

// Rows 0 and 1 share chroma row 0, rows 2 and 3 share row 1. The offset is computed in ptrdiff_t
// so that a large plane does not overflow int.
RowPointers rowPointers(const YuvImage& image, int y) {
    return {image.planes[0] + std::ptrdiff_t(y) * image.strides[0],
            image.planes[1] + std::ptrdiff_t(y / 2) * image.strides[1],
            image.planes[2] + std::ptrdiff_t(y / 2) * image.strides[2]};
}

// Chroma is indexed by the absolute column, so a span may start on an odd one. A count of zero or
// less writes nothing.
void convertScalar(const YuvCoefficients& k, const RowPointers& row, int x0, int n, Pixel* out) {
    for (int i = 0; i < n; ++i) {
        int x = x0 + i;
        out[i] = convertPixel(k, row.y[x], row.cb[x / 2], row.cr[x / 2]);
    }
}

#if defined(__x86_64__)
// Whole vector blocks of a row span starting on an even column; returns how many pixels
// they covered.
int convertSse2(const YuvCoefficients& coefficients, const RowPointers& row, int x0, int n,
                Pixel* out) {
    const SseCoefficients k = sseCoefficients(coefficients);
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        int x = x0 + i;
        convert16(k, row.y + x, row.cb + x / 2, row.cr + x / 2, out + i);
    }
    return i;
}

// `x0` must be even, as for convertSse2; steps of 32 keep each block's first column even.
__attribute__((target("avx2"))) int convertAvx2(const YuvCoefficients& coefficients,
                                                const RowPointers& row, int x0, int n, Pixel* out) {
    const Avx2Coefficients k = avx2Coefficients(coefficients);
    int i = 0;
    for (; i + 32 <= n; i += 32) {
        int x = x0 + i;
        convert32(k, row.y + x, row.cb + x / 2, row.cr + x / 2, out + i);
    }
    return i;
}
#endif

} // namespace

// `kr` + `kb` must stay below 1, since the green terms divide by the remainder. For BT.601 in
// limited range, red from Cr is 1.402 × 255 / 224 = 1.596, stored as 26149. Blue from Cb is 2.017,
// too large for 16 bits, so 1.017 is stored as 16666.
YuvCoefficients yuvCoefficients(double kr, double kb, bool fullRange) {
    const double kg = 1.0 - kr - kb;
    const double lumaScale = fullRange ? 1.0 : kLimitedLumaScale;
    const double chromaScale = fullRange ? 1.0 : kLimitedChromaScale;
    YuvCoefficients k;
    k.luma = coefficient(lumaScale);
    k.lumaOffset =
        std::int16_t(fullRange ? 0 : std::lround(kLumaBlack * lumaScale * (1 << kFractionBits)));
    k.redFromCr = coefficient(2.0 * (1.0 - kr) * chromaScale);
    k.greenFromCb = coefficient(2.0 * kb * (1.0 - kb) / kg * chromaScale);
    k.greenFromCr = coefficient(2.0 * kr * (1.0 - kr) / kg * chromaScale);
    k.blueFromCb = coefficient(2.0 * (1.0 - kb) * chromaScale - 1.0);
    return k;
}

void convertYuvRowScalar(const YuvImage& image, int y, int x0, int n, Pixel* out) {
    convertScalar(image.coefficients, rowPointers(image, y), x0, n, out);
}

// Example with AVX2, `x0` = 5 and `n` = 60: one scalar pixel reaches column 6, then 32 and 16
// vector pixels leave 11 for the scalar tail.
void convertYuvRow(const YuvImage& image, int y, int x0, int n, Pixel* out) {
    const RowPointers row = rowPointers(image, y);
    int i = 0;
#if defined(__x86_64__)
    // Vector blocks start on an even column, where a chroma sample begins.
    if (n > 0 && (x0 & 1)) {
        // Without this step a block would give both columns of a pair the wrong neighbour's
        // chroma. The test of `n` keeps an empty span from writing a pixel.
        convertScalar(image.coefficients, row, x0, 1, out);
        i = 1;
    }
    if (hasAvx2())
        i += convertAvx2(image.coefficients, row, x0 + i, n - i, out + i);
    i += convertSse2(image.coefficients, row, x0 + i, n - i, out + i);
#endif
    convertScalar(image.coefficients, row, x0 + i, n - i, out + i);
}

// Loop bounds come from the image and nothing is clipped here, so `target` must have room for all
// its rows and columns.
void convertYuvImage(const YuvImage& image, Surface& target) {
    for (int y = 0; y < image.height; ++y)
        convertYuvRow(image, y, 0, image.width, target.row(y));
}

namespace {

// Calls `convert(row, x0, n, out)` for each visible row of `dest` (logical coordinates) in
// output coordinates of `dest`, with `out` in the surface. False when the DC cannot take it.
template <typename Convert> bool drawRows(HDC hdc, const RECT& dest, Convert&& convert) {
    DeviceContext* dc = lookupDC(hdc);
    if (!dc || !dc->surface || dc->isMonochrome())
        return false;
    // Kept unclipped, so that subtracting them below gives offsets into `dest`: with left = −10
    // and the clip starting at 0, conversion begins at column 10.
    const int left = toSurface(int(dest.left), dc->origin.x);
    const int top = toSurface(int(dest.top), dc->origin.y);
    RECT area = intersect(
        {left, top, left + int(dest.right - dest.left), top + int(dest.bottom - dest.top)},
        dc->clip);
    // Keeps the row pointers inside the surface even if the clip reaches beyond it. An empty
    // result counts as success, as there is nothing to draw.
    area = intersect(area, dc->surface->bounds());
    if (isEmpty(area))
        return true;
    // Held until the function returns, so it covers every row written below.
    SurfaceAccess access(*dc, true);
    const int n = int(area.right - area.left);
    for (LONG row = area.top; row < area.bottom; ++row)
        convert(int(row - top), int(area.left - left), n, dc->surface->row(int(row)) + area.left);
    return true;
}

} // namespace

// The destination has the image's own size, so the row and column offsets from drawRows are image
// coordinates.
bool drawYuvImage(HDC hdc, int x, int y, const YuvImage& image) {
    return drawRows(
        hdc, {x, y, x + image.width, y + image.height},
        [&](int row, int x0, int n, Pixel* out) { convertYuvRow(image, row, x0, n, out); });
}

bool drawYuvImage(HDC hdc, const RECT& dest, const YuvImage& image) {
    const int width = int(dest.right - dest.left), height = int(dest.bottom - dest.top);
    if (width == image.width && height == image.height)
        return drawYuvImage(hdc, int(dest.left), int(dest.top), image);
    // Nothing to scale, but drawRows still checks the DC, so an unusable one gives false here too.
    // YuvScaler must not be built with such sizes: it turns the width into a buffer length, and a
    // negative one would become huge.
    if (width <= 0 || height <= 0 || image.width <= 0 || image.height <= 0)
        return drawRows(hdc, RECT{}, [](int, int, int, Pixel*) {});
    // Built for the full destination size, not the clipped part, so clipping does not shift the
    // sampling. Rows arrive top to bottom, which lets the scaler reuse one chroma row for two
    // output rows.
    YuvScaler scaler(image, width, height);
    return drawRows(
        hdc, dest, [&](int row, int x0, int n, Pixel* out) { scaler.convertRow(row, x0, n, out); });
}

} // namespace kavo::gdi
