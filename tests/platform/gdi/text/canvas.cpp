/*
 * Gives text tests a surface with a device context over it and measures what was drawn there. A
 * test selects a font with use(), draws through hdc(), and reads the result back with litBounds()
 * or litRowBands(), which compare pixels with the background. Text measurements go through the
 * same context, so the font has to be selected before them. clear() wipes the pixels only; font,
 * colours and clip carry over to the next drawing.
 */
#include "canvas.h"

#include "platform/base/codepage.h"
#include "platform/gdi/object.h"
#include "platform/gdi/png.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace kavo::gdi::testing {

RECT litBounds(const Surface& s, Pixel background) {
    // Starts inside out, so the first differing pixel sets all four edges. Right and bottom are
    // exclusive, so right stays 0 only if nothing differs.
    RECT r{s.width(), s.height(), 0, 0};
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (s.at(x, y) != background) {
                r.left = std::min<LONG>(r.left, x);
                r.top = std::min<LONG>(r.top, y);
                r.right = std::max<LONG>(r.right, x + 1);
                r.bottom = std::max<LONG>(r.bottom, y + 1);
            }
    return r.right == 0 ? RECT{0, 0, 0, 0} : r;
}

int litRowBands(const Surface& s, Pixel background) {
    int bands = 0;
    bool previous = false;
    for (int y = 0; y < s.height(); ++y) {
        bool lit = false;
        for (int x = 0; x < s.width() && !lit; ++x)
            lit = s.at(x, y) != background;
        // Counts a band where a lit row follows an unlit one: lit, lit, blank, lit makes two.
        bands += lit && !previous;
        previous = lit;
    }
    return bands;
}

Canvas::Canvas(int width, int height, COLORREF background)
    : m_surface(width, height), m_background(pixelFromColor(background)),
      m_hdc(createSurfaceDC(m_surface, {0, 0}, m_surface.bounds(), nullptr)) {
    m_surface.fill(m_background);
    dc().textColor = RGB(0, 0, 0);
    dc().bkColor = background;
    dc().bkMode = 1; // TRANSPARENT
}

Canvas::~Canvas() {
    // The context goes first, while the font it may have selected is still registered.
    unregisterObject(m_hdc);
    for (HFONT f : m_fonts)
        unregisterObject(f);
}

void Canvas::use(HFONT font) {
    // Earlier fonts stay registered until the destructor runs. Each handle should be passed once,
    // as every entry is unregistered.
    if (font)
        m_fonts.push_back(font);
    dc().font = font;
}

void Canvas::clear() {
    m_surface.fill(m_background);
}

void Canvas::save(const std::string& name) const {
    const char* folder = std::getenv("KAVO_TEST_OUTPUT");
    // Without the variable nothing is written, so tests can call this unconditionally.
    if (!folder)
        return;
    std::filesystem::create_directories(folder);
    const std::string error = writePng(m_surface, std::string(folder) + "/" + name + ".png");
    EXPECT_EQ(error, "");
}

std::string cp949(const std::string& utf8) {
    return utf8ToCp949(utf8);
}

HFONT makeFont(const std::string& faceUtf8, int height, int width, int weight, bool underline) {
    return CreateFontA(height, width, 0, 0, weight, FALSE, underline, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                       cp949(faceUtf8).c_str());
}

SIZE extentOf(HDC hdc, const std::string& text) {
    // Starts with values that no measured text has.
    SIZE size{-1, -1};
    EXPECT_TRUE(GetTextExtentPoint32A(hdc, text.data(), int(text.size()), &size));
    return size;
}

TEXTMETRICA metricsOf(HDC hdc) {
    TEXTMETRICA tm{};
    EXPECT_TRUE(GetTextMetricsA(hdc, &tm));
    return tm;
}

} // namespace kavo::gdi::testing
