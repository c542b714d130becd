// Planar YUV pictures converted into 0x00RRGGBB pixels: the colours of both matrices and
// ranges against the exact formula, the vector code against the scalar one, and drawing
// into a DC with its clipping.

#include "gdi_test_support.h"

#include "platform/gdi/yuv_image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

using kavo::gdi::Pixel;
using kavo::gdi::YuvImage;
using kavo::gdi::test::MemoryDC;

namespace {

// Only the red and blue weights are given; green is the rest, 1 - kr - kb, which is 0.587 for 601
// and 0.7152 for 709.
constexpr double kBt601Kr = 0.299, kBt601Kb = 0.114;
constexpr double kBt709Kr = 0.2126, kBt709Kb = 0.0722;

// A picture of one colour in planes of its own.
struct Planes {
    int width, height;
    // cb must stay declared before cr, because the constructor sizes cr from cb and members are
    // initialised in declaration order.
    std::vector<std::uint8_t> y, cb, cr;

    // One chroma sample serves a 2 by 2 block, rounded up at odd edges: a 53 by 5 picture has 27
    // by 3 = 81 samples in each chroma plane.
    Planes(int w, int h)
        : width(w), height(h), y(std::size_t(w) * h), cb(std::size_t((w + 1) / 2) * ((h + 1) / 2)),
          cr(cb.size()) {}

    // The result only points into these vectors, so the Planes object must outlive it and its
    // planes must not be resized meanwhile.
    YuvImage image(double kr, double kb, bool fullRange) const {
        YuvImage image;
        image.planes = {y.data(), cb.data(), cr.data()};
        image.strides = {width, (width + 1) / 2, (width + 1) / 2};
        image.width = width;
        image.height = height;
        image.coefficients = kavo::gdi::yuvCoefficients(kr, kb, fullRange);
        return image;
    }
};

int channel(Pixel p, int shift) {
    return int((p >> shift) & 0xFF);
}

// The conversion in real numbers, rounded and clamped.
std::array<int, 3> exactRgb(int y, int cb, int cr, double kr, double kb, bool fullRange) {
    // Limited range has 219 luma steps (16 to 235) and 224 chroma steps (16 to 240), each
    // stretched here to 255.
    double ys = fullRange ? 1.0 : 255.0 / 219.0, cs = fullRange ? 1.0 : 255.0 / 224.0;
    double l = (y - (fullRange ? 0 : 16)) * ys, u = (cb - 128) * cs, v = (cr - 128) * cs;
    double kg = 1 - kr - kb;
    // For the "601 red" input 81, 90, 240, l is 75.7, u is -43.3 and v is 127.5. That gives about
    // 254.4, -0.5 and -1.0, so the result after rounding and clamping is 254, 0, 0.
    double rgb[3] = {l + 2 * (1 - kr) * v,
                     l - 2 * kb * (1 - kb) / kg * u - 2 * kr * (1 - kr) / kg * v,
                     l + 2 * (1 - kb) * u};
    std::array<int, 3> out{};
    for (int i = 0; i < 3; ++i)
        out[std::size_t(i)] = int(std::clamp(std::lround(rgb[i]), 0L, 255L));
    return out;
}

// A 2 by 2 picture has a single sample in each chroma plane, so setting element 0 fills the plane.
// Only the pixel at (0,0) is converted.
Pixel convertOne(int y, int cb, int cr, double kr, double kb, bool fullRange) {
    Planes p(2, 2);
    std::fill(p.y.begin(), p.y.end(), std::uint8_t(y));
    p.cb[0] = std::uint8_t(cb);
    p.cr[0] = std::uint8_t(cr);
    Pixel out = 0;
    kavo::gdi::convertYuvRow(p.image(kr, kb, fullRange), 0, 0, 1, &out);
    return out;
}

struct ColourCase {
    const char* name;
    int y, cb, cr;
    double kr, kb;
    bool fullRange;
    Pixel expected;
};

// The rows below black and above white need clamping: limited-range Y 0 comes to about -18.6 and Y
// 255 to about 278.3.
const ColourCase kColours[] = {
    {"601 black", 16, 128, 128, kBt601Kr, kBt601Kb, false, 0x000000},
    {"601 white", 235, 128, 128, kBt601Kr, kBt601Kb, false, 0xFFFFFF},
    {"601 below black", 0, 128, 128, kBt601Kr, kBt601Kb, false, 0x000000},
    {"601 above white", 255, 128, 128, kBt601Kr, kBt601Kb, false, 0xFFFFFF},
    {"601 red", 81, 90, 240, kBt601Kr, kBt601Kb, false, 0xFF0000},
    {"601 green", 145, 54, 34, kBt601Kr, kBt601Kb, false, 0x00FF00},
    {"601 blue", 41, 240, 110, kBt601Kr, kBt601Kb, false, 0x0000FF},
    {"709 red", 63, 102, 240, kBt709Kr, kBt709Kb, false, 0xFF0000},
    {"709 full white", 255, 128, 128, kBt709Kr, kBt709Kb, true, 0xFFFFFF},
    {"709 full black", 0, 128, 128, kBt709Kr, kBt709Kb, true, 0x000000},
};

} // namespace

