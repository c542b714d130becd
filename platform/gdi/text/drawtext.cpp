// DrawText: formatted text in a rectangle.

#include "platform/gdi/text/font.h"
#include "platform/gdi/text/text.h"
#include "platform/gdi/text/textlayout.h"
#include "platform/gdi/text/textpainter.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

using namespace kavo::gdi;

namespace {

constexpr int kTransparent = 1;
constexpr int kDefaultTabChars = 8;

// Takes the caller's raw format, not the masked flags, because the tab length is read from bits 8
// to 15.
LayoutOptions layoutOptionsFor(UINT format, const RECT& rect, const FontMetrics& metrics) {
    LayoutOptions o;
    o.singleLine = format & DT_SINGLELINE;
    o.wordBreak = format & DT_WORDBREAK;
    // With DT_TABSTOP, bits 8 to 15 are the tab length in characters, not flags.
    const bool tabStop = format & DT_TABSTOP;
    // DT_NOPREFIX (0x800) lies inside the tab-length bits, so with DT_TABSTOP it cannot be told
    // apart from a length and prefixes stay on.
    o.prefixes = tabStop || !(format & DT_NOPREFIX);
    o.showPrefixUnderline = !(format & DT_HIDEPREFIX);
    o.fullWidthBreaks = !(format & DT_NOFULLWIDTHCHARBREAK);
    o.expandTabs = format & DT_EXPANDTABS;
    int tabChars = tabStop ? int((format >> 8) & 0xFF) : kDefaultTabChars;
    if (tabChars == 0)
        tabChars = kDefaultTabChars;
    o.tabWidth = tabChars * metrics.aveCharWidth;
    // Widening to 64 bits before subtracting keeps extreme edges from overflowing. An inverted
    // rectangle gives a negative width.
    o.maxWidth = static_cast<int>(
        std::clamp<std::int64_t>(std::int64_t(rect.right) - rect.left, INT_MIN, INT_MAX));
    return o;
}

// DT_CENTER wins when DT_RIGHT is set too. A centred line wider than the rectangle starts left of
// it: edges 0 and 100 with width 120 give -10.
std::int64_t lineLeft(const RECT& rect, UINT format, int width) {
    if (format & DT_CENTER)
        return rect.left + (std::int64_t(rect.right) - rect.left - width) / 2;
    if (format & DT_RIGHT)
        return std::int64_t(rect.right) - width;
    return rect.left;
}

LONG clampToLong(std::int64_t v) {
    return static_cast<LONG>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

} // namespace

int DrawTextA(HDC hdc, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format) {
    DeviceContext* dc = lookupDC(hdc);
    RealizedFont* font = dc ? drawingFontOf(*dc) : nullptr;
    // A null text is accepted only with a length of 0; a length of -1 means the text ends at its
    // NUL.
    if (!font || !lprc || cchText < -1 || (cchText != 0 && !lpchText))
        return 0;
    const std::size_t length = cchText == -1 ? std::strlen(lpchText) : std::size_t(cchText);
    const RECT rect = *lprc;
    const FontMetrics& metrics = font->metrics();
    const bool tabStop = format & DT_TABSTOP;
    // The tab length has to be cleared before the flags below are tested: a length of 4 is 0x400,
    // which would otherwise read as DT_CALCRECT.
    const UINT flags = tabStop ? (format & ~0xFF00u) : format;

    const std::vector<TextLine> lines =
        layOutText({lpchText ? lpchText : "", length}, layoutOptionsFor(format, rect, metrics),
                   [font](const TextChar& c) { return font->advance(c); });
    const int lineHeight =
        metrics.height + ((flags & DT_EXTERNALLEADING) ? metrics.externalLeading : 0);
    const std::int64_t textHeight = std::int64_t(lineHeight) * lines.size();

    std::int64_t top = rect.top;
    // Vertical alignment applies to single-line text only. With top 0, bottom 40 and a line height
    // of 16, DT_VCENTER starts the line at 12.
    if ((flags & DT_SINGLELINE) && (flags & DT_VCENTER))
        top = rect.top + (std::int64_t(rect.bottom) - rect.top - lineHeight) / 2;
    else if ((flags & DT_SINGLELINE) && (flags & DT_BOTTOM))
        top = std::int64_t(rect.bottom) - lineHeight;

    if (flags & DT_CALCRECT) {
        int widest = 0;
        for (const TextLine& line : lines)
            widest = std::max(widest, line.width);
        // Measuring moves only the right and bottom edges, starting from the original left and
        // top, and paints nothing.
        lprc->right = clampToLong(std::int64_t(rect.left) + widest);
        lprc->bottom = clampToLong(std::int64_t(rect.top) + textHeight);
    } else {
        const LOGFONTA logFont = logFontOf(*dc);
        TextPainter painter(*dc, *font, logFont);
        if (!(flags & DT_NOCLIP))
            painter.clipTo(rect);
        const bool opaque = dc->bkMode != kTransparent;
        std::int64_t y = top;
        for (const TextLine& line : lines) {
            painter.drawLine(line, lineLeft(rect, flags, line.width), y, opaque);
            y += lineHeight;
        }
    }
    // For aligned single-line text the result is the distance from the rectangle's top to the
    // text's bottom: 12 + 16 = 28 in the centred example above.
    const std::int64_t height = (flags & DT_SINGLELINE) && (flags & (DT_VCENTER | DT_BOTTOM))
                                    ? top + textHeight - rect.top
                                    : textHeight;
    return static_cast<int>(std::clamp<std::int64_t>(height, INT_MIN, INT_MAX));
}
