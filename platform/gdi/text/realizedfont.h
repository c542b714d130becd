#pragma once
// A logical font made real: a FreeType face at one pixel size, its Windows-style metrics and
// a cache of rendered glyphs. Realized fonts are shared between the logical fonts that ask
// for the same thing and live as long as the font cache (the process).
//
// Threading: glyph() and advance() may be called from any thread (the glyph cache is
// locked); a returned glyph stays valid and unchanged for the life of the realized font.

#include "platform/gdi/text/cp949chars.h"
#include "platform/gdi/text/facematcher.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

struct FT_LibraryRec_;

namespace kavo::gdi {

struct FontMetrics {
    int height = 0; // ascent + descent
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int underlineOffset = 1; // rows below the baseline
    int underlineThickness = 1;
    int strikeoutOffset = 0; // rows above the baseline
    int strikeoutThickness = 1;
    bool fixedPitch = false;
    bool coversHangul = false;
};

// A rendered glyph: coverage 0..255 per pixel, rows top-down, placed with its top left at
// (pen x + left, baseline - top).
struct Glyph {
    int advance = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;
};

struct FontSize {
    int height = 0; // LOGFONT lfHeight
    int width = 0;  // LOGFONT lfWidth
};

struct FontStyle {
    bool bold = false;
    bool italic = false;
    bool antialias = true;
};

class RealizedFont {
public:
    struct FaceHandle;

    // Null when the face cannot be opened.
    static std::unique_ptr<RealizedFont> create(FT_LibraryRec_* library, const FaceChoice& faces,
                                                FontSize size, FontStyle style);
    ~RealizedFont();
    RealizedFont(const RealizedFont&) = delete;
    RealizedFont& operator=(const RealizedFont&) = delete;

    const FontMetrics& metrics() const { return m_metrics; }
    const std::string& family() const { return m_family; }

    // The glyph of `code`, from the fallback face when this face lacks it, else this face's
    // missing-character glyph.
    const Glyph& glyph(char32_t code);
    // How far `c` moves the pen: control characters do not move it; in a fixed-pitch face a
    // one-byte character moves one cell and a two-byte character two.
    int advance(const TextChar& c);

private:
    RealizedFont(std::unique_ptr<FaceHandle> face, FontStyle style, std::string family);
    void computeMetrics(FontSize size, bool fixedPitch, bool coversHangul);
    Glyph render(unsigned glyphIndex);

    std::unique_ptr<FaceHandle> m_face;
    FontStyle m_style;
    bool m_emboldens = false;
    bool m_slants = false;
    std::string m_family;
    FontMetrics m_metrics;
    std::unique_ptr<RealizedFont> m_fallback;
    std::mutex m_mutex;
    std::unordered_map<char32_t, Glyph> m_glyphs;
};

} // namespace kavo::gdi
