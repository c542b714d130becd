/*
 * Connects CPalette to the GDI palette functions, working on the handle in m_hObject.
 */
#include "platform/afx/palette.h"

IMPLEMENT_DYNCREATE(CPalette, CGdiObject)

CPalette* CPalette::FromHandle(HPALETTE hPalette) {
    return kavo::afx::gdiWrapper<CPalette>(hPalette);
}

BOOL CPalette::CreatePalette(const LOGPALETTE* lpLogPalette) {
    return Attach(::CreatePalette(lpLogPalette));
}

int CPalette::GetEntryCount() const {
    // For a palette, GetObject writes just a WORD with the entry count, not a structure, hence
    // this two-byte buffer.
    WORD count = 0;
    if (!m_hObject || !::GetObject(m_hObject, sizeof count, &count))
        return 0;
    return count;
}

UINT CPalette::GetPaletteEntries(UINT nStartIndex, UINT nNumEntries,
                                 LPPALETTEENTRY lpPaletteColors) const {
    return ::GetPaletteEntries(static_cast<HPALETTE>(m_hObject), nStartIndex, nNumEntries,
                               lpPaletteColors);
}
