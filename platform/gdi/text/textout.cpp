// TextOut, ExtTextOut and the text-extent calls.

#include "platform/gdi/text/font.h"
#include "platform/gdi/text/text.h"
#include "platform/gdi/text/textpainter.h"

#include <climits>
#include <cstdint>
#include <string_view>

using namespace kavo::gdi;

namespace {

constexpr int kTransparent = 1;

// One unbroken line of c bytes, advanced by the font or by lpDx (one entry per byte).
TextLine lineOf(RealizedFont& font, std::string_view text, const INT* lpDx = nullptr) {
    TextLine line;
    std::int64_t x = 0;
    for (const TextChar& c : splitCp949(text)) {
        std::int64_t advance = font.advance(c);
        if (lpDx) {
            // The caller's spacing replaces the font's advance. With entries 5, 6, 7 for a
            // two-byte and then a one-byte character, the advances are 11 and 7, and the line is
            // 18 wide.
            advance = lpDx[c.offset];
            if (c.bytes == 2)
                advance += lpDx[c.offset + 1];
        }
        line.chars.push_back({c, static_cast<int>(x), static_cast<int>(advance), false});
        x += advance;
    }
    line.width = static_cast<int>(std::clamp<std::int64_t>(x, INT_MIN, INT_MAX));
    return line;
}

struct TextTarget {
    DeviceContext* dc = nullptr;
    RealizedFont* font = nullptr;
    // True only when the handle gave a context and that context gave a font, so callers need one
    // test before using either pointer.
    explicit operator bool() const { return dc && font; }
};

TextTarget targetOf(HDC hdc) {
    TextTarget t;
    t.dc = lookupDC(hdc);
    t.font = t.dc ? drawingFontOf(*t.dc) : nullptr;
    return t;
}

} // namespace

BOOL ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* lprc, LPCSTR lpString, UINT c,
                 const INT* lpDx) {
    TextTarget t = targetOf(hdc);
    // The rectangle is required only when an option uses it, and a null string is accepted only
    // with a count of 0.
    if (!t || (c > 0 && !lpString) || c > INT_MAX ||
        ((options & (ETO_OPAQUE | ETO_CLIPPED)) && !lprc))
        return FALSE;
    // The painter keeps a reference to this copy, so it must be declared first and outlive the
    // painter.
    const LOGFONTA logFont = logFontOf(*t.dc);
    TextPainter painter(*t.dc, *t.font, logFont);
    if (options & ETO_OPAQUE)
        painter.fill(*lprc, t.dc->bkColor);
    if (options & ETO_CLIPPED)
        painter.clipTo(*lprc);
    // Tested after the fill, so that an empty string can still paint the rectangle.
    if (c == 0)
        return TRUE;
    const TextLine line = lineOf(*t.font, {lpString, c}, lpDx);
    painter.drawLine(line, x, y, t.dc->bkMode != kTransparent);
    return TRUE;
}

BOOL TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c) {
    // Rejected before the cast, which would turn -1 into a huge unsigned count.
    if (c < 0)
        return FALSE;
    return ExtTextOutA(hdc, x, y, 0, nullptr, lpString, static_cast<UINT>(c), nullptr);
}

BOOL GetTextExtentExPointA(HDC hdc, LPCSTR lpszString, int cchString, int nMaxExtent, INT* lpnFit,
                           INT* lpnDx, LPSIZE lpSize) {
    TextTarget t = targetOf(hdc);
    if (!t || cchString < 0 || (cchString > 0 && !lpszString) || !lpSize)
        return FALSE;
    const TextLine line = lineOf(*t.font, {lpszString, static_cast<std::size_t>(cchString)});
    int fit = 0;
    for (const PlacedChar& pc : line.chars) {
        const std::int64_t end = std::int64_t(pc.x) + pc.advance;
        if (lpnDx)
            for (int b = 0; b < pc.ch.bytes; ++b)
                lpnDx[pc.ch.offset + b] = static_cast<INT>(end);
        // The offset test lets the count grow only while each earlier character fitted too. With
        // advances 10 and 20 and a limit of 25, the ends are 10 and 30, so one character fits.
        if (end <= nMaxExtent && fit == pc.ch.offset)
            fit = pc.ch.offset + pc.ch.bytes;
    }
    if (lpnFit)
        *lpnFit = fit;
    // The size covers the whole string, whatever nMaxExtent allowed, and the height is the font's
    // even for empty text.
    lpSize->cx = line.width;
    lpSize->cy = t.font->metrics().height;
    return TRUE;
}

BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl) {
    // The extent limit of 0 has no effect here, since no fit count is asked for.
    return GetTextExtentExPointA(hdc, lpString, c, 0, nullptr, nullptr, psizl);
}
