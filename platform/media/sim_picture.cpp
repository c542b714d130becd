/*
 * Draws text as blocks on a plain background without any font. Each character becomes a grid of 3
 * by 5 cells, and each set cell is filled as a square whose size is chosen once for the whole
 * text. A surface too small for squares of one pixel gets the background alone.
 */
#include "platform/media/sim_picture.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace kavo::media {

namespace {

constexpr int kGlyphWidth = 3;
constexpr int kGlyphHeight = 5;
// One empty column separates neighbouring glyphs.
constexpr int kAdvance = kGlyphWidth + 1;
constexpr gdi::Pixel kInk = 0x00FFFFFF;

// Each glyph is five rows of three bits, the leftmost pixel in the highest bit.
using Glyph = std::array<std::uint8_t, kGlyphHeight>;
constexpr std::array<Glyph, 10> kDigits = {{
    {7, 5, 5, 5, 7},
    {2, 6, 2, 2, 7},
    {7, 1, 7, 4, 7},
    {7, 1, 7, 1, 7},
    {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7},
    {7, 4, 7, 5, 7},
    {7, 1, 1, 1, 1},
    {7, 5, 7, 5, 7},
    {7, 5, 7, 1, 7},
}};
constexpr Glyph kColon = {0, 2, 0, 2, 0};
constexpr Glyph kBlank = {0, 0, 0, 0, 0};

const Glyph& glyphFor(char c) {
    if (c >= '0' && c <= '9')
        return kDigits[c - '0'];
    return c == ':' ? kColon : kBlank;
}

// Clips the square to the surface. With left at -5 and size 3 both ends of the span become 0, so
// nothing is written.
void fillBlock(gdi::Surface& target, int left, int top, int size) {
    int right = std::min(left + size, target.width());
    int bottom = std::min(top + size, target.height());
    for (int y = std::max(top, 0); y < bottom; ++y)
        std::fill(target.row(y) + std::max(left, 0), target.row(y) + std::max(right, 0), kInk);
}

} // namespace

gdi::Pixel colourForName(std::string_view name) {
    // FNV-1a, then each channel folded into 64..191 so the white digits stay readable.
    std::uint32_t hash = 2166136261u;
    // The cast makes the hash the same whether char is signed or not, and unsigned overflow wraps
    // as the hash needs.
    for (char c : name)
        hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
    auto channel = [&](int shift) { return gdi::Pixel(64 + ((hash >> shift) & 0x7F)); };
    return (channel(0) << 16) | (channel(8) << 8) | channel(16);
}

void paintSimPicture(gdi::Surface& target, gdi::Pixel background, std::string_view text) {
    target.fill(background);
    if (text.empty() || target.width() <= 0 || target.height() <= 0)
        return;
    // The last glyph needs no gap after it, so five characters take 5 * 4 - 1 = 19 columns.
    int columns = static_cast<int>(text.size()) * kAdvance - 1;
    // The tighter direction decides. For "01:05" on 320 by 240 the width allows 288 / 19 = 15 and
    // the height 120 / 5 = 24, so blocks are 15 pixels and the text starts at (17, 82).
    int block = std::min(target.width() * 9 / 10 / columns, target.height() / 2 / kGlyphHeight);
    if (block < 1)
        return;
    int left = (target.width() - columns * block) / 2;
    int top = (target.height() - kGlyphHeight * block) / 2;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Glyph& glyph = glyphFor(text[i]);
        int glyphLeft = left + static_cast<int>(i) * kAdvance * block;
        for (int row = 0; row < kGlyphHeight; ++row)
            for (int col = 0; col < kGlyphWidth; ++col)
                if (glyph[row] & (1 << (kGlyphWidth - 1 - col)))
                    fillBlock(target, glyphLeft + col * block, top + row * block, block);
    }
}

} // namespace kavo::media
