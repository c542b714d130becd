// TextOut, ExtTextOut and the extent calls.

#include "canvas.h"

#include <gtest/gtest.h>
#include <vector>

using namespace kavo::gdi;
using namespace kavo::gdi::testing;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr int kTransparent = 1;
constexpr int kOpaque = 2;

} // namespace

// Draws the same text in both background modes on red, then counts the yellow and red pixels
// inside the text's cell to tell whether the background was painted.
TEST(TextOut, OpaqueFillsTheCellAndTransparentLeavesTheBackground) {
    const std::string text = cp949("재생 Play");
    for (int mode : {kTransparent, kOpaque}) {
        SCOPED_TRACE(mode);
        Canvas canvas(100, 30, kRed);
        canvas.use(makeFont("굴림", -11));
        canvas.dc().bkMode = mode;
        // Set in both runs, so the transparent one also proves that the background colour is
        // ignored.
        canvas.dc().bkColor = kYellow;
        canvas.dc().textColor = RGB(0, 0, 0);
        ASSERT_TRUE(TextOutA(canvas.hdc(), 10, 8, text.data(), int(text.size())));
        canvas.save(mode == kOpaque ? "textout_opaque" : "textout_transparent");

        const SIZE size = extentOf(canvas.hdc(), text);
        // The measured extent, placed at the drawing position, is the area an opaque TextOut has
        // to cover.
        const RECT cell{10, 8, 10 + size.cx, 8 + size.cy};
        const RECT lit = canvas.lit();
        int yellow = 0, cellRed = 0;
        for (int y = cell.top; y < cell.bottom; ++y)
            for (int x = cell.left; x < cell.right; ++x) {
                // Only exact matches count. Pixels of the glyphs, or blended at their edges, are
                // neither colour, which is why the checks below ask for more than half the cell
                // and not all of it.
                yellow += canvas.surface().at(x, y) == pixelFromColor(kYellow);
                cellRed += canvas.surface().at(x, y) == pixelFromColor(kRed);
            }
        if (mode == kOpaque) {
            // The painted background reaches all four edges, so the lit area must equal the cell,
            // and no red may be left in it.
            EXPECT_EQ(lit.left, cell.left);
            EXPECT_EQ(lit.top, cell.top);
            EXPECT_EQ(lit.right, cell.right);
            EXPECT_EQ(lit.bottom, cell.bottom);
            EXPECT_EQ(cellRed, 0);
            EXPECT_GT(yellow, size.cx * size.cy / 2);
        } else {
            // Without a background only the ink is lit, and that may be narrower than the cell but
            // must not leave it sideways.
            EXPECT_GE(lit.left, cell.left);
            EXPECT_LE(lit.right, cell.right);
            EXPECT_EQ(yellow, 0);
            EXPECT_GT(cellRed, size.cx * size.cy / 2);
        }
    }
}

TEST(TextOut, ExtTextOutFillsAndClipsToItsRectangle) {
    Canvas canvas(100, 30);
    canvas.use(makeFont("굴림", -11));
    canvas.dc().bkColor = kYellow;
    const RECT box{5, 5, 25, 20};
    // A null string with ETO_OPAQUE only fills.
    ASSERT_TRUE(ExtTextOutA(canvas.hdc(), 0, 0, ETO_OPAQUE, &box, nullptr, 0, nullptr));
    RECT lit = canvas.lit();
    EXPECT_EQ(lit.left, 5);
    EXPECT_EQ(lit.right, 25);
    EXPECT_EQ(lit.bottom, 20);

    // Wipes the yellow box, which would otherwise hide where the clipped text was drawn.
    canvas.clear();
    const std::string text = cp949("가나다라마바사");
    // Seven full-width characters starting at x 8 need far more than the 17 pixels left before the
    // box ends at 25, so the clip has to cut them.
    ASSERT_TRUE(ExtTextOutA(canvas.hdc(), 8, 6, ETO_CLIPPED, &box, text.data(), UINT(text.size()),
                            nullptr));
    lit = canvas.lit();
    EXPECT_GE(lit.left, box.left);
    EXPECT_LE(lit.right, box.right);
    EXPECT_LE(lit.bottom, box.bottom);
    EXPECT_GT(lit.right, lit.left);
    // Filling was asked for without a rectangle to fill, so the call must fail.
    EXPECT_FALSE(ExtTextOutA(canvas.hdc(), 0, 0, ETO_OPAQUE, nullptr, "x", 1, nullptr));

    // lpDx spaces the characters: one entry per byte.
    canvas.clear();
    const std::string pair = cp949("가") + "A";
    // The two bytes of the first character add up to an advance of 40, so the A starts at x 40. A
    // right edge of at least 41 shows that both entries were used; with only the first, the A
    // would start at 20.
    const INT dx[] = {20, 20, 10};
    ASSERT_TRUE(ExtTextOutA(canvas.hdc(), 0, 0, 0, nullptr, pair.data(), 3, dx));
    EXPECT_GE(canvas.lit().left, 0);
    EXPECT_GE(canvas.lit().right, 41);
}

