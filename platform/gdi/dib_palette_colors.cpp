/*
 * Rebuilds a DIB info block in a new byte vector: the header and any masks are copied as they
 * stand, then each 16-bit table index becomes the four-byte colour of the palette entry it names.
 * The entries come from the palette selected into the device context, or from the default one. The
 * caller's block is only read.
 */
#include "platform/gdi/dib_palette_colors.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/object.h"
#include "platform/gdi/palette.h"

#include <cstring>
#include <span>

namespace kavo::gdi {

namespace {

constexpr DWORD kMaskBytes = 12;
constexpr DWORD kMaxEntries = 256;

std::span<const PALETTEENTRY> selectedPalette(HDC hdc) {
    const DeviceContext* dc = lookupDC(hdc);
    if (dc && dc->palette)
        if (const Palette* palette = lookup<Palette>(dc->palette);
            palette && !palette->entries().empty())
            return palette->entries();
    return defaultPaletteEntries();
}

} // namespace

std::optional<std::vector<BYTE>> paletteColorsToRgb(const BITMAPINFO* info, HDC hdc) {
    if (!info)
        return std::nullopt;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > sizeof(BITMAPV5HEADER))
        return std::nullopt;
    // A 40-byte header has its three masks after it; a longer one holds them within biSize, so
    // adding 12 there would skip six indices.
    const DWORD masks =
        h.biSize == sizeof(BITMAPINFOHEADER) && h.biCompression == BI_BITFIELDS ? kMaskBytes : 0;
    DWORD entries = h.biClrUsed;
    if (entries == 0 && h.biBitCount <= 8)
        entries = DWORD(1) << h.biBitCount;
    if (h.biBitCount > 8)
        entries = 0;
    entries = std::min(entries, kMaxEntries);

    const auto* bytes = reinterpret_cast<const BYTE*>(info);
    std::vector<BYTE> out(bytes, bytes + h.biSize + masks);
    const auto* indices = reinterpret_cast<const WORD*>(bytes + h.biSize + masks);
    const std::span<const PALETTEENTRY> palette = selectedPalette(hdc);
    for (DWORD i = 0; i < entries; ++i) {
        WORD index;
        std::memcpy(&index, indices + i, sizeof index);
        // The modulo wraps large indices: with 20 entries, index 25 takes entry 5.
        const PALETTEENTRY& e = palette[index % palette.size()];
        out.insert(out.end(), {e.peBlue, e.peGreen, e.peRed, 0});
    }
    // The table may now be shorter than the header announces: say how long it is.
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(out.data());
    if (h.biBitCount <= 8)
        header->biClrUsed = entries;
    return out;
}

} // namespace kavo::gdi
