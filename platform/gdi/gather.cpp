/*
 * Copies and converts rows of pixels: it picks source pixels through an offset table, cuts stored
 * pixels to a mask and turns packed 4-bit indices into colours. Where the processor has the
 * instructions, vector loops take whole blocks and a scalar loop finishes the remainder with the
 * same result. ColumnGather settles the choice for each block in its constructor, so that apply
 * only replays it on every row.
 */
#include "platform/gdi/gather.h"

#include "platform/gdi/nibble_simd.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kavo::gdi {

namespace {

void gatherScalar(const Pixel* src, const int* offsets, int n, Pixel* out) {
    for (int i = 0; i < n; ++i)
        out[i] = src[offsets[i]];
}

void expandScalar(const BYTE* bits, int bytes, const Pixel* palette, Pixel* out) {
    for (int i = 0; i < bytes; ++i) {
        out[2 * i] = palette[bits[i] >> 4];
        out[2 * i + 1] = palette[bits[i] & 0x0F];
    }
}

#if defined(__x86_64__)
// Sixteen 4-bit indices at a time, through the palette's channel tables.
__attribute__((target("ssse3"))) void expandSsse3(const BYTE* bits, int bytes, const Pixel* palette,
                                                  Pixel* out) {
    const PaletteChannels channels = paletteChannels(palette);
    int i = 0;
    // Eight bytes make sixteen pixels, so the output runs at twice the input index. Of 19 bytes,
    // the loop takes 16 and expandScalar the last 3, writing from out + 32.
    for (; i + 8 <= bytes; i += 8)
        storePalettePixels(channels, unpackNibbles(bits + i), out + 2 * i);
    expandScalar(bits + i, bytes - i, palette, out + 2 * i);
}

// Eight destination pixels whose sources lie within eight consecutive source pixels (every
// enlargement) come from one load and a permute; others from a gather.
__attribute__((target("avx2"))) void gatherAvx2(const Pixel* src, int length, const int* offsets,
                                                int n, Pixel* out) {
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i index = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(offsets + i));
        // The map is monotonic, rising or (mirrored) falling: its ends bound the block.
        const int base = offsets[i] < offsets[i + 7] ? offsets[i] : offsets[i + 7];
        const int top = offsets[i] < offsets[i + 7] ? offsets[i + 7] : offsets[i];
        __m256i pixels;
        // Offsets 10, 10, 11, 11, 12, 12, 13, 13 give base 10 and top 13: one load from src + 10,
        // then lanes 0, 0, 1, 1, 2, 2, 3, 3. The second test keeps that load inside the row: with
        // length 16 it would read up to pixel 17, so the block is gathered instead.
        if (top - base < 8 && base + 8 <= length) {
            __m256i window = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + base));
            pixels = _mm256_permutevar8x32_epi32(window,
                                                 _mm256_sub_epi32(index, _mm256_set1_epi32(base)));
        } else {
            // The scale of 4 turns pixel offsets into byte offsets; only the eight named pixels
            // are read.
            pixels = _mm256_i32gather_epi32(reinterpret_cast<const int*>(src), index, 4);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), pixels);
    }
    gatherScalar(src, offsets + i, n - i, out + i);
}
#endif

} // namespace

#if defined(__x86_64__)
bool hasAvx2() {
    // The static is initialized once, even with several threads calling, and later calls just read
    // the result.
    static const bool avx2 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return avx2;
}

bool hasSsse3() {
    static const bool ssse3 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("ssse3") != 0;
    }();
    return ssse3;
}
#endif

void expandNibbles(const BYTE* bits, int bytes, const Pixel* palette, Pixel* out) {
#if defined(__x86_64__)
    if (hasSsse3()) {
        expandSsse3(bits, bytes, palette, out);
        return;
    }
#endif
    expandScalar(bits, bytes, palette, out);
}

void gatherPixels(const Pixel* src, int length, const int* offsets, int n, Pixel* out) {
#if defined(__x86_64__)
    if (hasAvx2()) {
        gatherAvx2(src, length, offsets, n, out);
        return;
    }
#endif
    gatherScalar(src, offsets, n, out);
}