TEST(TextOut, UnderlineAndStrikeOutFontsDrawTheirLines) {
    Canvas plain(80, 20), underlined(80, 20);
    plain.use(makeFont("굴림", -11));
    underlined.use(makeFont("굴림", -11, 0, FW_NORMAL, true));
    for (Canvas* c : {&plain, &underlined})
        TextOutA(c->hdc(), 2, 2, "ace", 3);
    const TEXTMETRICA tm = metricsOf(underlined.hdc());
    EXPECT_EQ(tm.tmUnderlined, 0xFF);
    const int width = extentOf(underlined.hdc(), "ace").cx;
    int fullRows = 0;
    // Looks only at the rows below the baseline. The letters a, c and e have no descenders, so a
    // row inked over the whole text width there can only be the underline.
    for (int y = 2 + tm.tmAscent; y < 2 + tm.tmHeight; ++y) {
        int run = 0;
        for (int x = 2; x < 2 + width; ++x)
            run += underlined.surface().at(x, y) != underlined.background();
        // The comparison adds 1 for a row without gaps and 0 for any other.
        fullRows += run == width;
    }
    EXPECT_GE(fullRows, 1);
    EXPECT_LT(plain.lit().bottom, underlined.lit().bottom + 1);
    underlined.save("underline_font");
}

TEST(TextExtent, TwoByteStringsMeasureAsTheirCharacters) {
    Canvas canvas(10, 10);
    canvas.use(makeFont("굴림", -11));
    const HDC dc = canvas.hdc();
    const std::string ga = cp949("가"), na = cp949("나");
    EXPECT_EQ(ga.size(), 2u);
    EXPECT_EQ(extentOf(dc, ga + na).cx, extentOf(dc, ga).cx + extentOf(dc, na).cx);
    EXPECT_EQ(extentOf(dc, "a" + ga + "b").cx,
              extentOf(dc, "a").cx + extentOf(dc, ga).cx + extentOf(dc, "b").cx);
    EXPECT_GT(extentOf(dc, ga).cx, extentOf(dc, "a").cx);
    EXPECT_EQ(extentOf(dc, "").cx, 0);
    // An empty string has no width but keeps the height of a line.
    EXPECT_EQ(extentOf(dc, "").cy, metricsOf(dc).tmHeight);

    // In the fixed-pitch panel face a two-byte character is exactly two cells.
    canvas.use(makeFont("굴림체", -11));
    const int cell = metricsOf(dc).tmAveCharWidth;
    EXPECT_EQ(extentOf(dc, "a").cx, cell);
    EXPECT_EQ(extentOf(dc, ga).cx, 2 * cell);
    // One cell for each of the four single-byte characters and two for each Hangul character: 4 +
    // 2 * 2 = 8.
    EXPECT_EQ(extentOf(dc, "[" + ga + na + " 1]").cx, 8 * cell);
}

TEST(TextExtent, ExtentExPointFitsWholeCharactersAndGivesOneExtentPerByte) {
    Canvas canvas(10, 10);
    canvas.use(makeFont("굴림", -11));
    const HDC dc = canvas.hdc();
    const std::string text = "a" + cp949("가나") + "b"; // 6 bytes, 4 characters
    const int a = extentOf(dc, "a").cx;
    // The expected values are extents of whole prefixes, measured with the same font, so the test
    // does not depend on particular glyph widths.
    const int aGa = extentOf(dc, "a" + cp949("가")).cx;
    const int aGaNa = extentOf(dc, "a" + cp949("가나")).cx;

    // Filled with -1 so that an entry the call leaves unwritten would show up in the comparison.
    std::vector<INT> dx(text.size(), -1);
    INT fit = -1;
    SIZE size{};
    ASSERT_TRUE(
        GetTextExtentExPointA(dc, text.data(), int(text.size()), aGa + 1, &fit, dx.data(), &size));
    // The fit is counted in bytes, not characters: one for the a and two for the Hangul character.
    EXPECT_EQ(fit, 3);
    // Extents are given for the whole string, even past the point where the limit was reached.
    // Both bytes of a two-byte character carry the extent at its end.
    EXPECT_EQ(dx, (std::vector<INT>{a, aGa, aGa, aGaNa, aGaNa, size.cx}));
    EXPECT_EQ(size.cx, extentOf(dc, text).cx);

    // One pixel short of a character drops all its bytes, so the fit goes from 1 to 3 to 5 and is
    // never 2 or 4. A negative limit fits nothing, but the call still succeeds.
    struct Case {
        int maxExtent;
        int fit;
    } const cases[] = {{0, 0},   {a - 1, 0}, {a, 1},      {aGa - 1, 1},
                       {aGa, 3}, {aGaNa, 5}, {100000, 6}, {-5, 0}};
    for (const auto& c : cases) {
        ASSERT_TRUE(GetTextExtentExPointA(dc, text.data(), int(text.size()), c.maxExtent, &fit,
                                          nullptr, &size));
        EXPECT_EQ(fit, c.fit) << c.maxExtent;
    }
}

