/*
 * Maps packed 4-bit source rows to destination pixels in two stages. The constructor turns the
 * column map into groups of shuffle lanes, and apply() then replays them for each row with that
 * row's bits and palette. Columns that no group covers, and groups whose sources spread too far,
 * go through the scalar lookup, which gives the same pixels.
 */
#include "platform/gdi/nibble_gather.h"

#include "platform/gdi/nibble_simd.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace kavo::gdi {

namespace {

constexpr int kGroup = 16;      // destination columns a group
constexpr int kWindowBytes = 8; // source bytes a window: sixteen indices

// Column 5 lies in byte 2 and is odd, so it takes the low nibble; column 4 takes the high one.
BYTE indexAt(const BYTE* bits, int column) {
    BYTE b = bits[column >> 1];
    return column & 1 ? BYTE(b & 0x0F) : BYTE(b >> 4);
}

void applyScalar(const BYTE* bits, const Pixel* palette, const int* columns, int n, Pixel* out) {
    for (int i = 0; i < n; ++i)
        out[i] = palette[indexAt(bits, columns[i])];
}

#if defined(__x86_64__)
// Per group: the window's sixteen indices unpacked into bytes, the group's sixteen picked by
// one shuffle, each colour channel looked up by another in a 16-byte table of the palette,
// and the channels interleaved into pixels.
__attribute__((target("ssse3"))) void applyGroups(const BYTE* bits, const Pixel* palette,
                                                  const void* groups, std::size_t count,
                                                  std::size_t stride, const int* columns,
                                                  Pixel* out) {
    const PaletteChannels channels = paletteChannels(palette);
    const auto* g = static_cast<const BYTE*>(groups);
    for (std::size_t k = 0; k < count; ++k, g += stride, out += kGroup, columns += kGroup) {
        int byte;
        std::memcpy(&byte, g, sizeof byte);
        // No usable window: `columns` advances in step with `out`, so it points at this group's
        // own sixteen columns.
        if (byte < 0) {
            applyScalar(bits, palette, columns, kGroup, out);
            continue;
        }
        const __m128i lanes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(g + sizeof(int)));
        storePalettePixels(channels, _mm_shuffle_epi8(unpackNibbles(bits + byte), lanes), out);
    }
}
#endif

} // namespace

NibbleGather::NibbleGather(std::vector<int> columns, int width) : m_columns(std::move(columns)) {
#if defined(__x86_64__)
    // Leaving m_groups empty is what keeps apply() away from the SSSE3 code on processors without
    // it.
    if (!hasSsse3())
        return;
    const int n = int(m_columns.size());
    const int rowBytes = (width + 1) / 2;
    m_groups.reserve(std::size_t(n / kGroup));
    // A tail of fewer than sixteen columns gets no group; apply() handles it one by one.
    for (int i = 0; i + kGroup <= n; i += kGroup) {
        auto [low, high] =
            std::minmax_element(m_columns.begin() + i, m_columns.begin() + i + kGroup);
        const int byte = *low >> 1;
        // The first test keeps each lane below 16: a lowest column of 5 gives byte 2, whose window
        // covers columns 4 to 19. The second keeps the eight-byte load inside the row: 30 columns
        // take 15 bytes, so the last window starts at byte 7.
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
        // With 40 columns and two groups, 32 are done and the scalar lookup finishes the last 8.
        done = m_groups.size() * kGroup;
    }
#endif
    applyScalar(bits, palette, m_columns.data() + done, int(m_columns.size() - done), out + done);
}

} // namespace kavo::gdi