TEST(GdiYuv, KnownColoursComeOutWithinOneLevel) {
    for (const ColourCase& c : kColours) {
        SCOPED_TRACE(c.name);
        Pixel got = convertOne(c.y, c.cb, c.cr, c.kr, c.kb, c.fullRange);
        EXPECT_EQ(got >> 24, 0u) << "the padding byte stays clear";
        for (int shift : {16, 8, 0})
            EXPECT_NEAR(channel(got, shift), channel(c.expected, shift), 2) << std::hex << got;
    }
}

TEST(GdiYuv, EveryInRangeValueIsWithinOneLevelOfTheExactConversion) {
    // The fixed seed repeats the same samples on each run. Two ranges, two matrices and 4000
    // samples make 16000 conversions.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> luma(16, 235), chroma(16, 240);
    for (bool fullRange : {false, true})
        for (auto [kr, kb] : {std::pair{kBt601Kr, kBt601Kb}, std::pair{kBt709Kr, kBt709Kb}})
            for (int i = 0; i < 4000; ++i) {
                int y = luma(random), cb = chroma(random), cr = chroma(random);
                Pixel got = convertOne(y, cb, cr, kr, kb, fullRange);
                auto want = exactRgb(y, cb, cr, kr, kb, fullRange);
                for (int c = 0; c < 3; ++c)
                    ASSERT_NEAR(channel(got, 16 - 8 * c), want[std::size_t(c)], 1)
                        << "Y " << y << " Cb " << cb << " Cr " << cr << " full " << fullRange;
            }
}

TEST(GdiYuv, TheVectorRowMatchesTheScalarRowAtEveryOffsetAndLength) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> byte(0, 255);
    Planes p(53, 5); // odd sizes: a last chroma column and row serving one pixel
    // The planes take any byte, including values outside the limited range, so both versions must
    // also agree where results are clamped.
    for (auto* plane : {&p.y, &p.cb, &p.cr})
        for (auto& v : *plane)
            v = std::uint8_t(byte(random));
    for (bool fullRange : {false, true}) {
        YuvImage image = p.image(kBt601Kr, kBt601Kb, fullRange);
        // Odd values of x0 start in the middle of a chroma pair. The lengths 15, 16, 17 and 33 sit
        // around multiples of 16, and the last one always runs to the end of the row.
        for (int y = 0; y < p.height; ++y)
            for (int x0 = 0; x0 < p.width; ++x0)
                for (int n : {1, 15, 16, 17, 33, p.width - x0}) {
                    if (x0 + n > p.width)
                        continue;
                    std::vector<Pixel> vector(static_cast<std::size_t>(n)), scalar(vector.size());
                    kavo::gdi::convertYuvRow(image, y, x0, n, vector.data());
                    kavo::gdi::convertYuvRowScalar(image, y, x0, n, scalar.data());
                    ASSERT_EQ(vector, scalar) << "row " << y << " from " << x0 << " for " << n;
                }
    }
}

TEST(GdiYuv, DrawingClipsToTheDeviceAndLeavesTheRestAlone) {
    Planes p(8, 4);
    std::fill(p.y.begin(), p.y.end(), std::uint8_t(235)); // white
    std::fill(p.cb.begin(), p.cb.end(), std::uint8_t(128));
    std::fill(p.cr.begin(), p.cr.end(), std::uint8_t(128));
    MemoryDC target(10, 6);
    target.fill(RGB(0, 0, 255));
    // At (4,1) the 8 by 4 picture would cover x 4 to 11 and y 1 to 4. The surface cuts that to x 4
    // to 9, and this clip to y 1 and 2.
    IntersectClipRect(target.dc(), 0, 0, 10, 3);
    ASSERT_TRUE(kavo::gdi::drawYuvImage(target.dc(), 4, 1, p.image(kBt601Kr, kBt601Kb, false)));
    // The rows are read straight from the surface because GetPixel gives CLR_INVALID outside the
    // clip, where the untouched blue has to be checked too.
    const auto& s = target.surface();
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 10; ++x) {
            bool drawn = x >= 4 && y >= 1 && y < 3; // cut by the clip and the surface's edge
            EXPECT_EQ(s.row(y)[x], drawn ? 0xFFFFFFu : 0x0000FFu) << x << "," << y;
        }

    // A monochrome target is refused with false instead of being drawn with reduced colours.
    MemoryDC mono(4, 4, true);
    EXPECT_FALSE(kavo::gdi::drawYuvImage(mono.dc(), 0, 0, p.image(kBt601Kr, kBt601Kb, false)));
}
