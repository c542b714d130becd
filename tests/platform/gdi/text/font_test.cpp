// Faces, metrics and the font object.

#include "canvas.h"

#include "platform/gdi/object.h"
#include "platform/gdi/text/facematcher.h"
#include "platform/gdi/text/font.h"

#include <cstdio>
#include <cstring>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

using namespace kavo::gdi;
using namespace kavo::gdi::testing;

namespace {

// Opens the file itself to see that it has the glyphs, not just what fontconfig says.
bool fileHasGlyph(const FaceFile& face, char32_t code) {
    // A separate FreeType instance for each call keeps the check independent of the fonts the code
    // under test has loaded. A library or file that can't be opened counts as a missing glyph.
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return false;
    FT_Face ft = nullptr;
    bool has = false;
    if (FT_New_Face(library, face.path.c_str(), face.index, &ft) == 0) {
        // FreeType returns index 0 for a character that the face doesn't map.
        has = FT_Get_Char_Index(ft, code) != 0;
        FT_Done_Face(ft);
    }
    FT_Done_FreeType(library);
    return has;
}

} // namespace

TEST(Faces, MissingKoreanAndWindowsFacesResolveToHangulFaces) {
    struct Case {
        const char* family;
        bool fixedPitch;
    } const cases[] = {
        {"HY엽서M", false},       {"굴림", false}, {"굴림체", true},
        {"MS Sans Serif", false}, {"", false},
    };
    for (const auto& c : cases) {
        auto choice = FaceMatcher::match({c.family, false, false, c.fixedPitch});
        ASSERT_TRUE(choice) << c.family;
        // When the primary face has no Hangul, the match carries a second face for it, and that is
        // the one to examine. Without a fallback the primary must cover Hangul itself.
        const FaceFile& face = choice->fallback ? *choice->fallback : choice->primary;
        EXPECT_TRUE(face.coversHangul) << c.family << " -> " << face.path;
        // 가 and 힣 are the first and last precomposed Hangul syllables in Unicode, so a face that
        // holds both is unlikely to carry only a few.
        EXPECT_TRUE(fileHasGlyph(face, U'가')) << face.path;
        EXPECT_TRUE(fileHasGlyph(face, U'힣')) << face.path;
    }
}

TEST(Faces, LatinFaceNamedExactlyGetsKoreanFallback) {
    auto choice = FaceMatcher::match({"DejaVu Sans", false, false, false});
    ASSERT_TRUE(choice);
    // The requested face has no Hangul, so a primary that covers it is a substitute, and the
    // fallback can't be tested on this machine.
    if (choice->primary.coversHangul)
        GTEST_SKIP() << "DejaVu Sans is not installed; fontconfig chose " << choice->primary.path;
    ASSERT_TRUE(choice->fallback);
    EXPECT_TRUE(fileHasGlyph(*choice->fallback, U'강'));

    // Hangul drawn in it comes from the fallback: pixels light up.
    Canvas canvas(60, 20);
    canvas.use(makeFont("DejaVu Sans", -11));
    const std::string text = cp949("강의");
    RECT r{0, 0, 60, 20};
    EXPECT_GT(DrawTextA(canvas.hdc(), text.c_str(), -1, &r, DT_SINGLELINE), 0);
    EXPECT_GT(canvas.lit().right, 10);
}

