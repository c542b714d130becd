/*
 * Turns an image's colour table into a GDI logical palette by filling a LOGPALETTE in a temporary
 * buffer and passing it to CreatePalette.
 */
#include "skin/dib_palette.h"

#include "skin/dib_image.h"

#include <cstddef>
#include <vector>

namespace {
constexpr WORD kPaletteVersion = 0x300;
}

CDibPalette::CDibPalette(const CDibImage& image) {
    const int count = image.GetPaletteSize();
    const RGBQUAD* table = image.GetColorTable();
    // With no entries or no table the object stays without a GDI palette; the test also keeps
    // count - 1 below from going negative.
    if (count <= 0 || !table)
        return;
    // LOGPALETTE ends in a one-entry array: room for the rest follows it.
    std::vector<BYTE> block(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * std::size_t(count - 1));
    auto* logPalette = reinterpret_cast<LOGPALETTE*>(block.data());
    logPalette->palVersion = kPaletteVersion;
    logPalette->palNumEntries = WORD(count);
    PALETTEENTRY* entries = logPalette->palPalEntry;
    for (int i = 0; i < count; ++i) {
        PALETTEENTRY& entry = entries[i];
        entry.peRed = table[i].rgbRed;
        entry.peGreen = table[i].rgbGreen;
        entry.peBlue = table[i].rgbBlue;
        entry.peFlags = 0;
    }
    CreatePalette(logPalette);
}

CDibPalette::~CDibPalette() {
    DeleteObject();
}
