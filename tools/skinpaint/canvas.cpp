/*
 * Keeps the pixels in one row-major vector, with (x, y) at index y * width + x. The drawing
 * methods all end in setPixel, whose bounds test does the clipping for them.
 */
#include "canvas.h"

#include <cstdlib>

namespace kavo::skinpaint {

Canvas::Canvas(int width, int height, Rgb fill)
    : m_width(width), m_height(height),
      m_pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

bool Canvas::contains(int x, int y) const {
    return x >= 0 && y >= 0 && x < m_width && y < m_height;
}

Rgb Canvas::pixel(int x, int y) const {
    if (!contains(x, y)) {
        return Rgb{};
    }
    return m_pixels[static_cast<std::size_t>(y) * m_width + x];
}

void Canvas::setPixel(int x, int y, Rgb colour) {
    if (contains(x, y)) {
        m_pixels[static_cast<std::size_t>(y) * m_width + x] = colour;
    }
}

void Canvas::fillRect(int x, int y, int width, int height, Rgb colour) {
    for (int row = y; row < y + height; ++row) {
        for (int column = x; column < x + width; ++column) {
            setPixel(column, row, colour);
        }
    }
}

void Canvas::frameRect(int x, int y, int width, int height, Rgb colour) {
    // Without this guard an empty rectangle could still leave marks, because the edge strips below
    // have a fixed thickness of 1.
    if (width <= 0 || height <= 0) {
        return;
    }
    fillRect(x, y, width, 1, colour);
    fillRect(x, y + height - 1, width, 1, colour);
    fillRect(x, y, 1, height, colour);
    fillRect(x + width - 1, y, 1, height, colour);
}

void Canvas::line(int x0, int y0, int x1, int y1, Rgb colour) {
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int stepX = x0 < x1 ? 1 : -1;
    const int stepY = y0 < y1 ? 1 : -1;
    // Bresenham's error term, covering every slope and direction without fractions. From (0, 0) to
    // (3, 1), dx is 3, dy is -1 and error starts at 2; the points are (0,0), (1,0), (2,1), (3,1).
    int error = dx + dy;
    for (;;) {
        setPixel(x0, y0, colour);
        if (x0 == x1 && y0 == y1) {
            return;
        }
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += stepX;
        }
        if (twice <= dx) {
            error += dx;
            y0 += stepY;
        }
    }
}

} // namespace kavo::skinpaint
