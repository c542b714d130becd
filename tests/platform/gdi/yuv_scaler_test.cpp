// Planar YUV pictures stretched on their way to pixels: the one-pass scaler against planes
// sampled bilinearly in real numbers (at positions to 1/128 of a sample) and converted by the
// scalar row, over the sizes lecture
// videos are shown at, and drawing stretched into a DC with its clipping.

#include "gdi_test_support.h"

#include "platform/gdi/yuv_image.h"
#include "platform/gdi/yuv_scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using kavo::gdi::Pixel;
using kavo::gdi::Surface;
using kavo::gdi::YuvImage;
using kavo::gdi::test::MemoryDC;

namespace {

constexpr double kBt709Kr = 0.2126, kBt709Kb = 0.0722;

// A picture with smooth gradients of every component in planes of its own.
struct Picture {
    int width, height, chromaWidth, chromaHeight;
    std::vector<std::uint8_t> y, cb, cr;

    Picture(int w, int h)
        : width(w), height(h), chromaWidth((w + 1) / 2), chromaHeight((h + 1) / 2),
          y(std::size_t(w) * h), cb(std::size_t(chromaWidth) * chromaHeight), cr(cb.size()) {
        auto wave = [](double a, double b, double c) {
            return std::uint8_t(std::lround(128 + 100 * std::sin(a) * std::cos(b) + c));
        };
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c)
                y[std::size_t(r) * w + c] = wave(c * 0.07, r * 0.05, 0);
        for (int r = 0; r < chromaHeight; ++r)
            for (int c = 0; c < chromaWidth; ++c) {
                cb[std::size_t(r) * chromaWidth + c] = wave(c * 0.05 + 1, r * 0.08, 0);
                cr[std::size_t(r) * chromaWidth + c] = wave(r * 0.06, c * 0.04 + 2, 0);
            }
    }

    YuvImage image() const {
        YuvImage image;
        image.planes = {y.data(), cb.data(), cr.data()};
        image.strides = {width, chromaWidth, chromaWidth};
        image.width = width;
        image.height = height;
        image.coefficients = kavo::gdi::yuvCoefficients(kBt709Kr, kBt709Kb, false);
        return image;
    }
};

// Where output sample `i` of `to` falls on `from` source samples (centres aligned), clamped,
// to the nearest 1/128 of a sample.
double sourcePosition(int i, int from, int to) {
    double exact = std::clamp((i + 0.5) * from / to - 0.5, 0.0, double(from - 1));
    return std::round(exact * 128) / 128;
}

// One plane sampled bilinearly at output (column, row), in real numbers, rounded.
std::uint8_t bilinear(const std::uint8_t* plane, int stride, int w, int h, int column, int row,
                      int outW, int outH) {
    double x = sourcePosition(column, w, outW), y = sourcePosition(row, h, outH);
    int x0 = int(x), y0 = int(y), x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
    double fx = x - x0, fy = y - y0;
    auto at = [&](int c, int r) { return double(plane[std::size_t(r) * stride + c]); };
    double top = at(x0, y0) * (1 - fx) + at(x1, y0) * fx;
    double bottom = at(x0, y1) * (1 - fx) + at(x1, y1) * fx;
    return std::uint8_t(std::lround(top * (1 - fy) + bottom * fy));
}

// The picture sampled in real numbers at `outW` × `outH` (chroma at half the width and
// height, as 4:2:0), converted by the scalar row.
void reference(const Picture& p, Surface& out) {
    const int outW = out.width(), outH = out.height();
    const int chromaW = (outW + 1) / 2, chromaH = (outH + 1) / 2;
    std::vector<std::uint8_t> y(static_cast<std::size_t>(outW));
    std::vector<std::uint8_t> cb(static_cast<std::size_t>(chromaW)), cr(cb.size());
    for (int r = 0; r < outH; ++r) {
        for (int c = 0; c < outW; ++c)
            y[std::size_t(c)] = bilinear(p.y.data(), p.width, p.width, p.height, c, r, outW, outH);
        for (int c = 0; c < chromaW; ++c) {
            cb[std::size_t(c)] = bilinear(p.cb.data(), p.chromaWidth, p.chromaWidth, p.chromaHeight,
                                          c, r / 2, chromaW, chromaH);
            cr[std::size_t(c)] = bilinear(p.cr.data(), p.chromaWidth, p.chromaWidth, p.chromaHeight,
                                          c, r / 2, chromaW, chromaH);
        }
        YuvImage row = p.image();
        row.planes = {y.data(), cb.data(), cr.data()};
        row.width = outW;
        row.height = 1;
        kavo::gdi::convertYuvRowScalar(row, 0, 0, outW, out.row(r));
    }
}

