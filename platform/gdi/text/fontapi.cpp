// CreateFont, CreateFontIndirect, GetTextMetrics and GetTextFace.

#include "platform/base/codepage.h"
#include "platform/gdi/text/font.h"
#include "platform/gdi/text/fontcache.h"
#include "platform/gdi/text/text.h"

#include <algorithm>
#include <cstring>
#include <string_view>

using namespace kavo::gdi;

namespace {

constexpr LONG kDigitizedAspect = 96;
constexpr BYTE kFirstChar = 0x20;
constexpr BYTE kLastChar = 0xFF;
constexpr BYTE kDefaultChar = 0x1F;
constexpr BYTE kBreakChar = 0x20;

// Copies at most `capacity` - 1 bytes of a code-page-949 name with its NUL, never keeping
// half of a two-byte character.
void copyName(std::string_view name, char* out, std::size_t capacity) {
    std::size_t length = 0;
    for (const TextChar& c : splitCp949(name)) {
        // `capacity` must be at least 1, since one byte is reserved for the NUL. With capacity 4
        // and two-byte characters, the first ends at 2 and fits, while the second would end at 4,
        // past the limit of 3, so 2 bytes are copied.
        if (c.offset + c.bytes > static_cast<int>(capacity - 1))
            break;
        length = c.offset + c.bytes;
    }
    std::memcpy(out, name.data(), length);
    out[length] = '\0';
}

} // namespace

HFONT CreateFontIndirectA(const LOGFONTA* lplf) {
    if (!lplf)
        return nullptr;
    // The caller's face name may fill its whole array without a NUL. The name is therefore read
    // with a bound and rewritten in this copy, cut to LF_FACESIZE - 1 bytes and terminated, before
    // the cache and the Font see it.
    LOGFONTA logFont = *lplf;
    copyName({lplf->lfFaceName, strnlen(lplf->lfFaceName, LF_FACESIZE)}, logFont.lfFaceName,
             LF_FACESIZE);
    // Realizing comes before registering, so a font that cannot be opened leaves no handle behind.
    auto realized = FontCache::instance().realize(logFont);
    if (!realized)
        return nullptr;
    return static_cast<HFONT>(registerObject(std::make_unique<Font>(logFont, std::move(realized))));
}

HFONT CreateFontA(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight,
                  DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet,
                  DWORD iOutPrecision, DWORD iClipPrecision, DWORD iQuality, DWORD iPitchAndFamily,
                  LPCSTR pszFaceName) {
    // Zeroing the structure makes a null face name the same as an empty one.
    LOGFONTA lf{};
    lf.lfHeight = cHeight;
    lf.lfWidth = cWidth;
    lf.lfEscapement = cEscapement;
    lf.lfOrientation = cOrientation;
    lf.lfWeight = cWeight;
    lf.lfItalic = BYTE(bItalic);
    lf.lfUnderline = BYTE(bUnderline);
    lf.lfStrikeOut = BYTE(bStrikeOut);
    lf.lfCharSet = BYTE(iCharSet);
    lf.lfOutPrecision = BYTE(iOutPrecision);
    lf.lfClipPrecision = BYTE(iClipPrecision);
    lf.lfQuality = BYTE(iQuality);
    lf.lfPitchAndFamily = BYTE(iPitchAndFamily);
    if (pszFaceName)
        copyName({pszFaceName, strnlen(pszFaceName, LF_FACESIZE)}, lf.lfFaceName, LF_FACESIZE);
    return CreateFontIndirectA(&lf);
}

BOOL GetTextMetricsA(HDC hdc, LPTEXTMETRICA lptm) {
    DeviceContext* dc = lookupDC(hdc);
    RealizedFont* font = dc ? drawingFontOf(*dc) : nullptr;
    if (!font || !lptm)
        return FALSE;
    const LOGFONTA lf = logFontOf(*dc);
    const FontMetrics& m = font->metrics();
    TEXTMETRICA tm{};
    tm.tmHeight = m.height;
    tm.tmAscent = m.ascent;
    tm.tmDescent = m.descent;
    tm.tmInternalLeading = m.internalLeading;
    tm.tmExternalLeading = m.externalLeading;
    tm.tmAveCharWidth = m.aveCharWidth;
    tm.tmMaxCharWidth = m.maxCharWidth;
    // The weight reported is the requested one, not the face file's: FW_DONTCARE becomes 400, and
    // 1200 is cut to 1000.
    tm.tmWeight = lf.lfWeight == FW_DONTCARE ? FW_NORMAL : std::clamp<LONG>(lf.lfWeight, 1, 1000);
    tm.tmOverhang = 0;
    tm.tmDigitizedAspectX = kDigitizedAspect;
    tm.tmDigitizedAspectY = kDigitizedAspect;
    tm.tmFirstChar = kFirstChar;
    tm.tmLastChar = kLastChar;
    tm.tmDefaultChar = kDefaultChar;
    tm.tmBreakChar = kBreakChar;
    tm.tmItalic = lf.lfItalic ? 0xFF : 0;
    tm.tmUnderlined = lf.lfUnderline ? 0xFF : 0;
    tm.tmStruckOut = lf.lfStrikeOut ? 0xFF : 0;
    // TMPF_FIXED_PITCH means the opposite of its name: the bit is set for variable-pitch fonts, so
    // it goes with the FF_SWISS branch.
    tm.tmPitchAndFamily = BYTE(TMPF_TRUETYPE | TMPF_VECTOR |
                               (m.fixedPitch ? FF_MODERN : (TMPF_FIXED_PITCH | FF_SWISS)));
    // DEFAULT_CHARSET is resolved by what the font can show: Hangul when the face or its fallback
    // covers it, ANSI otherwise. Other requested character sets are reported back as they are.
    const bool korean = lf.lfCharSet == DEFAULT_CHARSET || lf.lfCharSet == HANGUL_CHARSET;
    tm.tmCharSet = korean && m.coversHangul
                       ? HANGUL_CHARSET
                       : (lf.lfCharSet == DEFAULT_CHARSET ? ANSI_CHARSET : lf.lfCharSet);
    *lptm = tm;
    return TRUE;
}

int GetTextFaceA(HDC hdc, int c, LPSTR lpName) {
    DeviceContext* dc = lookupDC(hdc);
    RealizedFont* font = dc ? drawingFontOf(*dc) : nullptr;
    if (!font)
        return 0;
    const LOGFONTA lf = logFontOf(*dc);
    std::string name(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
    // A font created without a name reports the family of the face that was matched, converted
    // because this function returns code-page-949 text.
    if (name.empty())
        name = kavo::utf8ToCp949(font->family());
    // The size query comes before the check of `c`, so a null buffer works with a count of 0. The
    // result includes the NUL.
    if (!lpName)
        return static_cast<int>(name.size()) + 1;
    if (c <= 0)
        return 0;
    // The result counts what was really copied. A name of three two-byte characters with c = 6
    // copies 4 bytes and returns 5.
    copyName(name, lpName, static_cast<std::size_t>(c));
    return static_cast<int>(std::strlen(lpName)) + 1;
}
