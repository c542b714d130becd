#pragma once
// Selects a control's font into a DC for a scope and puts the previous font back; with no
// font (null) the DC keeps the font it has.

#include "platform/win32.h"

namespace kavo::controls {

class FontScope {
public:
    FontScope(HDC hdc, HFONT font);
    ~FontScope();
    FontScope(const FontScope&) = delete;
    FontScope& operator=(const FontScope&) = delete;

private:
    HDC m_hdc;
    HGDIOBJ m_previous = nullptr;
};

} // namespace kavo::controls