#if defined(__x86_64__)
namespace {

// Sixteen pixels at a time: a frame's rows come from memory another core wrote, and wider
// loads keep more of them in flight.
__attribute__((target("avx2"))) int copyStoredAvx2(const BYTE* bits, int n, Pixel* out,
                                                   Pixel keep) {
    const __m256i colour = _mm256_set1_epi32(int(keep));
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        const auto* s = reinterpret_cast<const __m256i*>(bits + std::size_t(i) * 4);
        __m256i a = _mm256_loadu_si256(s), b = _mm256_loadu_si256(s + 1);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_and_si256(a, colour));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i + 8), _mm256_and_si256(b, colour));
    }
    return i;
}

} // namespace
#endif

void copyStoredPixels(const BYTE* bits, int n, Pixel* out, Pixel keep) {
    // With every bit kept the mask would change nothing, so the row is copied whole. As memcpy is
    // used, source and destination must not overlap.
    if (keep == kAllBits) {
        std::memcpy(out, bits, std::size_t(n) * sizeof(Pixel));
        return;
    }
    // The three loops share i, each going on where the one before stopped. With AVX2 and n = 39,
    // the first takes 32 pixels, the second 4 and the last 3.
    int i = 0;
#if defined(__x86_64__)
    if (hasAvx2())
        i = copyStoredAvx2(bits, n, out, keep);
    // Four pixels at a time (SSE2 is part of every x86-64 processor).
    const __m128i colour = _mm_set1_epi32(int(keep));
    for (; i + 4 <= n; i += 4) {
        __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bits + std::size_t(i) * 4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_and_si128(p, colour));
    }
#endif
    for (; i < n; ++i) {
        Pixel p;
        std::memcpy(&p, bits + std::size_t(i) * 4, 4);
        out[i] = p & keep;
    }
}

// The offsets are copied, so the caller's array need not outlive the object. Without AVX2 no
// groups are built and apply works from the copy alone.
ColumnGather::ColumnGather(const int* offsets, int n, int length)
    : m_offsets(offsets, offsets + n) {
#if defined(__x86_64__)
    if (!hasAvx2())
        return;
    m_groups.reserve(std::size_t(n / 8));
    for (int i = 0; i + 8 <= n; i += 8) {
        Group g{};
        // The map is monotonic, rising or (mirrored) falling: its ends bound the block.
        const int base = std::min(offsets[i], offsets[i + 7]);
        const int top = std::max(offsets[i], offsets[i + 7]);
        const bool windowed = top - base < 8 && base + 8 <= length;
        g.window = windowed ? base : -1;
        // Lanes count from the window's start, or from the row's start when there is no window.
        // Mirrored offsets 9 down to 2 in a row of 10 or more give window 2 and lanes 7 down to 0.
        for (int k = 0; k < 8; ++k)
            g.lanes[std::size_t(k)] = offsets[i + k] - (windowed ? base : 0);
        m_groups.push_back(g);
    }
#endif
}

#if defined(__x86_64__)
namespace {

// Group is private to ColumnGather, so the groups arrive as raw bytes and a stride. Each is read
// as an int window followed directly by its eight lanes; a change to Group's layout must be
// matched here.
__attribute__((target("avx2"))) void applyGroups(const Pixel* src, const void* groups,
                                                 std::size_t count, std::size_t stride,
                                                 Pixel* out) {
    const auto* g = static_cast<const std::uint8_t*>(groups);
    for (std::size_t k = 0; k < count; ++k, g += stride, out += 8) {
        int window;
        std::memcpy(&window, g, sizeof window);
        __m256i lanes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(g + sizeof(int)));
        // The bounds were checked when the groups were built and are not checked again, so src
        // must hold at least the length given to the constructor.
        __m256i pixels =
            window >= 0
                ? _mm256_permutevar8x32_epi32(
                      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + window)), lanes)
                : _mm256_i32gather_epi32(reinterpret_cast<const int*>(src), lanes, 4);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), pixels);
    }
}

} // namespace
#endif

void ColumnGather::apply(const Pixel* src, Pixel* out) const {
    std::size_t done = 0;
#if defined(__x86_64__)
    if (!m_groups.empty()) {
        static_assert(offsetof(Group, lanes) == sizeof(int));
        applyGroups(src, m_groups.data(), m_groups.size(), sizeof(Group), out);
        // Two groups cover 16 of 21 columns, leaving offsets 16 to 20 to the scalar loop. With no
        // groups, done stays 0 and that loop does the whole row.
        done = m_groups.size() * 8;
    }
#endif
    gatherScalar(src, m_offsets.data() + done, int(m_offsets.size() - done), out + done);
}

} // namespace kavo::gdi
