/*
 * Sizes a picture by the smallest of three scales, the one asked for and the two window-to-picture
 * ratios, then centres it.
 */
#include "platform/media/picture_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kavo::media {

namespace {

// The scale the size asks for before the window limits it.
double scaleOf(PictureSize size) {
    switch (size) {
    case PictureSize::Fit:
        // Infinity is never the smallest, so the window alone decides.
        return std::numeric_limits<double>::infinity();
    case PictureSize::Half:
        return 0.5;
    case PictureSize::Double:
        return 2;
    default:
        return 1;
    }
}

} // namespace

RECT pictureRect(PictureSize size, int width, int height, int pictureWidth, int pictureHeight) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (size == PictureSize::Fill || pictureWidth <= 0 || pictureHeight <= 0)
        return {0, 0, width, height};
    // Own size, 640 × 480 in a 320 × 300 window: min(1, 0.5, 0.625) gives 320 × 240, placed at y =
    // 30.
    double scale =
        std::min({scaleOf(size), double(width) / pictureWidth, double(height) / pictureHeight});
    int w = std::min(width, int(std::lround(pictureWidth * scale)));
    int h = std::min(height, int(std::lround(pictureHeight * scale)));
    int x = (width - w) / 2;
    int y = (height - h) / 2;
    return {x, y, x + w, y + h};
}

} // namespace kavo::media
