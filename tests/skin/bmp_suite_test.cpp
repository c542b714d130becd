// The bitmap loader on the BMP suite: every good file with a 40-byte header loads and draws
// exactly as an independent decoder (ImageMagick) reads it, the other headers are refused,
// and every bad or questionable file is refused with a text or loads, draws and copies
// without reading outside its blocks (the asan build checks that).
#include "skin/dib_error.h"
#include "skin/dib_image.h"
#include "tests/platform/gdi/gdi_test_support.h"
#include "tests/support/desktop.h"
#include "tests/support/output_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

namespace {

namespace fs = std::filesystem;
using kavo::gdi::test::MemoryDC;

std::vector<fs::path> bmpFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".bmp")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// How many bits each colour channel (red, green, blue) has: 8 unless the 16-bit default or
// bit-field masks make it narrower.
std::array<int, 3> channelBits(const CDibImage& image) {
    const BITMAPINFOHEADER& h = image.GetInfo()->bmiHeader;
    if (h.biBitCount != 16 && h.biBitCount != 32)
        return {8, 8, 8};
    std::array<DWORD, 3> masks{0x7C00, 0x03E0, 0x001F};
    if (h.biBitCount == 32)
        masks = {0xFF0000, 0x00FF00, 0x0000FF};
    if (h.biCompression == BI_BITFIELDS)
        std::memcpy(masks.data(), image.GetColorTable(), sizeof masks);
    return {std::popcount(masks[0]), std::popcount(masks[1]), std::popcount(masks[2])};
}

class BmpSuite : public ::testing::Test {
protected:
    kavo::test::Desktop desktop{320, 200};
};

