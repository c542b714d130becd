#pragma once
// DIB_PAL_COLORS: a DIB whose colour table holds 16-bit indices into the logical palette
// selected into the device context instead of RGBQUAD colours.

#include "platform/gdi/gdi_defs.h"

#include <optional>
#include <vector>

namespace kavo::gdi {

// The info block (header, bit-field masks, colour table) of the DIB_PAL_COLORS header at
// `info`, turned into its DIB_RGB_COLORS equivalent: index i of the table names entry
// (i modulo the palette's size) of the palette selected into `hdc`, or of the default palette
// when `hdc` has none. nullopt for a header that is not a BITMAPINFOHEADER or one of its
// longer versions.
std::optional<std::vector<BYTE>> paletteColorsToRgb(const BITMAPINFO* info, HDC hdc);

} // namespace kavo::gdi
