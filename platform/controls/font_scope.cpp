/*
 * Selecting on construction and restoring on destruction lets scopes nest; a failed selection
 * leaves nothing to restore.
 */
#include "platform/controls/font_scope.h"

namespace kavo::controls {

FontScope::FontScope(HDC hdc, HFONT font) : m_hdc(hdc) {
    if (font) {
        m_previous = SelectObject(hdc, font);
    }
}

FontScope::~FontScope() {
    if (m_previous) {
        SelectObject(m_hdc, m_previous);
    }
}

} // namespace kavo::controls
