// The BMP suite: the good files decoded through StretchDIBits and compared pixel by pixel
// with an independent decoder (ImageMagick), and the bad files driven through every DIB path
// (which must stay inside their buffers; the asan build checks that).

#include "gdi_test_support.h"

#include "platform/gdi/dib.h"
#include "platform/gdi/dib_draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>

namespace fs = std::filesystem;
using kavo::gdi::DibView;
using kavo::gdi::Pixel;
using kavo::gdi::test::MemoryDC;
using kavo::gdi::test::savePng;

namespace {

std::vector<BYTE> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A BMP file split into the packed DIB's info part and bits, by its file header.
struct BmpFile {
    std::span<const BYTE> info;
    std::span<const BYTE> bits;
    std::span<const BYTE> packed; // everything after the file header
};

std::optional<BmpFile> splitBmp(const std::vector<BYTE>& file) {
    if (file.size() < sizeof(BITMAPFILEHEADER) || file[0] != 'B' || file[1] != 'M')
        return std::nullopt;
    BITMAPFILEHEADER header;
    std::memcpy(&header, file.data(), sizeof header);
    std::span<const BYTE> all(file);
    std::size_t offBits = std::clamp<std::size_t>(header.bfOffBits, sizeof header, file.size());
    return BmpFile{all.subspan(sizeof header, offBits - sizeof header), all.subspan(offBits),
                   all.subspan(sizeof header)};
}

// How many bits each colour channel (red, green, blue) of the DIB has: 8 unless bit fields
// or the 16-bit default make it narrower.
std::array<int, 3> channelBits(const DibView& dib) {
    std::array<int, 3> bits{8, 8, 8};
    const auto& f = dib.format();
    if (f.bitCount == 16 || f.bitCount == 32)
        for (std::size_t c = 0; c < 3; ++c)
            bits[c] = std::popcount(f.masks[c]);
    return bits;
}

} // namespace

