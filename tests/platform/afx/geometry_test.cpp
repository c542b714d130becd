/*
 * Checks the integer arithmetic of CRect, CPoint and CSize, with no window or device context
 * involved. The rule behind many of the expected values is that a rectangle includes its left and
 * top edges but not its right and bottom ones, which decides hit tests, emptiness and whether
 * neighbours overlap. Table cases use plain RECT and POINT values, so the conversions to and from
 * the classes are exercised as well.
 */
#include "platform/afx.h"

#include <gtest/gtest.h>

namespace {

TEST(CRectGeometry, MeasuresAndCorners) {
    CRect r(10, 20, 110, 70);
    EXPECT_EQ(r.Width(), 100);
    EXPECT_EQ(r.Height(), 50);
    EXPECT_EQ(r.Size(), CSize(100, 50));
    EXPECT_EQ(r.TopLeft(), CPoint(10, 20));
    EXPECT_EQ(r.BottomRight(), CPoint(110, 70));
    EXPECT_EQ(r.CenterPoint(), CPoint(60, 45));
    // The sum -3 halves to -1.5; rounding down would give -2.
    EXPECT_EQ(CRect(-3, -3, 0, 0).CenterPoint(), CPoint(-1, -1)); // toward zero
    // TopLeft refers to the rectangle's own corner, so assigning to it moves left and top while
    // right and bottom stay put.
    r.TopLeft() = CPoint(0, 0);
    EXPECT_EQ(r, CRect(0, 0, 110, 70));
    // A size is added to the corner, 1 + 3 = 4 and 2 + 4 = 6, whereas a second point is taken as
    // the bottom right corner itself.
    EXPECT_EQ(CRect(CPoint(1, 2), CSize(3, 4)), CRect(1, 2, 4, 6));
    EXPECT_EQ(CRect(CPoint(1, 2), CPoint(3, 4)), CRect(1, 2, 3, 4));
    LPCRECT asPointer = r;
    EXPECT_EQ(asPointer->right, 110);
}

TEST(CRectGeometry, EmptinessAndHitTesting) {
    EXPECT_TRUE(CRect().IsRectEmpty());
    EXPECT_TRUE(CRect().IsRectNull());
    EXPECT_TRUE(CRect(5, 5, 5, 10).IsRectEmpty());
    EXPECT_TRUE(CRect(5, 5, 0, 10).IsRectEmpty());
    // A negative width makes a rectangle empty, but null requires all four sides to be zero.
    EXPECT_FALSE(CRect(5, 5, 0, 10).IsRectNull());
    CRect r(0, 0, 10, 10);
    struct Case {
        POINT p;
        BOOL inside;
    };
    const Case cases[] = {
        {{0, 0}, TRUE}, {{9, 9}, TRUE}, {{10, 5}, FALSE}, {{5, 10}, FALSE}, {{-1, 5}, FALSE}};
    for (const Case& c : cases)
        EXPECT_EQ(r.PtInRect(c.p), c.inside) << c.p.x << "," << c.p.y;
}

TEST(CRectGeometry, MovingAndResizing) {
    CRect r(0, 0, 10, 10);
    r.OffsetRect(5, -5);
    EXPECT_EQ(r, CRect(5, -5, 15, 5));
    r.OffsetRect(CSize(-5, 5));
    r.InflateRect(2, 3);
    // With two arguments both opposite sides move: left 0 - 2, right 10 + 2, top 0 - 3, bottom 10
    // + 3.
    EXPECT_EQ(r, CRect(-2, -3, 12, 13));
    r.DeflateRect(2, 3);
    EXPECT_EQ(r, CRect(0, 0, 10, 10));
    // Four arguments set left, top, right and bottom separately.
    r.InflateRect(1, 2, 3, 4);
    EXPECT_EQ(r, CRect(-1, -2, 13, 14));
    r.DeflateRect(1, 2, 3, 4);
    RECT sides{1, 1, 1, 1};
    r.DeflateRect(&sides);
    EXPECT_EQ(r, CRect(1, 1, 9, 9));
    CRect flipped(10, 20, 0, 5);
    flipped.NormalizeRect();
    EXPECT_EQ(flipped, CRect(0, 5, 10, 20));
    EXPECT_EQ(CRect(0, 0, 1, 1) + CPoint(2, 3), CRect(2, 3, 3, 4));
    EXPECT_EQ(CRect(2, 3, 3, 4) - CSize(2, 3), CRect(0, 0, 1, 1));
    CRect moved(0, 0, 1, 1);
    moved += CPoint(1, 1);
    moved -= CSize(0, 1);
    // Adding (1, 1) gives (1, 1, 2, 2), and taking off (0, 1) moves only top and bottom back.
    EXPECT_EQ(moved, CRect(1, 0, 2, 1));
}

TEST(CRectGeometry, IntersectionAndUnion) {
    struct Case {
        RECT a, b;
        BOOL overlaps;
        RECT intersection, unionRect;
    };
    // The second pair shares the edge x = 10, which is no overlap, though the union spans both. An
    // empty rectangle adds nothing to a union, wherever it lies.
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, TRUE, {5, 5, 10, 10}, {0, 0, 15, 15}},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, FALSE, {0, 0, 0, 0}, {0, 0, 20, 10}},
        {{0, 0, 10, 10}, {2, 2, 4, 4}, TRUE, {2, 2, 4, 4}, {0, 0, 10, 10}},
        {{0, 0, 10, 10}, {20, 20, 20, 30}, FALSE, {0, 0, 0, 0}, {0, 0, 10, 10}}, // empty b
        {{5, 5, 5, 5}, {1, 1, 2, 2}, FALSE, {0, 0, 0, 0}, {1, 1, 2, 2}},
    };
    for (const Case& c : cases) {
        CRect i, u;
        EXPECT_EQ(i.IntersectRect(&c.a, &c.b), c.overlaps);
        EXPECT_EQ(i, c.intersection);
        EXPECT_TRUE(u.UnionRect(&c.a, &c.b));
        EXPECT_EQ(u, c.unionRect);
        EXPECT_EQ(CRect(c.a) & c.b, c.intersection);
        EXPECT_EQ(CRect(c.a) | c.b, c.unionRect);
    }
    CRect none;
    RECT empty{3, 3, 3, 3};
    // With both inputs empty there is nothing to enclose, so the result is FALSE and a null
    // rectangle.
    EXPECT_FALSE(none.UnionRect(&empty, &empty));
    EXPECT_TRUE(none.IsRectNull());
    CRect self(0, 0, 10, 10);
    self &= CRect(5, 0, 20, 5);
    EXPECT_EQ(self, CRect(5, 0, 10, 5));
}

