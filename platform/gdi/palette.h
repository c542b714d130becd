#pragma once
// Logical palettes. The screen is a true-colour device, so a palette only records its
// entries: selecting and realizing it changes no colour of the display.

#include "platform/gdi/gdi_defs.h"
#include "platform/gdi/object.h"

#include <span>
#include <vector>

namespace kavo::gdi {

class Palette final : public GdiObject {
public:
    static constexpr ObjectKind Kind = ObjectKind::Palette;

    explicit Palette(std::span<const PALETTEENTRY> entries)
        : GdiObject(Kind), m_entries(entries.begin(), entries.end()) {}

    const std::vector<PALETTEENTRY>& entries() const { return m_entries; }
    // The index of the entry nearest to `color` (squared distance in RGB; the first wins).
    UINT nearestIndex(COLORREF color) const;

    int describe(int size, void* buffer) const override;

private:
    std::vector<PALETTEENTRY> m_entries;
};

// The 20 static colours of the default palette, in Windows' order.
std::span<const PALETTEENTRY> defaultPaletteEntries();

} // namespace kavo::gdi
