#pragma once
// A raster of RGB pixels that the skin painter draws into, with the few drawing primitives the
// skin needs. Drawing outside the raster is clipped silently, so paint routines may draw
// shapes that overhang the edge of a button.

#include <cstdint>
#include <vector>

namespace kavo::skinpaint {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The colour table of an indexed image, in index order.
using Palette = std::vector<Rgb>;

class Canvas {
public:
    Canvas(int width, int height, Rgb fill);

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool contains(int x, int y) const;

    // Reading outside the raster gives black.
    Rgb pixel(int x, int y) const;
    void setPixel(int x, int y, Rgb colour);

    void fillRect(int x, int y, int width, int height, Rgb colour);
    // A one-pixel outline just inside the given rectangle.
    void frameRect(int x, int y, int width, int height, Rgb colour);
    // A straight line through both end points (both included).
    void line(int x0, int y0, int x1, int y1, Rgb colour);

private:
    int m_width;
    int m_height;
    std::vector<Rgb> m_pixels; // top-down rows
};

} // namespace kavo::skinpaint
