/*
 * Checks pictureRect, which places a picture inside a window area, by running a table of sizes and
 * areas through it and comparing all four edges of each result.
 */
#include "platform/media/picture_layout.h"

#include <gtest/gtest.h>

using namespace kavo::media;

TEST(PictureLayout, SizesAreCentredAndShrunkToFit) {
    struct Case {
        PictureSize size;
        int width, height, pictureWidth, pictureHeight;
        RECT expected;
    };
    // Margins are rounded down when centring: Own in 640 × 317 has (317 - 240) / 2 = 38.5 above
    // it, so the top is 38. A picture without a size fills the area, an empty area gives an empty
    // rectangle, and a negative width counts as 0. A shrunk side is rounded to nearest: 317 × 320
    // / 240 = 422.67 becomes 423, from 108 to 531.
    const Case cases[] = {
        {PictureSize::Fill, 640, 317, 320, 240, {0, 0, 640, 317}},
        {PictureSize::Own, 640, 317, 320, 240, {160, 38, 480, 278}},
        {PictureSize::Half, 640, 317, 320, 240, {240, 98, 400, 218}},
        // Twice 320 × 240 does not fit in 640 × 317: shrunk with the proportions kept.
        {PictureSize::Double, 640, 317, 320, 240, {108, 0, 531, 317}},
        {PictureSize::Own, 200, 100, 320, 240, {33, 0, 166, 100}},
        {PictureSize::Own, 640, 317, 0, 0, {0, 0, 640, 317}},
        {PictureSize::Own, 0, 0, 320, 240, {0, 0, 0, 0}},
        {PictureSize::Fill, -5, 10, 320, 240, {0, 0, 0, 10}},
        // Fit: as large as the window allows, proportions kept, centred (letterboxed).
        {PictureSize::Fit, 400, 300, 640, 360, {0, 37, 400, 262}},
        {PictureSize::Fit, 400, 300, 160, 90, {0, 37, 400, 262}},
        {PictureSize::Fit, 640, 317, 320, 240, {108, 0, 531, 317}},
        {PictureSize::Fit, 400, 300, 300, 400, {87, 0, 312, 300}},
        {PictureSize::Fit, 400, 300, 0, 0, {0, 0, 400, 300}},
    };
    for (const Case& c : cases) {
        RECT r = pictureRect(c.size, c.width, c.height, c.pictureWidth, c.pictureHeight);
        EXPECT_EQ(r.left, c.expected.left) << int(c.size) << " " << c.width << "x" << c.height;
        EXPECT_EQ(r.top, c.expected.top) << int(c.size) << " " << c.width << "x" << c.height;
        EXPECT_EQ(r.right, c.expected.right) << int(c.size) << " " << c.width << "x" << c.height;
        EXPECT_EQ(r.bottom, c.expected.bottom) << int(c.size) << " " << c.width << "x" << c.height;
    }
}
