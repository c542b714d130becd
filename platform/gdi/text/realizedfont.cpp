/*
 * Opens a FreeType face at one size and style, derives Windows-like text metrics from its design
 * tables, and renders glyphs into one-byte-per-pixel coverage. create() opens the face and its
 * optional fallback, then computeMetrics() sets the face's size, on which later render() calls
 * depend. glyph() caches what render() produces under a per-font mutex, and advance() takes widths
 * from the metrics or from glyph().
 */
#include "platform/gdi/text/realizedfont.h"

#include <algorithm>
#include <cmath>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

namespace kavo::gdi {

namespace {

// Sizes beyond these are clamped: a glyph bitmap grows with the square of the size.
constexpr int kMaxPixelHeight = 512;
constexpr int kMaxPixelWidth = 4 * kMaxPixelHeight;
// The size of a font created with height 0 (an 8-point face at 96 dots per inch).
constexpr int kDefaultEmHeight = 11;
// Coverage at or above which a glyph pixel counts as lit in a monochrome rendering.
constexpr std::uint8_t kFull = 255;

int roundToInt(double v) {
    return static_cast<int>(std::lround(v));
}
int pixelsFrom26Dot6(FT_Pos v) {
    return static_cast<int>((v + 32) >> 6);
}

// The vertical design metrics Windows lays text out with: the OS/2 table's Windows ascent
// and descent, else the horizontal header's.
struct DesignMetrics {
    // The lengths below are in design units, of which unitsPerEm make up the em square. Descent is
    // positive below the baseline, and a strikeout value of 0 makes computeMetrics() choose a
    // substitute.
    int unitsPerEm;
    int ascent;
    int descent;
    int lineGap;
    int avgCharWidth;
    int strikeoutPosition;
    int strikeoutSize;
};

DesignMetrics designMetricsOf(FT_Face face) {
    DesignMetrics d{};
    // A face without scalable outlines can report 0 here, and this value is a divisor later.
    d.unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 1000;
    d.ascent = face->ascender;
    d.descent = -face->descender;
    d.lineGap = std::max(0, face->height - (face->ascender - face->descender));
    d.avgCharWidth = d.unitsPerEm / 2;
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // FreeType marks a missing OS/2 table with version 0xFFFF.
    if (os2 && os2->version != 0xFFFF) {
        if (os2->usWinAscent + os2->usWinDescent > 0) {
            d.ascent = os2->usWinAscent;
            d.descent = os2->usWinDescent;
            // The Windows ascent and descent may already contain part of the line gap, so only the
            // rest is kept: a gap of 200 with Windows extents of 1100 and header extents of 1000
            // leaves 100.
            auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
            if (hhea)
                d.lineGap = std::max(0, hhea->Line_Gap - ((d.ascent + d.descent) -
                                                          (hhea->Ascender - hhea->Descender)));
        }
        if (os2->xAvgCharWidth > 0)
            d.avgCharWidth = os2->xAvgCharWidth;
        d.strikeoutPosition = os2->yStrikeoutPosition;
        d.strikeoutSize = os2->yStrikeoutSize;
    }
    // computeMetrics() divides by ascent + descent, so the sum must be positive. With 1000 units
    // per em this gives 800 and 200.
    if (d.ascent + d.descent <= 0) {
        d.ascent = d.unitsPerEm * 4 / 5;
        d.descent = d.unitsPerEm - d.ascent;
    }
    return d;
}

} // namespace

// Owns the FreeType face. The pointer starts null, so a handle whose face failed to open can be
// destroyed without a call to FreeType.
struct RealizedFont::FaceHandle {
    FT_Face face = nullptr;
    ~FaceHandle() {
        if (face)
            FT_Done_Face(face);
    }
};

std::unique_ptr<RealizedFont> RealizedFont::create(FT_LibraryRec_* library, const FaceChoice& faces,
                                                   FontSize size, FontStyle style) {
    auto handle = std::make_unique<FaceHandle>();
    if (!library ||
        FT_New_Face(library, faces.primary.path.c_str(), faces.primary.index, &handle->face) != 0)
        return nullptr;
    std::unique_ptr<RealizedFont> font(
        new RealizedFont(std::move(handle), style, faces.primary.family));
    // Bold and slant are synthesised only when the matched file lacks them. Both flags must be set
    // before computeMetrics(), which may render a glyph to measure it.
    font->m_emboldens = style.bold && !faces.primary.bold;
    font->m_slants = style.italic && !faces.primary.italic;
    // The fallback gets no fallback of its own, so the recursion ends after one level. If it
    // cannot be opened, the primary face is used alone.
    if (faces.fallback)
        font->m_fallback = create(library, FaceChoice{*faces.fallback, std::nullopt}, size, style);
    bool fixedPitch = FT_IS_FIXED_WIDTH(font->m_face->face);
    // The matcher keeps a fallback only when it covers Hangul, so one that opened is proof enough.
    bool hangul = faces.primary.coversHangul || (font->m_fallback != nullptr);
    font->computeMetrics(size, fixedPitch, hangul);
    return font;
}

RealizedFont::RealizedFont(std::unique_ptr<FaceHandle> face, FontStyle style, std::string family)
    : m_face(std::move(face)), m_style(style), m_family(std::move(family)) {}

RealizedFont::~RealizedFont() = default;

void RealizedFont::computeMetrics(FontSize size, bool fixedPitch, bool coversHangul) {
    FT_Face face = m_face->face;
    const DesignMetrics d = designMetricsOf(face);
    const int cellUnits = d.ascent + d.descent;

    // Clamping first also makes the negation below well defined for the lowest int.
    int height = std::clamp(size.height, -kMaxPixelHeight, kMaxPixelHeight);
    if (height == 0)
        height = -kDefaultEmHeight;
    double emY;
    FontMetrics& m = m_metrics;
    if (height < 0) {
        // Character height: the em square is |height| pixels.
        emY = -height;
        // Height -16 on a face with 2048 units per em, ascent 1900 and descent 500 gives 15 and 4:
        // a 19-pixel cell with 3 pixels of internal leading.
        m.ascent = roundToInt(d.ascent * emY / d.unitsPerEm);
        m.descent = roundToInt(d.descent * emY / d.unitsPerEm);
    } else {
        // Cell height: ascent and descent together are `height` pixels.
        emY = std::max(1.0, std::round(double(height) * d.unitsPerEm / cellUnits));
        // For the same face, height 16 gives an em of 14 and an ascent of 13. The descent is the
        // remainder, 3, rather than being rounded separately, so the cell is exactly the height
        // asked for.
        m.ascent = roundToInt(double(d.ascent) * height / cellUnits);
        m.descent = height - m.ascent;
    }
    m.height = m.ascent + m.descent;
    m.internalLeading = std::max(0, m.height - roundToInt(emY));
    m.externalLeading = roundToInt(d.lineGap * emY / d.unitsPerEm);

    // A width asks for that average character width: the face is stretched or narrowed.
    int width = std::min(std::abs(size.width), kMaxPixelWidth);
    // Width 8 on a face averaging 1024 of 2048 units gives a horizontal em of 16 pixels, whatever
    // the vertical em is.
    double emX = width == 0 ? emY : std::max(1.0, double(width) * d.unitsPerEm / d.avgCharWidth);
    // At 72 dots per inch a point is a pixel, so the em sizes can be passed as pixels in 64ths.
    // This must come before the render() call and the max_advance read below, which both use the
    // size set here.
    FT_Set_Char_Size(face, FT_F26Dot6(std::lround(emX * 64)), FT_F26Dot6(std::lround(emY * 64)), 72,
                     72);

    m.fixedPitch = fixedPitch;
    m.coversHangul = coversHangul;
    // The hinted advance of 'x' becomes the cell width. render() needs no lock here, because
    // create() has not yet handed the font to anyone.
    if (fixedPitch)
        m.aveCharWidth = std::max(1, render(FT_Get_Char_Index(face, 'x')).advance);
    else
        m.aveCharWidth = std::max(1, roundToInt(d.avgCharWidth * emX / d.unitsPerEm));
    m.maxCharWidth = std::max(m.aveCharWidth, pixelsFrom26Dot6(face->size->metrics.max_advance));
    // A two-byte character fills two cells in advance(), so that is the widest advance.
    if (fixedPitch)
        m.maxCharWidth = 2 * m.aveCharWidth;

    const double scale = emY / d.unitsPerEm;
    m.underlineThickness = std::max(1, roundToInt(face->underline_thickness * scale));
    // FreeType gives positions below the baseline as negative, so the sign is flipped. The clamp
    // keeps the line at least one pixel down and inside the descent where there is room: descent 4
    // and thickness 1 allow offsets 1 to 3.
    m.underlineOffset = std::clamp(roundToInt(-face->underline_position * scale), 1,
                                   std::max(1, m.descent - m.underlineThickness));
    m.strikeoutThickness = d.strikeoutSize > 0 ? std::max(1, roundToInt(d.strikeoutSize * scale))
                                               : m.underlineThickness;
    m.strikeoutOffset = d.strikeoutPosition > 0 ? roundToInt(d.strikeoutPosition * scale)
                                                : std::max(1, m.ascent / 3);
}

const Glyph& RealizedFont::glyph(char32_t code) {
    std::unique_lock lock(m_mutex);
    auto it = m_glyphs.find(code);
    if (it != m_glyphs.end())
        return it->second;
    unsigned index = FT_Get_Char_Index(m_face->face, code);
    // Index 0 means the face lacks the character. Without a fallback it is rendered all the same,
    // as the face's missing-glyph shape.
    if (index == 0 && m_fallback) {
        // The lock is released so that this font's mutex is not held while the fallback takes its
        // own. Another thread may add the same code meanwhile; try_emplace then keeps the entry
        // already there.
        lock.unlock();
        const Glyph& borrowed = m_fallback->glyph(code);
        lock.lock();
        // The fallback's glyph is copied, so this font's cache answers next time.
        return m_glyphs.try_emplace(code, borrowed).first->second;
    }
    return m_glyphs.try_emplace(code, render(index)).first->second;
}

int RealizedFont::advance(const TextChar& c) {
    // Control characters take no width, even in a fixed-pitch font.
    if (c.code < 0x20 || c.code == 0x7F)
        return 0;
    // Fixed pitch counts bytes, not glyph widths: with 8-pixel cells a Hangul pair advances 16 and
    // an invalid single byte 8, and no glyph has to be rendered.
    if (m_metrics.fixedPitch)
        return m_metrics.aveCharWidth * c.bytes;
    return glyph(c.code).advance;
}

// Each load overwrites the face's single glyph slot, so glyph() calls this with m_mutex held. If
// loading or rendering fails, the Glyph is returned with its initial values.
Glyph RealizedFont::render(unsigned glyphIndex) {
    Glyph g;
    FT_Face face = m_face->face;
    const FT_Int32 target = m_style.antialias ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO;
    // Embedded bitmaps are refused because slanting and emboldening work on outlines. The hinting
    // target has to suit the render mode used below.
    if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP | target) != 0)
        return g;
    FT_GlyphSlot slot = face->glyph;
    // Both effects change the outline, so they must come before FT_Render_Glyph. The advance is
    // read after them and includes any widening.
    if (m_slants)
        FT_GlyphSlot_Oblique(slot);
    if (m_emboldens)
        FT_GlyphSlot_Embolden(slot);
    if (FT_Render_Glyph(slot, m_style.antialias ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0)
        return g;

    g.advance = pixelsFrom26Dot6(slot->advance.x);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    const FT_Bitmap& bitmap = slot->bitmap;
    g.width = static_cast<int>(bitmap.width);
    g.height = static_cast<int>(bitmap.rows);
    g.coverage.assign(std::size_t(g.width) * g.height, 0);
    for (int y = 0; y < g.height; ++y) {
        // A negative pitch means the rows are stored bottom up, so with 10 rows the top one is
        // read from stored row 9.
        const unsigned char* row =
            bitmap.pitch >= 0 ? bitmap.buffer + std::ptrdiff_t(y) * bitmap.pitch
                              : bitmap.buffer + std::ptrdiff_t(g.height - 1 - y) * -bitmap.pitch;
        std::uint8_t* out = g.coverage.data() + std::size_t(y) * g.width;
        for (int x = 0; x < g.width; ++x) {
            // Monochrome rows pack eight pixels into a byte, leftmost in the high bit: x = 10
            // tests mask 0x20 of byte 1. Pixel modes other than these two leave the coverage at 0.
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? kFull : 0;
            else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
                out[x] = row[x];
        }
    }
    return g;
}

} // namespace kavo::gdi