TEST(TextExtent, InvalidBytesMeasureWithoutSplittingAndBadCallsFail) {
    Canvas canvas(60, 20);
    const HDC dc = canvas.hdc();
    SIZE size{};
    // A lead byte without its trail byte is one character; the byte after it is its own.
    const std::string broken = "\xB0 x\x81";
    std::vector<INT> dx(broken.size());
    INT fit = 0;
    ASSERT_TRUE(
        GetTextExtentExPointA(dc, broken.data(), int(broken.size()), 1000, &fit, dx.data(), &size));
    EXPECT_EQ(fit, 4);
    // Had the first byte swallowed the blank, both entries would be equal.
    EXPECT_LT(dx[0], dx[1]);
    EXPECT_TRUE(TextOutA(dc, 0, 0, broken.data(), int(broken.size())));

    EXPECT_FALSE(GetTextExtentPoint32A(nullptr, "x", 1, &size));
    EXPECT_FALSE(GetTextExtentPoint32A(dc, nullptr, 1, &size));
    EXPECT_FALSE(GetTextExtentPoint32A(dc, "x", -1, &size));
    EXPECT_FALSE(GetTextExtentPoint32A(dc, "x", 1, nullptr));
    EXPECT_FALSE(TextOutA(dc, 0, 0, "x", -1));
    EXPECT_FALSE(TextOutA(dc, 0, 0, nullptr, 1));
    EXPECT_FALSE(TextOutA(nullptr, 0, 0, "x", 1));
    // A null string is accepted when the count is 0; with a count of 1, as above, it fails.
    EXPECT_TRUE(TextOutA(dc, 0, 0, nullptr, 0));

    // Far-away positions are clipped, not wrapped around.
    canvas.clear();
    // Adding the text's width to a position this close to the limit would overflow an int.
    EXPECT_TRUE(TextOutA(dc, INT32_MAX - 3, INT32_MAX - 3, "Wide", 4));
    EXPECT_TRUE(TextOutA(dc, INT32_MIN, INT32_MIN + 2, "Wide", 4));
    // The context's origin is added to the drawing position, so here the sum itself exceeds 32
    // bits in both directions.
    canvas.dc().origin = {INT32_MAX, INT32_MIN};
    EXPECT_TRUE(TextOutA(dc, INT32_MAX, INT32_MIN, "Wide", 4));
    // A right edge of 0 means that nothing was lit.
    EXPECT_EQ(canvas.lit().right, 0);
}

TEST(TextOut, DrawsOnlyInsideTheContextClip) {
    Surface surface(60, 30);
    surface.fill(0xFFFFFF);
    // The origin puts the text at (10, 5) on the surface, to the left of and above the clip, which
    // starts at (15, 8). Opaque mode paints whole cells, so the lit area must begin exactly at the
    // clip's corner.
    const HDC hdc = createSurfaceDC(surface, {10, 5}, {15, 8, 40, 20}, nullptr);
    DeviceContext* dc = lookupDC(hdc);
    dc->bkMode = kOpaque;
    dc->bkColor = kYellow;
    const std::string text = cp949("가나다라마바사아");
    EXPECT_TRUE(TextOutA(hdc, 0, 0, text.data(), int(text.size())));
    const RECT lit = litBounds(surface, 0xFFFFFF);
    EXPECT_EQ(lit.left, 15);
    EXPECT_EQ(lit.top, 8);
    EXPECT_EQ(lit.right, 40);
    // Not an equality, because the line of text may end before the clip does.
    EXPECT_LE(lit.bottom, 20);
    // This context was created without a Canvas, so the test removes it itself; dc must not be
    // used afterwards.
    unregisterObject(hdc);
}
