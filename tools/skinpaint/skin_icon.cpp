#include "skin_icon.h"

#include "colours.h"

#include <cstdio>

namespace kavo::skinpaint {

namespace {

constexpr Rgb kEdgeGrey{128, 128, 128};

// A raised light-grey tile with its corners cut, a white upper-left and grey lower-right edge,
// and a black right-pointing triangle in the middle; outside the tile is transparent.
IconImage paintTile(int size) {
    IconImage image{Canvas(size, size, kBlack), std::vector<bool>(std::size_t(size * size), false)};
    Canvas& canvas = image.canvas;
    const int cut = size / 8;
    auto outside = [&](int x, int y) {
        const int dx = x < cut ? cut - x : (x >= size - cut ? x - (size - cut - 1) : 0);
        const int dy = y < cut ? cut - y : (y >= size - cut ? y - (size - cut - 1) : 0);
        return dx + dy > cut;
    };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            if (outside(x, y)) {
                image.transparent[std::size_t(y * size + x)] = true;
                continue;
            }
            const bool lower = outside(x + 1, y + 1) || x == size - 1 || y == size - 1;
            const bool upper = outside(x - 1, y - 1) || x == 0 || y == 0;
            canvas.setPixel(x, y, lower ? kEdgeGrey : upper ? kWhite : kToolboxGrey);
        }
    // The play mark: a triangle a little right of centre, as wide as half its height.
    const int top = size / 4, bottom = size - size / 4 - 1;
    const int left = size * 3 / 8;
    const int half = (bottom - top) / 2;
    for (int y = top; y <= bottom; ++y) {
        const int reach = half - (y - top > half ? y - top - half : half - (y - top));
        canvas.fillRect(left, y, reach + 1, 1, kBlack);
    }
    return image;
}

} // namespace

std::vector<IconImage> paintSkinIcon() {
    return {paintTile(32), paintTile(16)};
}

std::string skinIconFileName(int id) {
    char name[16];
    std::snprintf(name, sizeof name, "%03d.ico", id);
    return name;
}

} // namespace kavo::skinpaint
