/*
 * Reduces a LOGFONT to the properties that shape its glyphs and looks it up under one mutex in two
 * maps: finished fonts by the full key, and matched files by face alone, so that several sizes
 * share one match. Underline, strikeout, escapement and character set are not in the key, so fonts
 * that differ only there share a RealizedFont.
 */
#include "platform/gdi/text/fontcache.h"

#include "platform/base/codepage.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <string_view>

namespace kavo::gdi {

namespace {

constexpr int kDefaultGuiHeight = -11; // MulDiv(8, 96, 72)
constexpr char kDefaultGuiFace[] = "MS Sans Serif";

std::string lowercase(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Fixed pitch is asked for by the pitch bits, by the modern family, or by naming a
// fixed-pitch face: the Korean faces whose names end in "체" (GulimChe, BatangChe...) and
// the Latin terminal faces.
bool wantsFixedPitch(const LOGFONTA& lf, const std::string& familyUtf8) {
    // The low two bits hold the pitch and the high four the family, so each is masked out before
    // comparing.
    if ((lf.lfPitchAndFamily & 0x03) == FIXED_PITCH)
        return true;
    if ((lf.lfPitchAndFamily & 0xF0) == FF_MODERN)
        return true;
    const std::string name = lowercase(familyUtf8);
    if (endsWith(name, "체") || endsWith(name, "che"))
        return true;
    // These are compared as whole lower-case names, not as prefixes.
    constexpr std::array<std::string_view, 6> kFixedFaces = {
        "courier", "courier new", "fixedsys", "terminal", "lucida console", "consolas"};
    return std::find(kFixedFaces.begin(), kFixedFaces.end(), name) != kFixedFaces.end();
}

} // namespace

FontCache& FontCache::instance() {
    static FontCache* cache = new FontCache; // never destroyed: fonts may outlive static teardown
    return *cache;
}

FontCache::FontCache() {
    // With a null library RealizedFont::create() returns null, so realize() then fails without a
    // crash.
    if (FT_Init_FreeType(&m_library) != 0)
        m_library = nullptr;
}

std::shared_ptr<RealizedFont> FontCache::realize(const LOGFONTA& lf) {
    const std::size_t nameLength = strnlen(lf.lfFaceName, LF_FACESIZE);
    const std::string family = cp949ToUtf8({lf.lfFaceName, nameLength});

    Key key;
    key.face.family = lowercase(family);
    // Weight shrinks to one flag: 600 and 900 share a font, as do 400 and 500.
    key.face.bold = lf.lfWeight >= FW_SEMIBOLD;
    key.face.italic = lf.lfItalic != 0;
    key.face.fixedPitch = wantsFixedPitch(lf, family);
    // The height keeps its sign, which selects character or cell height in computeMetrics(). The
    // width does not, so -7 and 7 share a font; INT32_MIN has no positive counterpart and becomes
    // 0, meaning no width was asked for.
    key.size = {lf.lfHeight, lf.lfWidth == INT32_MIN ? 0 : std::abs(lf.lfWidth)};
    // Anti-aliased unless the font asks for none (see the area's notes on the choice).
    key.antialias = lf.lfQuality != NONANTIALIASED_QUALITY;

    // Held through matching and opening, so two threads asking for the same new font cannot both
    // create it.
    std::lock_guard lock(m_mutex);
    if (auto it = m_fonts.find(key); it != m_fonts.end())
        return it->second;
    // A failed match is stored as an empty optional and not repeated, whereas a font that fails to
    // open is not stored and is tried again on the next call.
    auto faceIt = m_faces.find(key.face);
    if (faceIt == m_faces.end())
        faceIt = m_faces.emplace(key.face, FaceMatcher::match(key.face)).first;
    if (!faceIt->second)
        return nullptr;
    std::shared_ptr<RealizedFont> font = RealizedFont::create(
        m_library, *faceIt->second, key.size, {key.face.bold, key.face.italic, key.antialias});
    if (font)
        m_fonts.emplace(key, font);
    return font;
}

std::shared_ptr<RealizedFont> FontCache::defaultFont() {
    static const LOGFONTA logFont = defaultGuiLogFont();
    return realize(logFont);
}

LOGFONTA defaultGuiLogFont() {
    LOGFONTA lf{};
    lf.lfHeight = kDefaultGuiHeight;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    // The size includes the terminating NUL.
    std::memcpy(lf.lfFaceName, kDefaultGuiFace, sizeof kDefaultGuiFace);
    return lf;
}

} // namespace kavo::gdi
