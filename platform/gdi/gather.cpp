#include "platform/gdi/gather.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kavo::gdi {

namespace {

void gatherScalar(const Pixel* src, const int* offsets, int n, Pixel* out)
{
    for (int i = 0; i < n; ++i)
        out[i] = src[offsets[i]];
}

void expandScalar(const BYTE* bits, int bytes, const Pixel* palette, Pixel* out)
{
    for (int i = 0; i < bytes; ++i) {
        out[2 * i] = palette[bits[i] >> 4];
        out[2 * i + 1] = palette[bits[i] & 0x0F];
    }
}

#if defined(__x86_64__)
bool hasAvx2()
{
    static const bool avx2 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return avx2;
}

// Looks up eight 4-bit indices in a 16-entry table held as two vectors, by permutes.
__attribute__((target("avx2"))) inline __m256i lookup16(__m256i low, __m256i high, __m256i index)
{
    __m256i fromLow = _mm256_permutevar8x32_epi32(low, index);
    __m256i fromHigh = _mm256_permutevar8x32_epi32(high, index);
    __m256i useHigh = _mm256_cmpgt_epi32(index, _mm256_set1_epi32(7));
    return _mm256_blendv_epi8(fromLow, fromHigh, useHigh);
}

__attribute__((target("avx2"))) void expandAvx2(const BYTE* bits, int bytes, const Pixel* palette, Pixel* out)
{
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(palette));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(palette + 8));
    const __m128i nibble = _mm_set1_epi8(0x0F);
    int i = 0;
    for (; i + 8 <= bytes; i += 8) {
        __m128i packed = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bits + i));
        __m128i upper = _mm_and_si128(_mm_srli_epi16(packed, 4), nibble);
        __m128i indices = _mm_unpacklo_epi8(upper, _mm_and_si128(packed, nibble));
        __m256i first = _mm256_cvtepu8_epi32(indices);
        __m256i second = _mm256_cvtepu8_epi32(_mm_srli_si128(indices, 8));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 2 * i), lookup16(low, high, first));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 2 * i + 8), lookup16(low, high, second));
    }
    expandScalar(bits + i, bytes - i, palette, out + 2 * i);
}

// Eight destination pixels whose sources lie within eight consecutive source pixels (every
// enlargement) come from one load and a permute; others from a gather.
__attribute__((target("avx2"))) void gatherAvx2(const Pixel* src, int length, const int* offsets, int n,
                                                Pixel* out)
{
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i index = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(offsets + i));
        // The map is monotonic, rising or (mirrored) falling: its ends bound the block.
        const int base = offsets[i] < offsets[i + 7] ? offsets[i] : offsets[i + 7];
        const int top = offsets[i] < offsets[i + 7] ? offsets[i + 7] : offsets[i];
        __m256i pixels;
        if (top - base < 8 && base + 8 <= length) {
            __m256i window = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + base));
            pixels = _mm256_permutevar8x32_epi32(window, _mm256_sub_epi32(index, _mm256_set1_epi32(base)));
        } else {
            pixels = _mm256_i32gather_epi32(reinterpret_cast<const int*>(src), index, 4);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), pixels);
    }
    gatherScalar(src, offsets + i, n - i, out + i);
}
#endif

} // namespace

void expandNibbles(const BYTE* bits, int bytes, const Pixel* palette, Pixel* out)
{
#if defined(__x86_64__)
    if (hasAvx2()) {
        expandAvx2(bits, bytes, palette, out);
        return;
    }
#endif
    expandScalar(bits, bytes, palette, out);
}

void gatherPixels(const Pixel* src, int length, const int* offsets, int n, Pixel* out)
{
#if defined(__x86_64__)
    if (hasAvx2()) {
        gatherAvx2(src, length, offsets, n, out);
        return;
    }
#endif
    gatherScalar(src, offsets, n, out);
}

void copyStoredPixels(const BYTE* bits, int n, Pixel* out)
{
    int i = 0;
#if defined(__x86_64__)
    // Four pixels at a time (SSE2 is part of every x86-64 processor).
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    for (; i + 4 <= n; i += 4) {
        __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bits + std::size_t(i) * 4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_and_si128(p, colour));
    }
#endif
    for (; i < n; ++i) {
        Pixel p;
        std::memcpy(&p, bits + std::size_t(i) * 4, 4);
        out[i] = p & 0x00FFFFFF;
    }
}

} // namespace kavo::gdi