TEST(GdiBmpSuite, GoodFilesMatchAnIndependentDecoder) {
    auto folder = kavo::gdi::test::bmpSuiteFolder("g");
    if (!folder)
        return kavo::gdi::test::reportMissingBmpSuite("g");
    if (!fs::exists("/usr/bin/convert"))
        GTEST_SKIP()
            << "/usr/bin/convert (ImageMagick) is missing: the suite comparison is skipped";
    const std::set<std::string> pictures = {"pal8.bmp", "pal4rle.bmp", "rgb16-565.bmp",
                                            "pal1bg.bmp"};
    int compared = 0;
    for (const auto& entry : fs::directory_iterator(*folder)) {
        const fs::path& path = entry.path();
        const std::string name = path.filename().string();
        auto file = readFile(path);
        auto bmp = splitBmp(file);
        ASSERT_TRUE(bmp) << name;
        std::string error;
        auto dib = DibView::parse(bmp->info, bmp->bits, &error);
        ASSERT_TRUE(dib) << name << ": " << error;
        const int w = dib->format().width, h = dib->format().height;

        MemoryDC m(w, h);
        m.fill(RGB(1, 2, 3));
        // Through the Windows-shaped call, with the pointers a caller would pass.
        int lines = StretchDIBits(m.dc(), 0, 0, w, h, 0, 0, w, h, bmp->bits.data(),
                                  reinterpret_cast<const BITMAPINFO*>(bmp->info.data()),
                                  DIB_RGB_COLORS, SRCCOPY);
        EXPECT_EQ(lines, h) << name;
        if (pictures.count(name))
            savePng(m.surface(), "bmpsuite_" + path.stem().string());

        auto rgba = kavo::gdi::test::imageMagickRgba(path.string());
        ASSERT_EQ(rgba.size(), std::size_t(w) * std::size_t(h) * 4)
            << name << ": ImageMagick failed";
        // Windows widens a channel of fewer than 8 bits by repeating its bits; ImageMagick
        // scales it (v · 255 / max, rounded). The two may differ by one step of 8 bits, and
        // only in such channels; every other channel must match exactly.
        const auto bits = channelBits(*dib);
        const int tolerance[3] = {bits[0] < 8, bits[1] < 8, bits[2] < 8};
        int mismatches = 0, widened = 0;
        for (int y = 0; y < h && mismatches == 0; ++y)
            for (int x = 0; x < w; ++x) {
                const BYTE* o = &rgba[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
                Pixel p = m.surface().at(x, y);
                int d[3] = {std::abs(int(p >> 16 & 0xFF) - o[0]),
                            std::abs(int(p >> 8 & 0xFF) - o[1]), std::abs(int(p & 0xFF) - o[2])};
                int worst = std::max({d[0], d[1], d[2]});
                if (d[0] > tolerance[0] || d[1] > tolerance[1] || d[2] > tolerance[2]) {
                    ADD_FAILURE() << name << " differs at " << x << "," << y << ": " << std::hex
                                  << p << " against " << int(o[0]) << " " << int(o[1]) << " "
                                  << int(o[2]);
                    ++mismatches;
                    break;
                }
                widened += worst > 0;
            }
        if (mismatches)
            savePng(m.surface(), "bmpsuite_failed_" + path.stem().string());
        if (!tolerance[0] && !tolerance[1] && !tolerance[2]) {
            EXPECT_EQ(widened, 0) << name;
        }
        ++compared;
    }
    EXPECT_GE(compared, 20);
}

// Bad files: whatever their header claims, every DIB path stays inside the file's bytes.
TEST(GdiBmpSuite, BadFilesGoThroughEveryDibPathSafely) {
    auto folder = kavo::gdi::test::bmpSuiteFolder("b");
    if (!folder)
        return kavo::gdi::test::reportMissingBmpSuite("b");
    // Files whose header no DIB call accepts.
    const std::set<std::string> refused = {"badbitcount.bmp",    "badheadersize.bmp",
                                           "badpalettesize.bmp", "badplanes.bmp",
                                           "badwidth.bmp",       "rletopdown.bmp"};
    // Files that are accepted but cut off or malformed: drawing them reports failure.
    const std::set<std::string> failing = {"shortfile.bmp",  "reallybig.bmp", "badrle.bmp",
                                           "badrlebis.bmp",  "badrleter.bmp", "badrle4.bmp",
                                           "badrle4bis.bmp", "badrle4ter.bmp"};
    int seen = 0;
    for (const auto& entry : fs::directory_iterator(*folder)) {
        const std::string name = entry.path().filename().string();
        auto file = readFile(entry.path());
        auto bmp = splitBmp(file);
        ASSERT_TRUE(bmp) << name;
        ++seen;
        std::string error;
        auto dib = DibView::parse(bmp->info, bmp->bits, &error);
        EXPECT_EQ(!dib, refused.count(name) == 1) << name << ": " << error;
        HBITMAP section = kavo::gdi::bitmapFromPackedDib(bmp->packed, true);
        HBITMAP device = kavo::gdi::bitmapFromPackedDib(bmp->packed, false);
        if (!dib) {
            EXPECT_EQ(section, nullptr) << name;
            EXPECT_EQ(device, nullptr) << name;
            continue;
        }
        DeleteObject(section);
        DeleteObject(device);
        const int w = std::min(dib->format().width, 200), h = std::min(dib->format().height, 200);
        MemoryDC m(w, h);
        int drawn = kavo::gdi::stretchDib(m.dc(), 0, 0, w, h, 0, 0, w, h, *dib, SRCCOPY);
        EXPECT_EQ(drawn == 0, failing.count(name) == 1) << name;
        if (name == "pal8badindex.bmp")
            savePng(m.surface(), "bmpsuite_bad_" + entry.path().stem().string());
        for (int mode : {BLACKONWHITE, COLORONCOLOR, HALFTONE}) {
            SetStretchBltMode(m.dc(), mode);
            kavo::gdi::stretchDib(m.dc(), 0, 0, 37, 23, 0, 0, dib->format().width,
                                  dib->format().height, *dib, SRCCOPY);
            kavo::gdi::stretchDib(m.dc(), w, h, -w * 2, -h * 2, 3, 5, 40, 30, *dib, SRCINVERT);
        }
        kavo::gdi::setDibToDevice(m.dc(), -5, -5, w + 10, h + 10, -3, -3, *dib);
    }
    EXPECT_GE(seen, 15);
}
