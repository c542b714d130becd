#pragma once
// CDibPalette: the logical palette of a CDibImage, one entry per colour-table entry
// (GetPaletteSize() of them). The GDI palette is deleted with the object.

#include "platform/afx.h"

class CDibImage;

class CDibPalette : public CPalette {
public:
    // Creates the palette from the image's colour table; the image must have an info block
    // whose table holds GetPaletteSize() entries.
    explicit CDibPalette(const CDibImage& image);
    ~CDibPalette() override;
};
