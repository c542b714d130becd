// DrawText into a real surface with real fonts: where lines land, what DT_CALCRECT reports.

#include "canvas.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace kavo::gdi;
using namespace kavo::gdi::testing;

namespace {

constexpr COLORREF kBackground = RGB(255, 255, 255);
constexpr COLORREF kCellColour = RGB(0, 0, 255);
// The background mode that fills the cell behind the text; a new canvas starts with 1, which
// leaves it unfilled.
constexpr int kOpaque = 2;

// Shared edges count as inside. The all-zero rectangle of a blank canvas is not inside one that
// starts right of or below the origin, so for those the check also fails when nothing was drawn.
bool inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

std::string describe(const RECT& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" +
           std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

} // namespace

TEST(DrawText, KoreanTextLightsPixelsOnlyInsideItsRectangle) {
    Canvas canvas(200, 60);
    canvas.use(makeFont("굴림", -11));
    // A negative height asks for the character height, without the internal leading; the line
    // itself can be taller.
    const std::string text = cp949("재생시간 강의 목록");
    RECT r{20, 10, 180, 40};
    // A count of −1 means that the text ends at its NUL.
    const int height = DrawTextA(canvas.hdc(), text.c_str(), -1, &r, DT_LEFT | DT_TOP);
    canvas.save("korean_inside_rect");

    const TEXTMETRICA tm = metricsOf(canvas.hdc());
    // One line at the top of the rectangle returns just the line height, not the height of the
    // rectangle.
    EXPECT_EQ(height, tm.tmHeight);
    const RECT lit = canvas.lit();
    const SIZE extent = extentOf(canvas.hdc(), text);
    const RECT cell{20, 10, 20 + extent.cx, 10 + tm.tmHeight};
    // A glyph's ink may overhang its advance by a pixel, as on Windows.
    const RECT ink{cell.left - 1, cell.top, cell.right + 1, cell.bottom};
    EXPECT_TRUE(inside(lit, ink)) << describe(lit) << " not inside " << describe(ink);
    // The text fills most of its cell: glyphs really drew (Hangul, not blanks).
    EXPECT_LE(lit.left - cell.left, 2);
    // The upper bound above would also accept text that stops early; this one requires ink within
    // three pixels of the cell's right edge.
    EXPECT_GE(lit.right, cell.right - 3);
    EXPECT_GE(lit.bottom - lit.top, tm.tmAscent - 3);
}

TEST(DrawText, AlignmentPlacesTheCellWhereWindowsDoes) {
    // In OPAQUE mode each line's cell is filled, so the filled area shows exactly where the
    // line was placed.
    const RECT rect{10, 5, 190, 65}; // 180 x 60
    struct Case {
        UINT format;
        const char* position; // horizontal l/c/r, vertical t/v/b
    } const cases[] = {
        {DT_SINGLELINE | DT_LEFT | DT_TOP, "lt"},
        {DT_SINGLELINE | DT_CENTER | DT_TOP, "ct"},
        {DT_SINGLELINE | DT_RIGHT | DT_TOP, "rt"},
        {DT_SINGLELINE | DT_LEFT | DT_VCENTER, "lv"},
        {DT_SINGLELINE | DT_CENTER | DT_VCENTER, "cv"},
        {DT_SINGLELINE | DT_RIGHT | DT_BOTTOM, "rb"},
        {DT_SINGLELINE | DT_CENTER | DT_BOTTOM, "cb"},
        // Without DT_SINGLELINE, DT_VCENTER and DT_BOTTOM change nothing.
        {DT_CENTER | DT_VCENTER, "ct"},
        {DT_RIGHT | DT_BOTTOM | DT_WORDBREAK, "rt"},
    };
    for (const auto& c : cases) {
        // A new canvas for each case, so the filled cell of one can't widen the lit bounds of the
        // next.
        Canvas canvas(200, 70, kBackground);
        canvas.use(makeFont("굴림체", -11));
        // The fill colour differs from the canvas background, which makes the whole cell count as
        // lit, blanks between glyphs included.
        canvas.dc().bkMode = kOpaque;
        canvas.dc().bkColor = kCellColour;
        const std::string text = cp949("재생 중 12");
        RECT r = rect;
        const int result = DrawTextA(canvas.hdc(), text.c_str(), -1, &r, c.format);
        const SIZE size = extentOf(canvas.hdc(), text);
        const int h = metricsOf(canvas.hdc()).tmHeight;
        // For a text 60 pixels wide, centring gives 10 + (180 − 60) / 2 = 70 and right alignment
        // 190 − 60 = 130.
        LONG left = c.position[0] == 'l'   ? rect.left
                    : c.position[0] == 'c' ? rect.left + (180 - size.cx) / 2
                                           : rect.right - size.cx;
        // With a line height of 12, centring gives 5 + (60 − 12) / 2 = 29 and bottom alignment 65
        // − 12 = 53.
        LONG top = c.position[1] == 't'   ? rect.top
                   : c.position[1] == 'v' ? rect.top + (60 - h) / 2
                                          : rect.bottom - h;
        const RECT expected{left, top, left + size.cx, top + h};
        SCOPED_TRACE(c.position);
        const RECT lit = canvas.lit();
        // A RECT is four LONGs with no padding, so comparing bytes compares the four edges.
        EXPECT_TRUE(std::memcmp(&lit, &expected, sizeof lit) == 0)
            << describe(lit) << " expected " << describe(expected);
        // For a line moved down, the result runs from the top of the rectangle to the bottom of
        // the line: with a height of 12, centring returns 24 + 12 = 36 and bottom alignment the
        // full 60. The cases without DT_SINGLELINE stay at the top and return the line height.
        EXPECT_EQ(result,
                  (c.format & DT_SINGLELINE) && c.position[1] != 't' ? top + h - rect.top : h);
        if (c.format == (DT_SINGLELINE | DT_CENTER | DT_VCENTER))
            canvas.save("aligned_centre");
    }
}

TEST(DrawText, WordBreakGivesTheExpectedLinesAndCalcRectTheirHeight) {
    // In the fixed-pitch panel face every character of a kind is equally wide, so the
    // breaks are known in advance.
    Canvas canvas(200, 120);
    canvas.use(makeFont("굴림체", -11));
    const std::string text = "aaaa bbbb cccc dddd eeee";
    const int h = metricsOf(canvas.hdc()).tmHeight;
    const int twoWords = extentOf(canvas.hdc(), "aaaa bbbb").cx;
    struct Case {
        int width;
        // At exactly twoWords the lines are "aaaa bbbb", "cccc dddd" and "eeee". One pixel less
        // and no pair fits, which leaves one word on each of five lines. The full extent needs no
        // break.
        int lines;
    } const cases[] = {{twoWords, 3}, {twoWords - 1, 5}, {extentOf(canvas.hdc(), text).cx, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        canvas.clear();
        // The rectangle starts one pixel high, so a correct bottom edge can only come from the
        // call.
        RECT calc{5, 5, 5 + c.width, 6};
        EXPECT_EQ(DrawTextA(canvas.hdc(), text.c_str(), -1, &calc, DT_WORDBREAK | DT_CALCRECT),
                  c.lines * h);
        EXPECT_EQ(calc.bottom, 5 + c.lines * h);
        EXPECT_LE(calc.right, 5 + c.width);
        // litBounds() returns a right edge of 0 only for a canvas with no differing pixel, which
        // is why it was cleared at the top of the loop.
        EXPECT_EQ(canvas.lit().right, 0) << "DT_CALCRECT draws nothing";

        RECT r{5, 5, 5 + c.width, 115};
        EXPECT_EQ(DrawTextA(canvas.hdc(), text.c_str(), -1, &r, DT_WORDBREAK), c.lines * h);
        // These letters leave blank rows between lines, so each line makes one band.
        EXPECT_EQ(litRowBands(canvas.surface(), canvas.background()), c.lines);
        const RECT lit = canvas.lit();
        EXPECT_TRUE(inside(lit, calc)) << describe(lit) << " outside " << describe(calc);
        // Some ink must lie in the last line's cell, so a final line that was counted but not
        // drawn is noticed.
        EXPECT_GT(lit.bottom, calc.bottom - h);
    }
    canvas.clear();
    // One pixel too narrow for two words, so the picture shows five centred lines. Nothing is
    // asserted about it.
    RECT narrow{5, 5, 5 + twoWords - 1, 115};
    DrawTextA(canvas.hdc(), text.c_str(), -1, &narrow, DT_WORDBREAK | DT_CENTER);
    canvas.save("wordbreak_centred");
}

TEST(DrawText, KoreanSentenceWrapsBetweenSyllablesUnlessAskedNotTo) {
    Canvas canvas(240, 200);
    canvas.use(makeFont("굴림체", -11));
    const std::string text = cp949("본 서비스는 미디어 플레이어가 설치되어 있어야 합니다");
    const SIZE syllable = extentOf(canvas.hdc(), cp949("가"));
    // Measured from the font instead of fixed in pixels, so the breaks below don't depend on which
    // face was found.
    const LONG width = 5 * syllable.cx; // five syllables a line

    RECT byWords{0, 0, width, 0};
    // DT_NOFULLWIDTHCHARBREAK keeps Hangul words whole; without it a line may end after any
    // syllable that still fits.
    const int wordHeight = DrawTextA(canvas.hdc(), text.c_str(), -1, &byWords,
                                     DT_WORDBREAK | DT_CALCRECT | DT_NOFULLWIDTHCHARBREAK);
    RECT bySyllables{0, 0, width, 0};
    const int syllableHeight =
        DrawTextA(canvas.hdc(), text.c_str(), -1, &bySyllables, DT_WORDBREAK | DT_CALCRECT);
    const int h = metricsOf(canvas.hdc()).tmHeight;
    // By words: 본 / 서비스는 / 미디어 / 플레이어가 / 설치되어 / 있어야 / 합니다.
    EXPECT_EQ(wordHeight, 7 * h);
    // By syllables: 본 서비스 / 는 미디어 / 플레이어가 / 설치되어 / 있어야 합 / 니다.
    EXPECT_EQ(syllableHeight, 6 * h);
    EXPECT_LT(syllableHeight, wordHeight);
    // The line 플레이어가 is exactly five syllables, so the widest line fills the given width.
    EXPECT_EQ(bySyllables.right, width);

    // Hangul fills its cell, so lines touch: the lowest ink tells how many were drawn.
    RECT r{10, 10, 10 + width, 190};
    DrawTextA(canvas.hdc(), text.c_str(), -1, &r, DT_WORDBREAK);
    // Ink below the fifth line and none below the sixth means that six lines were drawn, in
    // agreement with the measured height.
    EXPECT_GT(canvas.lit().bottom, 10 + 5 * h);
    EXPECT_LE(canvas.lit().bottom, 10 + 6 * h);
    RECT r2{130, 10, 130 + width, 190};
    // Has to follow the checks above: its seven lines reach lower than 10 + 6·h and would spoil
    // the lit bounds.
    DrawTextA(canvas.hdc(), text.c_str(), -1, &r2, DT_WORDBREAK | DT_NOFULLWIDTHCHARBREAK);
    canvas.save("korean_wordbreak");
}

TEST(DrawText, CalcRectBoundsTheTextAndKeepsItsOrigin) {
    Canvas canvas(100, 100);
    canvas.use(makeFont("굴림", -11));
    const int h = metricsOf(canvas.hdc()).tmHeight;
    const SIZE one = extentOf(canvas.hdc(), "Speed");
    // Much larger than the text, so right and bottom must shrink. DT_CENTER must not move the left
    // edge while measuring.
    RECT r{7, 9, 300, 400};
    EXPECT_EQ(DrawTextA(canvas.hdc(), "Speed", -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_CENTER), h);
    EXPECT_EQ(r.left, 7);
    EXPECT_EQ(r.top, 9);
    EXPECT_EQ(r.right, 7 + one.cx);
    EXPECT_EQ(r.bottom, 9 + h);

    RECT lines{0, 0, 100, 0};
    // Line feeds break lines even without DT_WORDBREAK, and the empty third line counts at full
    // height. The width is that of the widest line, "bb".
    EXPECT_EQ(DrawTextA(canvas.hdc(), "a\nbb\n\nc", -1, &lines, DT_CALCRECT), 4 * h);
    EXPECT_EQ(lines.right, extentOf(canvas.hdc(), "bb").cx);
    // A word wider than the rectangle widens it.
    RECT word{0, 0, 10, 0};
    DrawTextA(canvas.hdc(), "BookMark x", -1, &word, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(word.right, extentOf(canvas.hdc(), "BookMark").cx);
    // "BookMark" can't be broken and overflows its line alone; "x" goes to the second.
    EXPECT_EQ(word.bottom, 2 * h);
    // Nothing to draw is no height.
    RECT empty{3, 4, 50, 50};
    EXPECT_EQ(DrawTextA(canvas.hdc(), "", -1, &empty, DT_CALCRECT), 0);
    // Both extents collapse onto the origin: right becomes left, 3, and bottom becomes top, 4.
    EXPECT_EQ(empty.right, 3);
    EXPECT_EQ(empty.bottom, 4);
}

TEST(DrawText, PrefixUnderlinesOneCharacterAndDoubleAmpersandIsLiteral) {
    Canvas canvas(120, 30);
    canvas.use(makeFont("굴림", -11));
    const HDC dc = canvas.hdc();
    const TEXTMETRICA tm = metricsOf(dc);
    // The rectangle starts at x = 0, so its calculated right edge is the width of the text.
    // DT_CALCRECT keeps these calls from drawing.
    auto widthOf = [&](const char* text, UINT format) {
        RECT r{0, 0, 200, 0};
        DrawTextA(dc, text, -1, &r, format | DT_CALCRECT | DT_SINGLELINE);
        return r.right;
    };
    // A single ampersand takes up no width and a doubled one counts once; with DT_NOPREFIX it is
    // measured like any other character.
    EXPECT_EQ(widthOf("&File", 0), extentOf(dc, "File").cx);
    EXPECT_EQ(widthOf("A&&B", 0), extentOf(dc, "A&B").cx);
    EXPECT_EQ(widthOf("&File", DT_NOPREFIX), extentOf(dc, "&File").cx);

    // The underline lies under the F alone, in the descent below the baseline.
    RECT r{0, 0, 120, 30};
    DrawTextA(dc, "&Fill", -1, &r, DT_SINGLELINE);
    canvas.save("prefix_underline");
    const int fWidth = extentOf(dc, "F").cx;
    int underlineRow = -1;
    // Looks for the first row below the baseline that is lit across the whole width of the F. None
    // of the letters in "Fill" descends, so a full row there can only be the underline.
    for (int y = tm.tmAscent; y < tm.tmHeight && underlineRow < 0; ++y) {
        bool full = true;
        for (int x = 0; x < fWidth; ++x)
            full = full && canvas.surface().at(x, y) != canvas.background();
        if (full)
            underlineRow = y;
    }
    ASSERT_GE(underlineRow, 0) << "no underline under the F";
    // Starts one pixel past the F's advance, which leaves room for the underline to overhang by a
    // pixel.
    for (int x = fWidth + 1; x < 120; ++x)
        EXPECT_EQ(canvas.surface().at(x, underlineRow), canvas.background()) << x;

    // Without prefix processing the same row stays clear under "Fill".
    canvas.clear();
    DrawTextA(dc, "Fill", -1, &r, DT_SINGLELINE | DT_NOPREFIX);
    int lit = 0;
    for (int x = 0; x < fWidth; ++x)
        lit += canvas.surface().at(x, underlineRow) != canvas.background();
    // Stray ink in that row is tolerated; only a row lit across the full width would mean an
    // underline.
    EXPECT_LT(lit, fWidth);
}

TEST(DrawText, ClipsToItsRectangleUnlessNoClip) {
    Canvas canvas(100, 40);
    canvas.use(makeFont("굴림", -11));
    const std::string text = cp949("가나다라마바사아자차");
    // Only 30 pixels wide, far less than the ten syllables need, so clipping has something to cut.
    RECT r{10, 5, 40, 30};
    DrawTextA(canvas.hdc(), text.c_str(), -1, &r, DT_SINGLELINE);
    EXPECT_TRUE(inside(canvas.lit(), r)) << describe(canvas.lit());
    canvas.clear();
    DrawTextA(canvas.hdc(), text.c_str(), -1, &r, DT_SINGLELINE | DT_NOCLIP);
    // The rectangle ends at 40, so ink beyond 60 must have been drawn outside it.
    EXPECT_GT(canvas.lit().right, 60);

    // The context's clip holds even with DT_NOCLIP.
    canvas.clear();
    // Set on the context itself and narrower than the rectangle. The same call has just drawn past
    // 60, so stopping at 30 is the work of this clip.
    canvas.dc().clip = {0, 0, 30, 40};
    DrawTextA(canvas.hdc(), text.c_str(), -1, &r, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_LE(canvas.lit().right, 30);
}

TEST(DrawText, BadInputDrawsNothingAndReturnsZero) {
    Canvas canvas(50, 20);
    RECT r{0, 0, 50, 20};
    // One bad argument at a time: no context, no text with a positive count, a count below −1, no
    // rectangle, and no text with a count of zero.
    EXPECT_EQ(DrawTextA(nullptr, "x", -1, &r, 0), 0);
    EXPECT_EQ(DrawTextA(canvas.hdc(), nullptr, 3, &r, 0), 0);
    EXPECT_EQ(DrawTextA(canvas.hdc(), "x", -2, &r, 0), 0);
    EXPECT_EQ(DrawTextA(canvas.hdc(), "x", -1, nullptr, 0), 0);
    EXPECT_EQ(DrawTextA(canvas.hdc(), nullptr, 0, &r, 0), 0);
    EXPECT_EQ(canvas.lit().right, 0);

    // Huge and inverted rectangles, invalid bytes, tabs and stray prefixes do not crash.
    const std::string bad = "\x81\xFF\xB0\x20\x80&\t\xC7";
    // The width of this rectangle, 2^32 − 1, doesn't fit a 32-bit int, which puts the centring and
    // right-alignment arithmetic under strain.
    RECT huge{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    const UINT formats[] = {0,
                            DT_WORDBREAK,
                            DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                            DT_RIGHT | DT_BOTTOM | DT_SINGLELINE,
                            DT_EXPANDTABS | DT_WORDBREAK,
                            DT_CALCRECT | DT_WORDBREAK,
                            DT_TABSTOP | 0x0400 | DT_EXPANDTABS};
    for (UINT format : formats) {
        // Each call gets its own rectangle, because DT_CALCRECT writes its result into it and
        // would change the input of the next format.
        RECT a = huge;
        DrawTextA(canvas.hdc(), bad.c_str(), int(bad.size()), &a, format);
        RECT b{40, 15, -30, -20};
        DrawTextA(canvas.hdc(), bad.c_str(), int(bad.size()), &b, format);
        RECT c{0, 0, 50, 20};
        // Only the ordinary rectangle has a checked result: whatever the bytes are, there is text,
        // so the height must be positive. The huge and inverted ones need only return.
        EXPECT_GT(DrawTextA(canvas.hdc(), bad.c_str(), int(bad.size()), &c, format), 0);
    }
    canvas.save("invalid_bytes");
}
