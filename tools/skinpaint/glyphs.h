#pragma once
// The skin's pixel glyphs: three small fonts (bookmark digits, the speed and word font, the
// Hangul syllables of the page-size and settings labels) and a few symbols. Every glyph is a
// picture of rows in which '#' marks an inked pixel; it is drawn in one colour.

#include "canvas.h"

#include <string_view>
#include <vector>

namespace kavo::skinpaint {

struct Glyph {
    char32_t code = 0;
    std::vector<std::string_view> rows; // all rows have the glyph's width

    int width() const { return rows.empty() ? 0 : static_cast<int>(rows.front().size()); }
    int height() const { return static_cast<int>(rows.size()); }
};

// Draws the inked pixels of the glyph with its top-left corner at (x, y), mirrored left to
// right when asked.
void drawGlyph(Canvas& canvas, int x, int y, const Glyph& glyph, Rgb colour, bool mirrored = false);

class Font {
public:
    // Text is centred on the rows above the descenders, the first `bodyHeight` rows.
    Font(std::vector<Glyph> glyphs, int spacing, int bodyHeight);

    // Width of the text including the gaps between glyphs; unknown characters count as none.
    int textWidth(std::u32string_view text) const;
    void drawText(Canvas& canvas, int x, int y, std::u32string_view text, Rgb colour) const;
    // Draws the text centred in the given rectangle (halves rounded down); descenders hang below.
    void drawCentred(Canvas& canvas, int x, int y, int width, int height, std::u32string_view text,
                     Rgb colour) const;

private:
    const Glyph* find(char32_t code) const;

    std::vector<Glyph> m_glyphs;
    int m_spacing;
    int m_bodyHeight;
};

// Digits 0 to 9, 5 x 7: the bookmark slots.
const Font& digitFont();
// Digits 4 x 7, the point and the letters of the word images, with two descender rows.
const Font& smallFont();
// The Hangul syllables of the page-size and settings labels, 11 x 12.
const Font& hangulFont();

// A left arrow, 12 x 9 (mirror it for the right arrow).
const Glyph& arrowGlyph();
// A speaker with three sound waves, 14 x 11.
const Glyph& speakerGlyph();

} // namespace kavo::skinpaint