TEST(CRectGeometry, SubtractionCutsWholeSidesOnly) {
    struct Case {
        RECT a, b;
        BOOL nonEmpty;
        RECT result;
    };
    // The result has to be one rectangle, so b is cut away only where it spans the full width or
    // height of a. The 2 x 2 hole in the third case leaves a unchanged, and covering a completely
    // leaves nothing.
    const Case cases[] = {
        {{0, 0, 10, 10}, {0, 0, 4, 10}, TRUE, {4, 0, 10, 10}},
        {{0, 0, 10, 10}, {0, 6, 10, 20}, TRUE, {0, 0, 10, 6}},
        {{0, 0, 10, 10}, {2, 2, 4, 4}, TRUE, {0, 0, 10, 10}},
        {{0, 0, 10, 10}, {-1, -1, 11, 11}, FALSE, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        CRect r;
        EXPECT_EQ(r.SubtractRect(&c.a, &c.b), c.nonEmpty);
        EXPECT_EQ(r, c.result);
    }
}

TEST(CPointAndCSize, Arithmetic) {
    CPoint p(3, 4);
    p.Offset(1, 1);
    EXPECT_EQ(p, CPoint(4, 5));
    EXPECT_EQ(p + CSize(1, 2), CPoint(5, 7));
    // The difference of two points is a size, while a point plus or minus a size is a point.
    EXPECT_EQ(p - CPoint(1, 1), CSize(3, 4));
    EXPECT_EQ(-p, CPoint(-4, -5));
    p += CSize(1, 1);
    p -= CPoint(5, 6);
    EXPECT_EQ(p, CPoint(0, 0));
    // Packed coordinates are signed 16-bit halves, as in mouse messages.
    EXPECT_EQ(CPoint(DWORD(0xFFFE0003)), CPoint(3, -2));
    // The low half is the first coordinate and the high half the second: 0xFFFF is -1 and 0x0002
    // is 2.
    EXPECT_EQ(CSize(DWORD(0x0002FFFF)), CSize(-1, 2));
    CSize s(2, 3);
    s += CSize(1, 1);
    EXPECT_EQ(s - CSize(3, 4), CSize(0, 0));
    EXPECT_EQ(-s, CSize(-3, -4));
}

} // namespace
