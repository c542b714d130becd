// The texts the control shows, drawn as it draws them, saved for a person to look at.

#include "canvas.h"

#include <gtest/gtest.h>

using namespace kavo::gdi;
using namespace kavo::gdi::testing;

namespace {

// Fills the canvas and also serves as the text background colour in the panel test, so opaque
// character cells blend in and only the glyphs stand out.
constexpr COLORREF kPanel = RGB(178, 180, 165);
constexpr int kTransparent = 1;

// The size is used as both cell height and average character width, which stretches the glyphs
// beyond the face's usual proportions. With 0 for both, GDI picks its default size, which the
// third case relies on.
HFONT idleFont(int size) {
    return CreateFontA(size, size, 0, 0, 0, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                       cp949("HY엽서M").c_str());
}

// Draws like the control's idle screen: the title above the middle, bottom-aligned words;
// the second line below it.
void drawIdleScreen(Canvas& canvas, int width, int height, int titleSize, int contentSize) {
    // For a height of 240 this gives 120: the title gets rows 70 to 120 and the second line rows
    // 130 to 240.
    const int half = height / 2;
    canvas.dc().bkMode = kTransparent;
    canvas.use(idleFont(titleSize));
    canvas.dc().textColor = RGB(0, 0, 255);
    const std::string title = cp949("멀티미디어 개론 제3강");
    RECT titleRect{0, half - 50, width, half};
    // DrawTextA returns the height of the text and 0 on failure, so this checks that the call
    // worked. The -1 means the string is null-terminated.
    EXPECT_GT(DrawTextA(canvas.hdc(), title.c_str(), -1, &titleRect,
                        DT_CENTER | DT_BOTTOM | DT_WORDBREAK),
              0);
    canvas.use(idleFont(contentSize));
    canvas.dc().textColor = RGB(255, 255, 255);
    const std::string content =
        cp949("재생 버튼을 누르면 강의가 시작됩니다. 잠시만 기다려 주세요.");
    RECT contentRect{0, half + 10, width, 2 * half};
    EXPECT_GT(DrawTextA(canvas.hdc(), content.c_str(), -1, &contentRect, DT_CENTER | DT_WORDBREAK),
              0);
}

} // namespace

TEST(Showcase, IdleScreenTitlesAtLargerSizes) {
    struct Case {
        int width, height, title, content;
        const char* name;
    } const cases[] = {
        {480, 240, 24, 14, "idle_screen_24_14"},
        {320, 200, 20, 12, "idle_screen_20_12"},
        {640, 300, 0, 0, "idle_screen_default_size"},
    };
    for (const auto& c : cases) {
        Canvas canvas(c.width, c.height, RGB(192, 192, 192));
        drawIdleScreen(canvas, c.width, c.height, c.title, c.content);
        canvas.save(c.name);
        // Covers both texts together. Its top edge comes from the title, which is the higher of
        // the two, but its width may come from either one.
        const RECT lit = canvas.lit();
        // The title starts at the top of its rectangle (DT_BOTTOM needs DT_SINGLELINE).
        EXPECT_GE(lit.top, c.height / 2 - 50) << c.name;
        // Six rows of slack allow for blank rows above the ink: at height 240 the first lit row
        // must lie between 70 and 76.
        EXPECT_LE(lit.top, c.height / 2 - 50 + 6) << c.name;
        EXPECT_GT(lit.right - lit.left, c.width / 3) << c.name;
    }
}

TEST(Showcase, PanelAndDialogTextsAtEightPoint) {
    for (BYTE quality : {DEFAULT_QUALITY, NONANTIALIASED_QUALITY}) {
        Canvas canvas(520, 150, kPanel);
        // A negative height asks for the character height without internal leading. At 96 dpi, 8
        // points are 8 * 96 / 72 = 10.7 pixels, hence -11.
        auto font = [&](const char* face, int height) {
            return CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, quality,
                               0, cp949(face).c_str());
        };
        // Mode 2 is opaque, so each text also paints its cell in the background colour.
        canvas.dc().bkMode = 2;
        canvas.dc().bkColor = kPanel;
        canvas.use(font("굴림체", -11));
        const char* lines[] = {"[재생시간 : 00:01:23/00:10:00] 재생중", "강사명 : 홍길동",
                               "강의명 : 멀티미디어 개론 (동영상 강의)",
                               "BookMark  Speed  0.5 1.0 2.0"};
        // Runs down the canvas as the next free row: 4 before the first line, 68 after four steps
        // of 16, 86 after the dialog line and 137 after three steps of 17.
        int y = 4;
        for (const char* line : lines) {
            const std::string text = cp949(line);
            RECT r{6, y, 506, y + 11};
            DrawTextA(canvas.hdc(), text.c_str(), -1, &r, DT_SINGLELINE | DT_NOPREFIX);
            y += 16;
        }
        canvas.use(font("MS Sans Serif", -11));
        RECT about{6, y, 506, y + 13};
        // Prefixes stay enabled here, unlike in the lines above, so "&OK" is drawn as OK with its
        // O underlined.
        DrawTextA(canvas.hdc(), "About KavoPlayerVer20 Control, Version 1.0  &OK", -1, &about,
                  DT_SINGLELINE);
        y += 18;
        canvas.use(font("굴림", -13));
        const char* help[] = {"전체화면 이용시 키 보드 사용 안내", "ESC     : 원래 화면으로 복귀",
                              "Enter    : 재생 또는 정상속도로 재생"};
        for (const char* line : help) {
            const std::string text = cp949(line);
            RECT r{6, y, 506, y + 16};
            DrawTextA(canvas.hdc(), text.c_str(), -1, &r, DT_SINGLELINE);
            y += 17;
        }
        canvas.save(quality == DEFAULT_QUALITY ? "panel_and_dialog_text"
                                               : "panel_and_dialog_text_monochrome");
        // At this point y is 137, so no text may have spilled below the last row set aside for it.
        EXPECT_LE(canvas.lit().bottom, y);
    }
}