int channelDistance(Pixel a, Pixel b) {
    int most = 0;
    for (int shift : {16, 8, 0})
        most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return most;
}

struct ScaleCase {
    const char* name;
    int fromW, fromH, toW, toH;
};

const ScaleCase kScales[] = {
    {"720p into the page", 1280, 720, 640, 480},
    {"1080p into the page", 1920, 1080, 640, 480},
    {"720p to a fifth", 1280, 720, 256, 144},
    {"1080p to a thumbnail", 1920, 1080, 160, 90},
    {"720p full screen", 1280, 720, 1920, 1080},
    {"page size doubled", 320, 240, 640, 480},
    {"odd sizes down", 33, 17, 20, 11},
    {"odd sizes up", 7, 5, 31, 23},
    {"one pixel", 1, 1, 5, 3},
    {"one column to many", 1, 9, 4, 2},
};

} // namespace

TEST(GdiYuvScaler, ScaledPicturesAreWithinOneLevelOfTheRealSampling) {
    for (const ScaleCase& c : kScales) {
        SCOPED_TRACE(c.name);
        Picture p(c.fromW, c.fromH);
        Surface got(c.toW, c.toH);
        kavo::gdi::convertYuvImageScaled(p.image(), got);
        Surface want(c.toW, c.toH);
        reference(p, want);
        int worst = 0;
        for (int r = 0; r < c.toH; ++r)
            for (int x = 0; x < c.toW; ++x) {
                EXPECT_EQ(got.row(r)[x] >> 24, 0u);
                worst = std::max(worst, channelDistance(got.row(r)[x], want.row(r)[x]));
            }
        EXPECT_LE(worst, 1);
    }
}

TEST(GdiYuvScaler, ARowPieceMatchesTheSameColumnsOfTheWholeRow) {
    Picture p(1280, 720);
    YuvImage image = p.image();
    kavo::gdi::YuvScaler scaler(image, 640, 480);
    std::vector<Pixel> whole(640), piece(640);
    for (int y : {0, 1, 239, 479}) {
        scaler.convertRow(y, 0, 640, whole.data());
        for (auto [x0, n] : {std::pair{1, 1}, {3, 40}, {17, 33}, {600, 40}, {639, 1}}) {
            scaler.convertRow(y, x0, n, piece.data());
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(piece[std::size_t(i)], whole[std::size_t(x0 + i)])
                    << "row " << y << " from " << x0 << " for " << n;
        }
    }
}

TEST(GdiYuvScaler, DrawingStretchedClipsToTheDeviceAndLeavesTheRestAlone) {
    Picture p(64, 36);
    MemoryDC target(50, 40);
    target.fill(RGB(0, 0, 255));
    IntersectClipRect(target.dc(), 0, 0, 50, 30);
    const RECT dest{10, 5, 60, 35}; // 50 × 30, cut by the clip at the bottom, the edge at the right
    ASSERT_TRUE(kavo::gdi::drawYuvImage(target.dc(), dest, p.image()));
    Surface whole(50, 30);
    kavo::gdi::convertYuvImageScaled(p.image(), whole);
    const Surface& s = target.surface();
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x) {
            bool drawn = x >= 10 && y >= 5 && y < 30;
            Pixel want = drawn ? whole.row(y - 5)[x - 10] : 0x0000FFu;
            ASSERT_EQ(s.row(y)[x], want) << x << "," << y;
        }
    kavo::gdi::test::savePng(s, "yuv_scaler_clipped");

    MemoryDC mono(4, 4, true);
    EXPECT_FALSE(kavo::gdi::drawYuvImage(mono.dc(), RECT{0, 0, 4, 4}, p.image()));
    EXPECT_TRUE(kavo::gdi::drawYuvImage(target.dc(), RECT{0, 0, 0, 4}, p.image()));
}