TEST(Fonts, MetricsOfTheDialogFontsAreSensibleAndStable) {
    struct Case {
        const char* face;
        int height;
        bool fixedPitch;
    } const cases[] = {
        {"굴림체", -11, true},         // the panel, 8 point
        {"MS Sans Serif", -11, false}, // the property page and the About box, 8 point
        {"굴림", -13, false},          // the keyboard help, 10 point
    };
    for (const auto& c : cases) {
        Canvas canvas(10, 10);
        canvas.use(makeFont(c.face, c.height));
        const TEXTMETRICA tm = metricsOf(canvas.hdc());
        SCOPED_TRACE(c.face);
        EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
        // A negative height fixes the cell without its internal leading: for −11, a leading of 1
        // makes a line of 12.
        EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -c.height);
        EXPECT_GE(tm.tmHeight, -c.height);
        EXPECT_LE(tm.tmHeight, -c.height + 4);
        EXPECT_GE(tm.tmAveCharWidth, 4);
        EXPECT_LE(tm.tmAveCharWidth, 8);
        EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
        EXPECT_EQ(tm.tmCharSet, HANGUL_CHARSET);
        EXPECT_EQ(tm.tmWeight, FW_NORMAL);
        // Despite its name, TMPF_FIXED_PITCH is set for variable-pitch fonts, so a clear bit means
        // fixed pitch.
        EXPECT_EQ((tm.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0, c.fixedPitch);

        // The same font made again measures the same.
        Canvas again(10, 10);
        again.use(makeFont(c.face, c.height));
        const TEXTMETRICA tm2 = metricsOf(again.hdc());
        // Compares the whole structure, so a drift in fields not checked above is noticed too.
        EXPECT_EQ(std::memcmp(&tm, &tm2, sizeof tm), 0);
        std::printf("%s %d: tmHeight %d tmAscent %d tmDescent %d tmInternalLeading %d "
                    "tmExternalLeading %d tmAveCharWidth %d tmMaxCharWidth %d\n",
                    c.face, c.height, int(tm.tmHeight), int(tm.tmAscent), int(tm.tmDescent),
                    int(tm.tmInternalLeading), int(tm.tmExternalLeading), int(tm.tmAveCharWidth),
                    int(tm.tmMaxCharWidth));
    }
}

TEST(Fonts, HeightAndWidthFollowWindowsConventions) {
    Canvas canvas(10, 10);
    // A positive height is the cell height.
    canvas.use(makeFont("굴림", 20));
    EXPECT_EQ(metricsOf(canvas.hdc()).tmHeight, 20);
    // A width asks for that average character width.
    canvas.use(makeFont("굴림", 20, 20));
    // The scaled average is a whole number of pixels, hence the tolerance of one.
    EXPECT_NEAR(metricsOf(canvas.hdc()).tmAveCharWidth, 20, 1);
    canvas.use(makeFont("굴림", -11, 3));
    // Width 3 must squeeze the face, compared with width 0, which keeps its natural proportions.
    const int narrow = extentOf(canvas.hdc(), "abcdefgh").cx;
    canvas.use(makeFont("굴림", -11));
    EXPECT_LT(narrow, extentOf(canvas.hdc(), "abcdefgh").cx);
    // Height 0 is the default size; bold is heavier.
    canvas.use(makeFont("굴림", 0));
    // A height of 0 gives the same character height as a request for −11.
    EXPECT_EQ(metricsOf(canvas.hdc()).tmHeight - metricsOf(canvas.hdc()).tmInternalLeading, 11);
    canvas.use(makeFont("굴림", -11, 0, FW_BOLD));
    EXPECT_EQ(metricsOf(canvas.hdc()).tmWeight, FW_BOLD);
}

TEST(Fonts, DefaultFontIsTheEightPointGuiFont) {
    Canvas canvas(10, 10);
    Canvas sans(10, 10);
    sans.use(makeFont("MS Sans Serif", -11));
    // use() was never called on this canvas, so these are the metrics of a context without a
    // selected font.
    const TEXTMETRICA a = metricsOf(canvas.hdc());
    const TEXTMETRICA b = metricsOf(sans.hdc());
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
    char face[LF_FACESIZE] = {};
    // The result counts the NUL: 13 characters and one more.
    EXPECT_EQ(GetTextFaceA(canvas.hdc(), sizeof face, face), 14);
    EXPECT_STREQ(face, "MS Sans Serif");
}

TEST(Fonts, SameRequestSharesOneRealizedFontAndGlyph) {
    HFONT a = makeFont("굴림체", -11);
    HFONT b = makeFont("굴림체", -11);
    ASSERT_TRUE(a && b);
    // Every creation gives a new handle, while equal requests lead to the same RealizedFont
    // object. The comparisons are by address, since equal metrics alone wouldn't prove sharing.
    EXPECT_NE(a, b);
    RealizedFont& ra = lookupFont(a)->realized();
    EXPECT_EQ(&ra, &lookupFont(b)->realized());
    // The second request must return the glyph already stored, at the same address.
    EXPECT_EQ(&ra.glyph(U'가'), &ra.glyph(U'가'));
    unregisterObject(a);
    // The realized font outlives one of its fonts.
    EXPECT_GT(lookupFont(b)->realized().glyph(U'가').width, 0);
    // No canvas owns these two fonts, so the test unregisters both itself.
    unregisterObject(b);
}

