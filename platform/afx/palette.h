#pragma once
// CPalette: a logical palette handle.

#include "platform/afx/gdi_object.h"

class CPalette : public CGdiObject {
    DECLARE_DYNCREATE(CPalette)
public:
    CPalette() = default;

    operator HPALETTE() const { return static_cast<HPALETTE>(m_hObject); }
    static CPalette* FromHandle(HPALETTE hPalette);

    BOOL CreatePalette(const LOGPALETTE* lpLogPalette);
    // The number of entries, 0 when empty.
    int GetEntryCount() const;
    UINT GetPaletteEntries(UINT nStartIndex, UINT nNumEntries,
                           LPPALETTEENTRY lpPaletteColors) const;
};
