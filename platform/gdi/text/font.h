#pragma once
// The GDI object behind an HFONT: the LOGFONT it was created from and the realized font it
// draws with. Deleting the object (the table's generic deletion) releases its share of the
// realized font, which the font cache keeps for later fonts of the same kind.

#include "platform/gdi/dc.h"
#include "platform/gdi/object.h"
#include "platform/gdi/text/realizedfont.h"
#include "platform/gdi/text/text.h"

#include <memory>

namespace kavo::gdi {

class Font final : public GdiObject {
public:
    static constexpr ObjectKind Kind = ObjectKind::Font;

    Font(const LOGFONTA& logFont, std::shared_ptr<RealizedFont> realized)
        : GdiObject(Kind), m_logFont(logFont), m_realized(std::move(realized)) {}

    const LOGFONTA& logFont() const { return m_logFont; }
    RealizedFont& realized() const { return *m_realized; }

private:
    LOGFONTA m_logFont;
    std::shared_ptr<RealizedFont> m_realized; // never null
};

Font* lookupFont(HGDIOBJ handle);

// GetObject for a font: with a null buffer, the size of a LOGFONTA; otherwise copies up to
// `size` bytes of the font's LOGFONTA and returns the bytes copied. 0 when `handle` is not
// a font or `size` is not positive.
int copyFontObject(HGDIOBJ handle, int size, void* buffer);

// The realized font a device context draws with: its selected font, else the default GUI
// font. Null only when no font file can be opened at all.
RealizedFont* drawingFontOf(const DeviceContext& dc);

// The selected font's LOGFONT, else the default GUI font's.
LOGFONTA logFontOf(const DeviceContext& dc);

} // namespace kavo::gdi