TEST(Fonts, LogFontRoundTripsAndFaceNamesAreCutByCharacters) {
    // Zeroed because the whole structure is compared later, including the bytes after the face
    // name's NUL.
    LOGFONTA in{};
    in.lfHeight = -11;
    in.lfWeight = FW_BOLD;
    in.lfItalic = 1;
    in.lfCharSet = HANGUL_CHARSET;
    std::strcpy(in.lfFaceName, cp949("굴림체").c_str());
    HFONT font = CreateFontIndirectA(&in);
    ASSERT_TRUE(font);
    LOGFONTA out{};
    // A null buffer asks only for the size needed. A short buffer, as below, gets as many bytes as
    // it holds, and that count is returned.
    EXPECT_EQ(copyFontObject(font, 0, nullptr), int(sizeof(LOGFONTA)));
    EXPECT_EQ(copyFontObject(font, sizeof out, &out), int(sizeof(LOGFONTA)));
    EXPECT_EQ(std::memcmp(&in, &out, sizeof in), 0);
    EXPECT_EQ(copyFontObject(font, 4, &out), 4);
    EXPECT_EQ(copyFontObject(nullptr, sizeof out, &out), 0);

    Canvas canvas(10, 10);
    // Assigned directly instead of through use(), which would make the canvas unregister a font
    // that this test unregisters itself.
    canvas.dc().font = font;
    const std::string name = cp949("굴림체"); // six bytes
    char face[LF_FACESIZE];
    // With a null buffer the length is ignored and the size needed comes back: six bytes and the
    // NUL.
    EXPECT_EQ(GetTextFaceA(canvas.hdc(), 0, nullptr), 7);
    EXPECT_EQ(GetTextFaceA(canvas.hdc(), sizeof face, face), 7);
    EXPECT_EQ(std::string(face), name);
    // A six-byte buffer holds two characters and the NUL, not half of the third.
    EXPECT_EQ(GetTextFaceA(canvas.hdc(), 6, face), 5);
    EXPECT_EQ(std::string(face), name.substr(0, 4));
    // A real buffer of no length returns 0, unlike the null buffer above.
    EXPECT_EQ(GetTextFaceA(canvas.hdc(), 0, face), 0);
    // Deselected before it is unregistered, because the canvas lives on until the end of the test.
    canvas.dc().font = nullptr;
    unregisterObject(font);

    // A face name longer than the LOGFONT holds is cut at a character boundary.
    std::string longName;
    for (int i = 0; i < 20; ++i)
        longName += cp949("가");
    HFONT cut = CreateFontA(-11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, longName.c_str());
    ASSERT_TRUE(cut);
    // Twenty syllables make 40 bytes. The field has 32 with the NUL, and since 31 would split a
    // two-byte character, 30 remain.
    EXPECT_EQ(std::strlen(lookupFont(cut)->logFont().lfFaceName), 30u);
    unregisterObject(cut);
}

TEST(Fonts, BadInputFailsCleanly) {
    EXPECT_EQ(CreateFontIndirectA(nullptr), nullptr);
    // INT32_MIN has no positive counterpart in an int, so the usual negation of the height can't
    // be applied to it. The request also lacks a face name and must still yield a usable font.
    HFONT huge = CreateFontA(INT32_MIN, INT32_MIN, 0, 0, -5, 7, 7, 7, 999, 0, 0, 0, 0, nullptr);
    ASSERT_TRUE(huge);
    Canvas canvas(50, 50);
    canvas.use(huge);
    TEXTMETRICA tm{};
    EXPECT_TRUE(GetTextMetricsA(canvas.hdc(), &tm));
    EXPECT_GT(tm.tmHeight, 0);
    EXPECT_FALSE(GetTextMetricsA(canvas.hdc(), nullptr));
    EXPECT_FALSE(GetTextMetricsA(nullptr, &tm));
    EXPECT_EQ(GetTextFaceA(nullptr, 10, nullptr), 0);
    RECT r{0, 0, 50, 50};
    // Text drawn with the extreme font must still report a positive height, so the odd request is
    // carried through realizing and drawing as well.
    EXPECT_GT(DrawTextA(canvas.hdc(), "Wg", -1, &r, 0), 0);
}
