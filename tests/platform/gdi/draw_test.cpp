// Lines and rectangles with the selected pen and brush.

#include "gdi_test_support.h"

#include <gtest/gtest.h>

using kavo::gdi::test::MemoryDC;
using kavo::gdi::test::savePng;

TEST(GdiDraw, LinesStopBeforeTheirEndPointAndMoveThePosition) {
    MemoryDC m(6, 6);
    m.fill(RGB(255, 255, 255));
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(m.dc(), red);
    POINT previous{};
    EXPECT_TRUE(MoveToEx(m.dc(), 1, 1, &previous));
    EXPECT_EQ(previous.x, 0);
    EXPECT_TRUE(LineTo(m.dc(), 4, 1));
    // Starts at (4,1), the pixel the previous line stopped short of, so this call is the one that
    // paints that corner.
    EXPECT_TRUE(LineTo(m.dc(), 4, 4)); // from the new position
    // Paints (4,4), (3,3), (2,2) and (1,1); (0,0) only becomes the current position.
    LineTo(m.dc(), 0, 0);              // a diagonal back
    POINT at{};
    GetCurrentPositionEx(m.dc(), &at);
    EXPECT_EQ(at.x, 0);
    savePng(m.surface(), "lines");
    for (int x = 1; x < 4; ++x)
        EXPECT_EQ(GetPixel(m.dc(), x, 1), RGB(255, 0, 0)) << x;
    for (int y = 1; y < 4; ++y)
        EXPECT_EQ(GetPixel(m.dc(), 4, y), RGB(255, 0, 0)) << y;
    for (int d = 1; d <= 4; ++d)
        EXPECT_EQ(GetPixel(m.dc(), d, d), RGB(255, 0, 0)) << d;
    EXPECT_EQ(GetPixel(m.dc(), 0, 0), RGB(255, 255, 255)) << "the end point is not drawn";
    EXPECT_EQ(GetPixel(m.dc(), 5, 1), RGB(255, 255, 255));
    SelectObject(m.dc(), GetStockObject(NULL_PEN));
    MoveToEx(m.dc(), 0, 5, nullptr);
    LineTo(m.dc(), 5, 5);
    EXPECT_EQ(GetPixel(m.dc(), 2, 5), RGB(255, 255, 255));
    MoveToEx(m.dc(), -100000, 3, nullptr);
    // The pen matters when LineTo runs, so it can be selected after the starting position was set.
    SelectObject(m.dc(), red);
    LineTo(m.dc(), 100000, 3); // clipped, whole width
    EXPECT_EQ(GetPixel(m.dc(), 0, 3), RGB(255, 0, 0));
    // The red pen has to leave the DC before it is deleted.
    SelectObject(m.dc(), old);
    DeleteObject(red);
}

TEST(GdiDraw, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
    MemoryDC m(6, 5);
    m.fill(RGB(0, 0, 255));
    HBRUSH grey = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    SelectObject(m.dc(), grey);
    EXPECT_TRUE(Rectangle(m.dc(), 0, 0, 5, 4));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            // The right and bottom edges are exclusive: the box covers x 0 to 4 and y 0 to 3,
            // framed by the DC's default black pen. The outside test has to come first, since a
            // pixel such as (0,4) also satisfies x == 0.
            COLORREF want = x >= 5 || y >= 4                       ? RGB(0, 0, 255)
                            : x == 0 || y == 0 || x == 4 || y == 3 ? RGB(0, 0, 0)
                                                                   : RGB(128, 128, 128);
            ASSERT_EQ(GetPixel(m.dc(), x, y), want) << x << "," << y;
        }
    // Without a pen the brush fills one pixel less to the right and bottom.
    m.fill(RGB(0, 0, 255));
    SelectObject(m.dc(), GetStockObject(NULL_PEN));
    // With a pen this box would reach (3,3); without one the brush covers only 1 to 2 in both
    // directions.
    Rectangle(m.dc(), 1, 1, 4, 4);
    EXPECT_EQ(GetPixel(m.dc(), 1, 1), RGB(128, 128, 128));
    EXPECT_EQ(GetPixel(m.dc(), 2, 2), RGB(128, 128, 128));
    EXPECT_EQ(GetPixel(m.dc(), 3, 3), RGB(0, 0, 255));
    SelectObject(m.dc(), GetStockObject(BLACK_PEN));
    SelectObject(m.dc(), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GetNearestColor(m.dc(), RGB(1, 2, 3)), RGB(1, 2, 3));
}
