#pragma once
// A surface with a device context over it, for drawing text and looking at the result.

#include "platform/gdi/dc.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/text/text.h"

#include <memory>
#include <string>

namespace kavo::gdi::testing {

// The smallest rectangle holding every pixel that differs from `background`; empty
// (all zero) when none does.
RECT litBounds(const Surface& surface, Pixel background);
int litRowBands(const Surface& surface, Pixel background);

class Canvas {
public:
    Canvas(int width, int height, COLORREF background = RGB(255, 255, 255));
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC hdc() const { return m_hdc; }
    DeviceContext& dc() const { return *lookupDC(m_hdc); }
    Surface& surface() { return m_surface; }
    Pixel background() const { return m_background; }

    // Selects a font the canvas owns (deleted with it); null selects the default font.
    void use(HFONT font);
    void clear();
    RECT lit() const { return litBounds(m_surface, m_background); }
    // Writes the surface as NAME.png into the test output folder.
    void save(const std::string& name) const;

private:
    Surface m_surface;
    Pixel m_background;
    HDC m_hdc;
    std::vector<HFONT> m_fonts;
};

// A font from its face name in UTF-8, converted to code page 949 as the program passes it.
HFONT makeFont(const std::string& faceUtf8, int height, int width = 0, int weight = FW_NORMAL,
               bool underline = false);
std::string cp949(const std::string& utf8);
SIZE extentOf(HDC hdc, const std::string& text);
TEXTMETRICA metricsOf(HDC hdc);

} // namespace kavo::gdi::testing
