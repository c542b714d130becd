/*
 * Packs 32-bit pixels into DIB rows, the reverse of decoding. The constructor turns the channel
 * masks into shifts and widths, and encodeRow() uses them for 16 and 32 bits. Indexed depths go
 * through nearest(), whose cache lasts as long as the encoder, so one object should serve a whole
 * image. defaultColors() builds a table for callers that have none of their own.
 */
#include "platform/gdi/dib_encoder.h"

#include "platform/gdi/palette.h"

#include <bit>
#include <cstring>

namespace kavo::gdi {

DibEncoder::DibEncoder(const DibFormat& format, std::span<const RGBQUAD> colors)
    : m_format(format), m_colors(colors.begin(), colors.end()) {
    for (std::size_t c = 0; c < 3; ++c) {
        DWORD mask = format.masks[c];
        if (!mask)
            continue;
        m_shift[c] = std::countr_zero(mask);
        m_bits[c] = 32 - std::countl_zero(mask) - m_shift[c];
    }
}

BYTE DibEncoder::nearest(Pixel p) {
    // Searching the table costs up to 256 distance computations, so each colour is searched once
    // and then remembered.
    if (auto it = m_cache.find(p); it != m_cache.end())
        return it->second;
    int r = int(p >> 16) & 0xFF, g = int(p >> 8) & 0xFF, b = int(p) & 0xFF;
    BYTE best = 0;
    // Larger than the greatest possible distance, 3 × 255² = 195075, so the first entry always
    // replaces it. An empty table leaves index 0.
    int bestDistance = 1 << 30;
    for (std::size_t i = 0; i < m_colors.size(); ++i) {
        int dr = m_colors[i].rgbRed - r, dg = m_colors[i].rgbGreen - g,
            db = m_colors[i].rgbBlue - b;
        int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = BYTE(i);
        }
    }
    m_cache.emplace(p, best);
    return best;
}

void DibEncoder::encodeRow(const Pixel* pixels, BYTE* out) {
    const int w = m_format.width;
    // Clears the padding too, and the 1-bit and 4-bit cases depend on it because they only OR bits
    // in.
    std::memset(out, 0, std::size_t(m_format.stride()));
    switch (m_format.bitCount) {
    case 1:
        // The mask keeps a stray top byte out of the cache key, where it would make equal colours
        // look different. Pixel 10 lands in bit 5 of byte 1.
        for (int x = 0; x < w; ++x)
            out[x >> 3] |= BYTE((nearest(pixels[x] & 0xFFFFFF) & 1) << (7 - (x & 7)));
        break;
    case 4:
        for (int x = 0; x < w; ++x)
            out[x >> 1] |= BYTE((nearest(pixels[x] & 0xFFFFFF) & 0x0F) << (x & 1 ? 0 : 4));
        break;
    case 8:
        for (int x = 0; x < w; ++x)
            out[x] = nearest(pixels[x] & 0xFFFFFF);
        break;
    case 24:
        for (int x = 0; x < w; ++x) {
            out[x * 3 + 0] = BYTE(pixels[x]);
            out[x * 3 + 1] = BYTE(pixels[x] >> 8);
            out[x * 3 + 2] = BYTE(pixels[x] >> 16);
        }
        break;
    case 16:
    case 32:
        for (int x = 0; x < w; ++x) {
            DWORD raw = 0;
            for (std::size_t c = 0; c < 3; ++c) {
                if (!m_bits[c])
                    continue;
                DWORD v = (pixels[x] >> (16 - 8 * c)) & 0xFF;
                // Narrow channels drop low bits, so 255 becomes 31 in 5 bits; wider ones are
                // padded with zeros, so 255 becomes 1020 in 10 bits.
                v = m_bits[c] <= 8 ? v >> (8 - m_bits[c]) : v << (m_bits[c] - 8);
                raw |= v << m_shift[c];
            }
            std::memcpy(out + std::size_t(x) * (m_format.bitCount / 8), &raw,
                        std::size_t(m_format.bitCount / 8));
        }
        break;
    }
}

std::vector<RGBQUAD> DibEncoder::defaultColors(int bitCount) {
    // RGBQUAD stores blue first, so the lambda lets the tables below be written in red, green,
    // blue order.
    auto quad = [](BYTE r, BYTE g, BYTE b) { return RGBQUAD{b, g, r, 0}; };
    std::vector<RGBQUAD> table;
    if (bitCount == 1) {
        table = {quad(0, 0, 0), quad(255, 255, 255)};
    } else if (bitCount == 4) {
        table = {quad(0, 0, 0),       quad(128, 0, 0),   quad(0, 128, 0),   quad(128, 128, 0),
                 quad(0, 0, 128),     quad(128, 0, 128), quad(0, 128, 128), quad(192, 192, 192),
                 quad(128, 128, 128), quad(255, 0, 0),   quad(0, 255, 0),   quad(255, 255, 0),
                 quad(0, 0, 255),     quad(255, 0, 255), quad(0, 255, 255), quad(255, 255, 255)};
    } else if (bitCount == 8) {
        // The first and last ten static colours at both ends, a 6 × 6 × 6 colour cube and
        // twenty greys between them.
        auto statics = defaultPaletteEntries();
        for (int i = 0; i < 10; ++i)
            table.push_back(quad(statics[i].peRed, statics[i].peGreen, statics[i].peBlue));
        // Steps of 51 run from 0 to 255. The parts add up to 10 + 216 + 20 + 10 = 256 entries.
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    table.push_back(quad(BYTE(r * 51), BYTE(g * 51), BYTE(b * 51)));
        for (int i = 1; i <= 20; ++i) {
            // The greys run from 12 to 242, leaving out black and white, which the cube already
            // has.
            BYTE v = BYTE(i * 255 / 21);
            table.push_back(quad(v, v, v));
        }
        for (int i = 10; i < 20; ++i)
            table.push_back(quad(statics[i].peRed, statics[i].peGreen, statics[i].peBlue));
    }
    return table;
}

} // namespace kavo::gdi