TEST_F(BmpSuite, GoodFilesLoadAndDrawAsAnIndependentDecoderReadsThem) {
    auto folder = kavo::gdi::test::bmpSuiteFolder("g");
    if (!folder)
        return kavo::gdi::test::reportMissingBmpSuite("g");
    if (!fs::exists("/usr/bin/convert"))
        GTEST_SKIP()
            << "/usr/bin/convert (ImageMagick) is missing: the suite comparison is skipped";
    // Headers other than the 40-byte BITMAPINFOHEADER.
    const std::set<std::string> otherHeaders = {"pal8os2.bmp", "pal8v4.bmp", "pal8v5.bmp"};
    int compared = 0;
    for (const fs::path& path : bmpFiles(*folder)) {
        const std::string name = path.filename().string();
        CDibImage image;
        BOOL loaded = image.Load(path.c_str());
        if (otherHeaders.count(name)) {
            EXPECT_FALSE(loaded) << name;
            EXPECT_EQ(image.GetLoadError(), kavo::skin::kNotInfoHeader) << name;
            continue;
        }
        ASSERT_TRUE(loaded) << name << ": " << image.GetLoadError();
        const int w = image.GetWidth(), h = image.GetHeight();
        MemoryDC m(w, h);
        m.fill(RGB(1, 2, 3));
        EXPECT_EQ(image.Draw(CDC::FromHandle(m.dc()), 0, 0), h) << name;
        if (name == "pal8topdown.bmp" || name == "pal4rle.bmp")
            kavo::gdi::test::savePng(m.surface(), "suite_" + path.stem().string());

        auto rgba = kavo::gdi::test::imageMagickRgba(path.string());
        ASSERT_EQ(rgba.size(), std::size_t(w) * std::size_t(h) * 4)
            << name << ": ImageMagick failed";
        // A channel of fewer than 8 bits is widened by repeating its bits, where ImageMagick
        // scales it: the two may differ by one in such channels only.
        const auto bits = channelBits(image);
        const int tolerance[3] = {bits[0] < 8, bits[1] < 8, bits[2] < 8};
        bool same = true;
        for (int y = 0; y < h && same; ++y)
            for (int x = 0; x < w && same; ++x) {
                const BYTE* o = &rgba[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
                COLORREF p = GetPixel(m.dc(), x, y);
                same = std::abs(GetRValue(p) - o[0]) <= tolerance[0] &&
                       std::abs(GetGValue(p) - o[1]) <= tolerance[1] &&
                       std::abs(GetBValue(p) - o[2]) <= tolerance[2];
                EXPECT_TRUE(same) << name << " differs at " << x << "," << y;
            }
        // A copy written with WriteTo and read again shows the same pixels: the bit-field
        // masks and a compressed stream's length travel with it.
        const fs::path copyPath = kavo::test::outputDir() / ("copy_" + name);
        ASSERT_TRUE(image.Save(copyPath.c_str())) << name;
        CDibImage copy;
        ASSERT_TRUE(copy.Load(copyPath.c_str())) << name << ": " << copy.GetLoadError();
        MemoryDC again(w, h);
        again.fill(RGB(1, 2, 3));
        EXPECT_EQ(copy.Draw(CDC::FromHandle(again.dc()), 0, 0), h) << name;
        for (int y = 0, differing = 0; y < h && differing < 3; ++y)
            for (int x = 0; x < w && differing < 3; ++x)
                if (GetPixel(again.dc(), x, y) != GetPixel(m.dc(), x, y)) {
                    ++differing;
                    ADD_FAILURE() << name << ": the copy differs at " << x << "," << y;
                }
        ++compared;
    }
    EXPECT_EQ(compared, 24);
}

// Draws the image every way the loader offers and copies it through WriteTo and ReadFrom.
void driveEveryPath(CDibImage& image, const std::string& name) {
    MemoryDC m(64, 48);
    CDC* dc = CDC::FromHandle(m.dc());
    image.Draw(dc, 0, 0);
    image.Draw(dc, -20, -10);
    image.StretchDraw(dc, 0, 0, 64, 48);
    image.StretchDraw(dc, 60, 40, -30, -20);
    image.DrawRect(dc, CRect(0, 0, 30, 20), CRect(5, 5, 35, 25));
    image.DrawRect(dc, CRect(0, 0, 64, 48), CRect(-10, -10, 200, 200));
    const fs::path copy = kavo::test::outputDir() / "suite_copy.bmp";
    ASSERT_TRUE(image.Save(copy.c_str())) << name;
    CDibImage again;
    EXPECT_TRUE(again.Load(copy.c_str())) << name << ": " << again.GetLoadError();
    again.Draw(dc, 0, 0);
}

TEST_F(BmpSuite, BadAndQuestionableFilesAreRefusedOrDrawnSafely) {
    auto bad = kavo::gdi::test::bmpSuiteFolder("b");
    auto questionable = kavo::gdi::test::bmpSuiteFolder("q");
    if (!bad || !questionable)
        return kavo::gdi::test::reportMissingBmpSuite(bad ? "q" : "b");
    using namespace kavo::skin;
    const std::map<std::string, std::string> refused = {
        {"badbitcount.bmp", kBadBitCount},
        {"badfilesize.bmp", kShortFile},
        {"badheadersize.bmp", kNotInfoHeader},
        {"badpalettesize.bmp", kBigColorTable},
        {"badwidth.bmp", kBadSize},
        {"reallybig.bmp", kBadSize},
        {"shortfile.bmp", kShortFile},
    };
    int seen = 0, loaded = 0;
    for (const fs::path& path : bmpFiles(*bad)) {
        const std::string name = path.filename().string();
        CDibImage image;
        BOOL ok = image.Load(path.c_str());
        auto it = refused.find(name);
        EXPECT_EQ(ok, it == refused.end()) << name << ": " << image.GetLoadError();
        if (it != refused.end()) {
            EXPECT_EQ(image.GetLoadError(), it->second) << name;
        }
        if (ok)
            driveEveryPath(image, name);
        ++seen;
    }
    for (const fs::path& path : bmpFiles(*questionable)) {
        const std::string name = path.filename().string();
        CDibImage image;
        ++seen;
        if (!image.Load(path.c_str())) {
            EXPECT_EQ(image.GetLoadError().rfind("Error:", 0), 0u)
                << name << ": " << image.GetLoadError();
            EXPECT_EQ(image.GetInfo(), nullptr) << name;
            continue;
        }
        ++loaded;
        driveEveryPath(image, name);
    }
    EXPECT_GE(seen, 60);
    EXPECT_GE(loaded, 10);
}

} // namespace
