/*
 * Builds logical palettes from caller data and answers queries on them: the entry count, a range
 * of entries, or the entry closest to a colour. The API functions first turn the handle into a
 * Palette through lookup and return a failure value when that gives none. Entries are copied when
 * the palette is built, and nothing here changes them afterwards.
 */
#include "platform/gdi/palette.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/gdi.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace kavo::gdi {

UINT Palette::nearestIndex(COLORREF color) const {
    UINT best = 0;
    // Larger than the greatest possible distance, 3 × 255² = 195075, so entry 0 always replaces
    // it. With no entries the result stays 0.
    int bestDistance = 1 << 30;
    for (UINT i = 0; i < m_entries.size(); ++i) {
        int dr = int(m_entries[i].peRed) - GetRValue(color);
        int dg = int(m_entries[i].peGreen) - GetGValue(color);
        int db = int(m_entries[i].peBlue) - GetBValue(color);
        int distance = dr * dr + dg * dg + db * db;
        // The strict comparison keeps the lowest index on a tie.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

int Palette::describe(int size, void* buffer) const {
    WORD count = WORD(m_entries.size());
    if (!buffer)
        return sizeof count;
    // The count is written whole or not at all, unlike a pen's description, which may be cut
    // short.
    if (size < int(sizeof count))
        return 0;
    std::memcpy(buffer, &count, sizeof count);
    return sizeof count;
}

std::span<const PALETTEENTRY> defaultPaletteEntries() {
    static constexpr std::array<PALETTEENTRY, 20> entries{{
        {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},
        {0, 0, 128, 0},     {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0},
        {192, 220, 192, 0}, {166, 202, 240, 0}, {255, 251, 240, 0}, {160, 160, 164, 0},
        {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},     {255, 255, 0, 0},
        {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
    }};
    return entries;
}

} // namespace kavo::gdi

using kavo::gdi::Palette;

HPALETTE CreatePalette(const LOGPALETTE* palette) {
    if (!palette || palette->palVersion != 0x300 || palette->palNumEntries == 0)
        return nullptr;
    std::span<const PALETTEENTRY> entries(palette->palPalEntry, palette->palNumEntries);
    return static_cast<HPALETTE>(kavo::gdi::registerObject(std::make_unique<Palette>(entries)));
}

UINT GetPaletteEntries(HPALETTE handle, UINT start, UINT count, LPPALETTEENTRY out) {
    auto* palette = kavo::gdi::lookup<Palette>(handle);
    if (!palette)
        return 0;
    const auto& entries = palette->entries();
    // Without a buffer the answer is the total count, whatever start and count say.
    if (!out)
        return UINT(entries.size());
    if (start >= entries.size())
        return 0;
    // The check above keeps this subtraction from wrapping. With 20 entries, start 18 and count 5,
    // it copies min(5, 2) = 2 entries.
    UINT n = std::min<UINT>(count, UINT(entries.size()) - start);
    std::copy_n(entries.begin() + start, n, out);
    return n;
}

UINT GetNearestPaletteIndex(HPALETTE handle, COLORREF color) {
    auto* palette = kavo::gdi::lookup<Palette>(handle);
    // 0 is a valid index, so a failed lookup needs a value of its own.
    return palette ? palette->nearestIndex(color) : CLR_INVALID;
}

HPALETTE SelectPalette(HDC hdc, HPALETTE handle, BOOL forceBackground) {
    auto* dc = kavo::gdi::lookupDC(hdc);
    auto* palette = kavo::gdi::lookup<Palette>(handle);
    if (!dc || !palette)
        return nullptr;
    return static_cast<HPALETTE>(dc->select(handle, palette));
}

UINT RealizePalette(HDC hdc) {
    // A true-colour display has no hardware palette: no entry is ever mapped.
    return kavo::gdi::lookupDC(hdc) ? 0 : GDI_ERROR;
}
