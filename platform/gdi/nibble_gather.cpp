#include "platform/gdi/nibble_gather.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kavo::gdi {

namespace {

constexpr int kGroup = 16;      // destination columns a group
constexpr int kWindowBytes = 8; // source bytes a window: sixteen indices

BYTE indexAt(const BYTE* bits, int column) {
    BYTE b = bits[column >> 1];
    return column & 1 ? BYTE(b & 0x0F) : BYTE(b >> 4);
}

void applyScalar(const BYTE* bits, const Pixel* palette, const int* columns, int n, Pixel* out) {
    for (int i = 0; i < n; ++i)
        out[i] = palette[indexAt(bits, columns[i])];
}

#if defined(__x86_64__)
bool hasSsse3() {
    static const bool ssse3 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("ssse3") != 0;
    }();
    return ssse3;
}

// Per group: the window's sixteen indices unpacked into bytes, the group's sixteen picked by
// one shuffle, each colour channel looked up by another in a 16-byte table of the palette,
// and the channels interleaved into pixels.
__attribute__((target("ssse3"))) void applyGroups(const BYTE* bits, const Pixel* palette,
                                                  const void* groups, std::size_t count,
                                                  std::size_t stride, const int* columns,
                                                  Pixel* out) {
    alignas(16) BYTE blue[16], green[16], red[16];
    for (int k = 0; k < 16; ++k) {
        blue[k] = BYTE(palette[k]);
        green[k] = BYTE(palette[k] >> 8);
        red[k] = BYTE(palette[k] >> 16);
    }
    const __m128i tableB = _mm_load_si128(reinterpret_cast<const __m128i*>(blue));
    const __m128i tableG = _mm_load_si128(reinterpret_cast<const __m128i*>(green));
    const __m128i tableR = _mm_load_si128(reinterpret_cast<const __m128i*>(red));
    const __m128i nibble = _mm_set1_epi8(0x0F);
    const __m128i zero = _mm_setzero_si128();
    const auto* g = static_cast<const BYTE*>(groups);
    for (std::size_t k = 0; k < count; ++k, g += stride, out += kGroup, columns += kGroup) {
        int byte;
        std::memcpy(&byte, g, sizeof byte);
        if (byte < 0) {
            applyScalar(bits, palette, columns, kGroup, out);
            continue;
        }
        __m128i packed = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bits + byte));
        __m128i upper = _mm_and_si128(_mm_srli_epi16(packed, 4), nibble);
        __m128i window = _mm_unpacklo_epi8(upper, _mm_and_si128(packed, nibble));
        __m128i lanes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(g + sizeof(int)));
        __m128i indices = _mm_shuffle_epi8(window, lanes);
        __m128i b = _mm_shuffle_epi8(tableB, indices);
        __m128i gr = _mm_shuffle_epi8(tableG, indices);
        __m128i r = _mm_shuffle_epi8(tableR, indices);
        __m128i bgLow = _mm_unpacklo_epi8(b, gr), bgHigh = _mm_unpackhi_epi8(b, gr);
        __m128i rLow = _mm_unpacklo_epi8(r, zero), rHigh = _mm_unpackhi_epi8(r, zero);
        auto* o = reinterpret_cast<__m128i*>(out);
        _mm_storeu_si128(o, _mm_unpacklo_epi16(bgLow, rLow));
        _mm_storeu_si128(o + 1, _mm_unpackhi_epi16(bgLow, rLow));
        _mm_storeu_si128(o + 2, _mm_unpacklo_epi16(bgHigh, rHigh));
        _mm_storeu_si128(o + 3, _mm_unpackhi_epi16(bgHigh, rHigh));
    }
}
#endif

} // namespace

NibbleGather::NibbleGather(std::vector<int> columns, int width) : m_columns(std::move(columns)) {
#if defined(__x86_64__)
    if (!hasSsse3())
        return;
    const int n = int(m_columns.size());
    const int rowBytes = (width + 1) / 2;
    m_groups.reserve(std::size_t(n / kGroup));
    for (int i = 0; i + kGroup <= n; i += kGroup) {
        auto [low, high] =
            std::minmax_element(m_columns.begin() + i, m_columns.begin() + i + kGroup);
        const int byte = *low >> 1;
        const bool windowed =
            *high - 2 * byte < 2 * kWindowBytes && byte + kWindowBytes <= rowBytes;
        Group g{};
        g.byte = windowed ? byte : -1;
        for (int k = 0; k < kGroup && windowed; ++k)
            g.lanes[std::size_t(k)] = BYTE(m_columns[std::size_t(i + k)] - 2 * byte);
        m_groups.push_back(g);
    }
#endif
}

void NibbleGather::apply(const BYTE* bits, const Pixel* palette, Pixel* out) const {
    std::size_t done = 0;
#if defined(__x86_64__)
    if (!m_groups.empty()) {
        static_assert(offsetof(Group, lanes) == sizeof(int));
        applyGroups(bits, palette, m_groups.data(), m_groups.size(), sizeof(Group),
                    m_columns.data(), out);
        done = m_groups.size() * kGroup;
    }
#endif
    applyScalar(bits, palette, m_columns.data() + done, int(m_columns.size() - done), out + done);
}

} // namespace kavo::gdi
