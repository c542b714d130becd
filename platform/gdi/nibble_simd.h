#pragma once
// The SSSE3 steps that the 4-bit paths share: the palette as three 16-byte channel tables,
// eight packed bytes unpacked into sixteen indices (high nibble first), and sixteen indices
// looked up and interleaved into pixels. Internal to platform/gdi; x86-64 only, called from
// functions compiled for SSSE3 after hasSsse3().

#include "platform/gdi/cpu.h"
#include "platform/gdi/surface.h"

#if defined(__x86_64__)
#include <immintrin.h>

namespace kavo::gdi {

struct PaletteChannels {
    __m128i blue, green, red;
};

// The first 16 entries of `palette`, one table per colour channel.
__attribute__((target("ssse3"))) inline PaletteChannels paletteChannels(const Pixel* palette) {
    alignas(16) BYTE blue[16], green[16], red[16];
    for (int k = 0; k < 16; ++k) {
        blue[k] = BYTE(palette[k]);
        green[k] = BYTE(palette[k] >> 8);
        red[k] = BYTE(palette[k] >> 16);
    }
    return {_mm_load_si128(reinterpret_cast<const __m128i*>(blue)),
            _mm_load_si128(reinterpret_cast<const __m128i*>(green)),
            _mm_load_si128(reinterpret_cast<const __m128i*>(red))};
}

// The sixteen 4-bit indices of the eight bytes at `bits`, one a byte, in pixel order.
__attribute__((target("ssse3"))) inline __m128i unpackNibbles(const BYTE* bits) {
    const __m128i nibble = _mm_set1_epi8(0x0F);
    const __m128i packed = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bits));
    const __m128i upper = _mm_and_si128(_mm_srli_epi16(packed, 4), nibble);
    return _mm_unpacklo_epi8(upper, _mm_and_si128(packed, nibble));
}

// out[0..15] = the palette's colours of the sixteen indices (each below 16).
__attribute__((target("ssse3"))) inline void storePalettePixels(const PaletteChannels& palette,
                                                                __m128i indices, Pixel* out) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i b = _mm_shuffle_epi8(palette.blue, indices);
    const __m128i g = _mm_shuffle_epi8(palette.green, indices);
    const __m128i r = _mm_shuffle_epi8(palette.red, indices);
    const __m128i bgLow = _mm_unpacklo_epi8(b, g), bgHigh = _mm_unpackhi_epi8(b, g);
    const __m128i rLow = _mm_unpacklo_epi8(r, zero), rHigh = _mm_unpackhi_epi8(r, zero);
    auto* o = reinterpret_cast<__m128i*>(out);
    _mm_storeu_si128(o, _mm_unpacklo_epi16(bgLow, rLow));
    _mm_storeu_si128(o + 1, _mm_unpackhi_epi16(bgLow, rLow));
    _mm_storeu_si128(o + 2, _mm_unpacklo_epi16(bgHigh, rHigh));
    _mm_storeu_si128(o + 3, _mm_unpackhi_epi16(bgHigh, rHigh));
}

} // namespace kavo::gdi

#endif
