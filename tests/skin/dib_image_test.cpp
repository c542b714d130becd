// The bitmap loader on its own images: resources with and without a palette, copies of
// bitmaps of every depth written and read back, a BMP inside a larger file, files whose
// header does not fit their bytes, and the partial and palette-selecting draw calls.
#include "skin/dib_error.h"
#include "skin/dib_image.h"
#include "skin/dib_palette.h"
#include "tests/platform/gdi/gdi_test_support.h"
#include "tests/skin/skin_test_bitmaps.h"
#include "tests/support/desktop.h"
#include "tests/support/output_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

namespace {

namespace fs = std::filesystem;
using kavo::gdi::test::MemoryDC;
using namespace kavo::skin::test;

constexpr UINT kPanelBitmap = 220;      // 536 x 132, 4 bits per pixel
constexpr UINT kTrueColourBitmap = 270; // 49 x 47, 24 bits per pixel

// A file that cannot be opened gives an empty vector rather than an error, so callers notice it
// through their size checks. The stream-buffer iterators pass every byte on as it is, with no
// whitespace skipped.
std::vector<BYTE> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Opening for output truncates a file of the same name, so a shorter case written after a longer
// one leaves no old tail behind. The stream closes on return, which is what lets the caller open
// the file again at once.
void writeBytes(const fs::path& path, const std::vector<BYTE>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// GetPixel answers CLR_INVALID outside the clipping region, so a coordinate off the surface shows
// up as a colour mismatch.
COLORREF colourAt(const MemoryDC& m, int x, int y) {
    return GetPixel(m.dc(), x, y);
}

// Googletest builds a new fixture for each test, so every test gets its own desktop. The output
// directory is shared, though: a test that reuses a file name overwrites what was there.
class DibImageTest : public ::testing::Test {
protected:
    fs::path file(const std::string& name) const { return kavo::test::outputDir() / name; }

    // Reads `bytes` as a file through ReadFrom; the image's error text is in `image`.
    BOOL readBytesInto(CDibImage& image, const std::vector<BYTE>& bytes, const std::string& name) {
        // Load returns FALSE both when the file cannot be opened and when its contents are
        // refused. Callers tell a refusal by the error text and by the image having been emptied.
        writeBytes(file(name), bytes);
        return image.Load(file(name).c_str());
    }

    kavo::test::Desktop desktop{320, 200};
};

TEST_F(DibImageTest, PanelResourceHasASixteenEntryPalette) {
    CDibImage image;
    ASSERT_TRUE(image.LoadFromResource(MAKEINTRESOURCE(kPanelBitmap)));
    EXPECT_EQ(image.GetWidth(), 536);
    EXPECT_EQ(image.GetHeight(), 132);
    EXPECT_EQ(image.GetBitCount(), 4);
    EXPECT_EQ(image.GetColorCount(), 16);
    EXPECT_EQ(image.GetPaletteSize(), 16);
    // A copy of a bitmap: the header and 16 entries, rows at 8 bits per pixel.
    EXPECT_EQ(image.GetInfoSize(), 40u + 16 * 4);
    // 132 rows of 536 bytes are 70752, twice the 35376 that 4-bit rows of 268 bytes would take,
    // although GetBitCount still reports 4. 536 is a multiple of 4, so the rows have no padding to
    // add.
    EXPECT_EQ(image.GetBitsSize(), 132u * 536);
    ASSERT_NE(image.GetPalette(), nullptr);
    EXPECT_EQ(image.GetPalette()->GetEntryCount(), 16);
    PALETTEENTRY entries[16] = {};
    ASSERT_EQ(image.GetPalette()->GetPaletteEntries(0, 16, entries), 16u);
    const RGBQUAD* table = image.GetColorTable();
    // PALETTEENTRY starts with red and RGBQUAD with blue, so the two tables are compared field by
    // field and not as blocks of memory.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(entries[i].peRed, table[i].rgbRed) << i;
        EXPECT_EQ(entries[i].peGreen, table[i].rgbGreen) << i;
        EXPECT_EQ(entries[i].peBlue, table[i].rgbBlue) << i;
        EXPECT_EQ(entries[i].peFlags, 0) << i;
    }

    MemoryDC m(536, 132);
    m.fill(RGB(0, 0, 0));
    EXPECT_EQ(image.Draw(CDC::FromHandle(m.dc()), 0, 0), 132);
    EXPECT_EQ(colourAt(m, 0, 0), kPanelColour);
    EXPECT_EQ(colourAt(m, 535, 131), kPanelColour);
    // Drawing with a palette leaves the DC stretching colour on colour, its palette restored.
    EXPECT_EQ(GetStretchBltMode(m.dc()), COLORONCOLOR);
    EXPECT_NE(GetCurrentObject(m.dc(), OBJ_PAL), image.GetPalette()->GetSafeHandle());
}

TEST_F(DibImageTest, TrueColourResourceHasNoPalette) {
    CDibImage image;
    ASSERT_TRUE(image.LoadFromResource(MAKEINTRESOURCE(kTrueColourBitmap)));
    EXPECT_EQ(image.GetBitCount(), 24);
    EXPECT_EQ(image.GetColorCount(), 0);
    EXPECT_EQ(image.GetPalette(), nullptr);
    // With no colour entries there is nothing to make a palette from, and asking for one outright
    // reports failure instead of building an empty palette.
    EXPECT_FALSE(image.BuildPalette());
    EXPECT_EQ(image.GetInfoSize(), 40u);
}

TEST_F(DibImageTest, MissingResourceLeavesTheImageAsItWas) {
    CDibImage image;
    ASSERT_TRUE(image.LoadFromResource(MAKEINTRESOURCE(kPanelBitmap)));
    // A failed resource lookup must not disturb the picture already held. This differs from a file
    // that opens but has a bad header, which empties the image (see
    // HeadersThatDoNotFitTheFileAreRefused).
    EXPECT_FALSE(image.LoadFromResource(MAKEINTRESOURCE(999)));
    EXPECT_EQ(image.GetWidth(), 536);
    EXPECT_NE(image.GetPalette(), nullptr);
}

// One depth with the size of the bitmap to make. Every size used below leaves unused bits at the
// end of a row, so a wrong stride shifts the rows and shows up in the comparison.
struct RoundTrip {
    int bits;
    int width, height;
};

class DibRoundTrip : public DibImageTest, public ::testing::WithParamInterface<RoundTrip> {};

// A bitmap of each depth copied, written, read back: the same header fields and colours,
// the same pixels when drawn, and the file's own sizes.
TEST_P(DibRoundTrip, WrittenFileReadsBackTheSameImage) {
    const RoundTrip c = GetParam();
    // Only depths up to 8 bits have a palette. The three channels step differently, so exchanged
    // channels or entries are noticed: entry 10 is RGB(114, 245, 110), since 370 % 256 is 114.
    std::vector<COLORREF> palette;
    if (c.bits <= 8)
        for (int i = 0; i < (1 << c.bits); ++i)
            palette.push_back(RGB(i * 37 % 256, 255 - i, i * 11 % 256));
    // Gives a palette index up to 8 bits, and 0xRRGGBB for true colour. At (2, 1) the 4-bit case
    // gives index 11, and the 24-bit case gives 0x120703: red 18, green 7, blue 3.
    auto pixel = [&](int x, int y) -> DWORD {
        if (c.bits <= 8)
            return DWORD((x * 3 + y * 5) % (1 << c.bits));
        return DWORD(x * 9 % 256) << 16 | DWORD(y * 7 % 256) << 8 | DWORD((x + y) % 256);
    };
    CBitmap bitmap;
    // The CBitmap takes over the section's handle and deletes it when it goes out of scope, so the
    // test does not free it itself.
    bitmap.Attach(makeSection(c.width, c.height, c.bits, palette, pixel));
    CDibImage source;
    ASSERT_TRUE(source.CreateFromBitmap(nullptr, &bitmap));
    EXPECT_EQ(source.GetBitCount(), c.bits <= 8 ? c.bits : 24);
    const std::string name = "roundtrip" + std::to_string(c.bits) + ".bmp";
    ASSERT_TRUE(source.Save(file(name).c_str()));

    const int colours = c.bits <= 8 ? 1 << c.bits : 0;
    // Rows are padded to whole 32-bit words. The 1-bit case has 37 pixels: (37 + 31) / 32 is 2
    // words, or 8 bytes. The 24-bit case has 17 pixels, 408 bits, which take 13 words, or 52
    // bytes.
    const std::size_t stride = std::size_t(((c.width * c.bits + 31) / 32) * 4);
    auto bytes = readBytes(file(name));
    BITMAPFILEHEADER fh;
    // Checked before the copy below, which would otherwise read past the end of a missing or cut
    // file.
    ASSERT_GE(bytes.size(), sizeof fh);
    std::memcpy(&fh, bytes.data(), sizeof fh);
    // The file header is packed: its fields are read by value.
    const WORD type = fh.bfType;
    const DWORD offBits = fh.bfOffBits, size = fh.bfSize;
    EXPECT_EQ(type, 0x4D42);
    // The pixels follow directly after both headers and the used colour entries. For 1 bit that is
    // 14 + 40 + 8 = 62, and with 9 rows of 8 bytes the whole file is 134 bytes; for 8 bits the
    // offset is 1078.
    EXPECT_EQ(offBits, 14u + 40 + 4 * colours);
    EXPECT_EQ(size, offBits + stride * c.height);
    EXPECT_EQ(bytes.size(), size);
    // The image size is left for the reader to work out, in the file and in the held header.
    DWORD sizeImage = 1;
    // biSizeImage lies 20 bytes into the info header, which itself starts at byte 14. The variable
    // starts at 1 so that the zero expected next can only have come from the file.
    std::memcpy(&sizeImage, bytes.data() + 14 + 20, sizeof sizeImage);
    EXPECT_EQ(sizeImage, 0u);
    EXPECT_EQ(source.GetInfo()->bmiHeader.biSizeImage, 0u);

    CDibImage copy;
    ASSERT_TRUE(copy.Load(file(name).c_str())) << copy.GetLoadError();
    // An image read from a file holds the header and room for 256 entries at every depth, 40 +
    // 1024 bytes. One copied from a bitmap holds only its own entries, such as 104 bytes for the
    // 16-colour panel.
    EXPECT_EQ(copy.GetInfoSize(), 1064u);
    EXPECT_EQ(copy.GetWidth(), c.width);
    EXPECT_EQ(copy.GetHeight(), c.height);
    EXPECT_EQ(copy.GetBitCount(), c.bits <= 8 ? c.bits : 24);
    EXPECT_EQ(copy.GetPalette() != nullptr, c.bits <= 8);
    // Only the entries the depth uses are compared, because the two tables differ in length. For
    // 24 bits the length is zero and the check passes without comparing anything.
    EXPECT_EQ(std::memcmp(copy.GetColorTable(), source.GetColorTable(), 4 * std::size_t(colours)),
              0);
    // The comparison covers the padding at the row ends as well, so the rows must travel through
    // the file as whole blocks.
    EXPECT_EQ(std::memcmp(copy.GetBits(), source.GetBits(), stride * std::size_t(c.height)), 0);

    MemoryDC a(c.width, c.height), b(c.width, c.height);
    EXPECT_EQ(source.Draw(CDC::FromHandle(a.dc()), 0, 0), c.height);
    EXPECT_EQ(copy.Draw(CDC::FromHandle(b.dc()), 0, 0), c.height);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            // A COLORREF keeps red in its lowest byte while the pixel function puts it in the
            // third, so the true-colour value is taken apart and rebuilt with RGB instead of being
            // compared directly.
            COLORREF want =
                c.bits <= 8 ? palette[pixel(x, y)]
                            : RGB(pixel(x, y) >> 16, pixel(x, y) >> 8 & 0xFF, pixel(x, y) & 0xFF);
            ASSERT_EQ(colourAt(a, x, y), want) << x << "," << y;
            ASSERT_EQ(colourAt(b, x, y), want) << x << "," << y;
        }
}

// The last argument names each case by its depth, such as 24bits. A second size at a depth already
// listed would produce a duplicate name, which googletest rejects.
INSTANTIATE_TEST_SUITE_P(Depths, DibRoundTrip,
                         ::testing::Values(RoundTrip{1, 37, 9}, RoundTrip{4, 23, 7},
                                           RoundTrip{8, 13, 11}, RoundTrip{24, 17, 5}),
                         [](const auto& info) { return std::to_string(info.param.bits) + "bits"; });

// The 24-bit copy saved first, then a BMP inside a larger file read at a non-zero offset.
TEST_F(DibImageTest, BmpInsideALargerFileIsReadAtItsOffset) {
    CBitmap bitmap;
    // Five pixels of 3 bytes are 15, padded to 16 a row; this is where the 3 * 16 bytes compared
    // at the end come from.
    bitmap.Attach(makeSection(
        5, 3, 24, {}, [](int x, int y) -> DWORD { return DWORD(x * 40) << 16 | DWORD(y * 80); }));
    CDibImage source;
    ASSERT_TRUE(source.CreateFromBitmap(nullptr, &bitmap));
    ASSERT_TRUE(source.Save(file("inner.bmp").c_str()));
    std::vector<BYTE> bmp = readBytes(file("inner.bmp"));
    // The BMP is 54 + 48 = 102 bytes and sits between two runs of filler. Its bfOffBits of 54
    // counts from its own start, so the pixels are at 333 + 54 = 387 in the outer file. The 100
    // bytes behind it mean that the outer file's length says nothing about the BMP's.
    std::vector<BYTE> outer(333, 0xEE);
    outer.reserve(333 + bmp.size() + 100);
    outer.insert(outer.end(), bmp.begin(), bmp.end());
    outer.resize(outer.size() + 100, 0xDD);
    writeBytes(file("outer.bin"), outer);

    CFile in;
    ASSERT_TRUE(in.Open(file("outer.bin").c_str(), CFile::modeRead));
    // ReadFrom starts at the file's current position, so the seek has to come first; from byte 0
    // it would meet filler instead of a file header.
    in.Seek(333, CFile::begin);
    CDibImage image;
    ASSERT_TRUE(image.ReadFrom(in)) << image.GetLoadError();
    EXPECT_EQ(image.GetWidth(), 5);
    EXPECT_EQ(image.GetHeight(), 3);
    EXPECT_EQ(std::memcmp(image.GetBits(), source.GetBits(), 3 * 16), 0);
}

// A small valid 8-bit file, edited into each fault a header can announce.
std::vector<BYTE> smallBmp() {
    // Six 8-bit pixels take 6 bytes, padded to 8. The file is 14 + 40 + 1024 + 32 = 1110 bytes
    // with its pixels at 1078, and the fault table and the top-down test rely on these numbers.
    constexpr int kWidth = 6, kHeight = 4, kStride = 8;
    std::vector<BYTE> b(14 + 40 + 1024 + kStride * kHeight, 0);
    BITMAPFILEHEADER fh{0x4D42, DWORD(b.size()), 0, 0, 14 + 40 + 1024};
    std::memcpy(b.data(), &fh, sizeof fh);
    BITMAPINFOHEADER ih{};
    ih.biSize = 40;
    ih.biWidth = kWidth;
    ih.biHeight = kHeight;
    ih.biPlanes = 1;
    ih.biBitCount = 8;
    std::memcpy(b.data() + 14, &ih, sizeof ih);
    // Byte 2 of an RGBQUAD is red, so index i draws as RGB(i, 0, 0) and a pixel's colour tells its
    // index.
    for (int i = 0; i < 256; ++i)
        b[std::size_t(54 + 4 * i + 2)] = BYTE(i);
    // The low byte of the file offset is the pixel value: 54 at offset 1078 up to 85 at 1109. No
    // two bytes are equal, so any row or column out of place is visible.
    for (std::size_t i = 14 + 40 + 1024; i < b.size(); ++i)
        b[i] = BYTE(i);
    return b;
}

// Overwrites sizeof(T) bytes at a byte offset, so callers name T to match the width of the field.
// The copy is bytewise because header fields need not be aligned: the DWORD bfSize is at offset 2.
// The vector must already reach past the field.
template <class T> void put(std::vector<BYTE>& b, std::size_t at, T value) {
    std::memcpy(b.data() + at, &value, sizeof value);
}

// One edit to the sound file and the outcome it must have. The edit may also change the length of
// the file, not only its fields.
struct HeaderFault {
    const char* name;
    std::function<void(std::vector<BYTE>&)> edit;
    const char* error; // nullptr: loads
};

TEST_F(DibImageTest, HeadersThatDoNotFitTheFileAreRefused) {
    using namespace kavo::skin;
    // Byte offsets from the start of the file. Those of the info header include the 14 bytes of
    // the file header, so biWidth is 14 + 4 = 18 and biClrUsed 14 + 32 = 46.
    constexpr std::size_t bfSize = 2, bfOffBits = 10, biSize = 14, biWidth = 18, biHeight = 22,
                          biBitCount = 28, biCompression = 30, biSizeImage = 34, biClrUsed = 46;
    // The unedited "sound" case shows that each refusal comes from its edit. The limits are met
    // closely: with 32 pixel bytes present, height 5 needs 40 and width 9, at a stride of 12,
    // needs 48. The huge values aim at 32-bit arithmetic: height 0x40000000 times 8 bytes wraps to
    // 0, 0xFFFFFFF0 is -16 when signed, and the most negative height has no positive counterpart.
    const HeaderFault faults[] = {
        {"sound", [](auto&) {}, nullptr},
        {"type", [](auto& b) { b[1] = 'A'; }, kNotADib},
        {"empty", [](auto& b) { b.clear(); }, kNotADib},
        {"core header", [](auto& b) { put<DWORD>(b, biSize, 12); }, kNotInfoHeader},
        {"v4 header", [](auto& b) { put<DWORD>(b, biSize, 108); }, kNotInfoHeader},
        {"v5 header", [](auto& b) { put<DWORD>(b, biSize, 124); }, kNotInfoHeader},
        {"cut in the header", [](auto& b) { b.resize(30); }, kShortFile},
        {"size below offset", [](auto& b) { put<DWORD>(b, bfSize, 100); }, kSizeNotPastOffset},
        {"size equals offset", [](auto& b) { put<DWORD>(b, bfSize, 1078); }, kSizeNotPastOffset},
        {"shorter than size", [](auto& b) { b.resize(b.size() - 1); }, kShortFile},
        {"size beyond 2 GB", [](auto& b) { put<DWORD>(b, bfSize, 0xFFFFFFF0); }, kShortFile},
        {"rows short", [](auto& b) { put<LONG>(b, biHeight, 5); }, kShortRows},
        {"rows short by width", [](auto& b) { put<LONG>(b, biWidth, 9); }, kShortRows},
        {"rle stream beyond rows",
         [](auto& b) {
             put<DWORD>(b, biCompression, BI_RLE8);
             // For a compressed image biSizeImage gives the length of the stream. 33 is one byte
             // more than the 32 that follow the pixel offset.
             put<DWORD>(b, biSizeImage, 33);
         },
         kShortRows},
        {"rle stream inside rows",
         [](auto& b) {
             put<DWORD>(b, biCompression, BI_RLE8);
             // Exactly the 32 bytes present, so the stream ends where the file does and is
             // accepted.
             put<DWORD>(b, biSizeImage, 32);
         },
         nullptr},
        {"257 colours", [](auto& b) { put<DWORD>(b, biClrUsed, 257); }, kBigColorTable},
        {"256 colours", [](auto& b) { put<DWORD>(b, biClrUsed, 256); }, nullptr},
        {"huge colours", [](auto& b) { put<DWORD>(b, biClrUsed, 0xFFFFFFFF); }, kBigColorTable},
        {"zero width", [](auto& b) { put<LONG>(b, biWidth, 0); }, kBadSize},
        {"negative width", [](auto& b) { put<LONG>(b, biWidth, -6); }, kBadSize},
        {"huge width", [](auto& b) { put<LONG>(b, biWidth, 0x7FFFFFFF); }, kBadSize},
        {"zero height", [](auto& b) { put<LONG>(b, biHeight, 0); }, kBadSize},
        {"huge height", [](auto& b) { put<LONG>(b, biHeight, 0x40000000); }, kBadSize},
        {"most negative height", [](auto& b) { put<LONG>(b, biHeight, LONG(0x80000000)); },
         kBadSize},
        {"top-down", [](auto& b) { put<LONG>(b, biHeight, -4); }, nullptr},
        {"bit count 0", [](auto& b) { put<WORD>(b, biBitCount, 0); }, kBadBitCount},
        {"bit count 2", [](auto& b) { put<WORD>(b, biBitCount, 2); }, kBadBitCount},
        {"bit count 64", [](auto& b) { put<WORD>(b, biBitCount, 64); }, kBadBitCount},
        {"offset beyond the file",
         [](auto& b) {
             // The size is set 15 above the offset, so the file passes the check that its size
             // lies past its offset and is refused for being shorter than it claims.
             put<DWORD>(b, bfOffBits, 0x7FFFFFF0);
             put<DWORD>(b, bfSize, 0x7FFFFFFF);
         },
         kShortFile},
    };
    for (const auto& fault : faults) {
        std::vector<BYTE> bytes = smallBmp();
        fault.edit(bytes);
        CDibImage image;
        // The image starts out holding the panel, so the null checks below prove that a refused
        // file clears the old header, pixels and palette instead of leaving them beside an error
        // text.
        ASSERT_TRUE(image.LoadFromResource(MAKEINTRESOURCE(kPanelBitmap)));
        BOOL loaded = readBytesInto(image, bytes, "fault.bmp");
        EXPECT_EQ(loaded, fault.error == nullptr) << fault.name << ": " << image.GetLoadError();
        if (fault.error) {
            EXPECT_EQ(image.GetLoadError(), fault.error) << fault.name;
            EXPECT_EQ(image.GetInfo(), nullptr) << fault.name;
            EXPECT_EQ(image.GetBits(), nullptr) << fault.name;
            EXPECT_EQ(image.GetPalette(), nullptr) << fault.name;
        } else {
            EXPECT_EQ(image.GetLoadError(), "") << fault.name;
        }
        MemoryDC m(8, 8);
        // Accepted files are drawn too, but their line count is not checked; only a refused one
        // has a fixed answer, 0.
        const int drawn = image.Draw(CDC::FromHandle(m.dc()), 0, 0);
        if (!loaded) {
            EXPECT_EQ(drawn, 0) << fault.name;
        }
    }
}

TEST_F(DibImageTest, FilesThatCannotBeOpenedLeaveTheImageAlone) {
    CDibImage image;
    ASSERT_TRUE(image.LoadFromResource(MAKEINTRESOURCE(kPanelBitmap)));
    // Here the file never opens, so nothing is read and the panel stays. An image is emptied only
    // once a file has been opened and its contents refused.
    EXPECT_FALSE(image.Load((kavo::test::outputDir() / "no-such-file.bmp").c_str()));
    EXPECT_FALSE(image.Save((kavo::test::outputDir() / "no-such-folder" / "x.bmp").c_str()));
    EXPECT_EQ(image.GetWidth(), 536);

    CDibImage empty;
    CFile out;
    // The output file opens properly, so the FALSE from WriteTo comes from the image having
    // nothing to write.
    ASSERT_TRUE(out.Open(file("empty.bmp").c_str(), CFile::modeCreate | CFile::modeWrite));
    EXPECT_FALSE(empty.WriteTo(out));
    MemoryDC m(8, 8);
    EXPECT_EQ(empty.Draw(CDC::FromHandle(m.dc()), 0, 0), 0);
    EXPECT_EQ(empty.DrawRect(CDC::FromHandle(m.dc()), CRect(0, 0, 4, 4), CRect(0, 0, 4, 4)), 0);
}

// A top-down file loads with its header as read and shows upright, as a bottom-up copy of it
// does; a partial copy takes its source rectangle from the top in both.
TEST_F(DibImageTest, TopDownFileDrawsUpright) {
    std::vector<BYTE> bottomUp = smallBmp();
    std::vector<BYTE> topDown = bottomUp;
    // Offset 22 is biHeight. A negative height marks the first stored row as the top one, so the
    // rows must be reversed as well or the picture would be upside down.
    put<LONG>(topDown, 22, -4);
    // The same picture: the rows in the other order.
    for (int row = 0; row < 4; ++row)
        std::memcpy(topDown.data() + 1078 + 8 * row, bottomUp.data() + 1078 + 8 * (3 - row), 8);
    CDibImage up, down;
    ASSERT_TRUE(readBytesInto(up, bottomUp, "bottomup.bmp"));
    ASSERT_TRUE(readBytesInto(down, topDown, "topdown.bmp"));
    EXPECT_EQ(down.GetHeight(), 4);
    // The header keeps its sign while GetHeight gives the absolute value. Code that needs the row
    // order has to look at the header.
    EXPECT_EQ(down.GetInfo()->bmiHeader.biHeight, -4);
    MemoryDC a(6, 4), b(6, 4), c(6, 4), d(6, 4);
    EXPECT_EQ(up.Draw(CDC::FromHandle(a.dc()), 0, 0), 4);
    EXPECT_EQ(down.Draw(CDC::FromHandle(b.dc()), 0, 0), 4);
    // The pictures have only shades of red, so RGB(9, 9, 9) can only be a pixel that the partial
    // copy did not touch.
    c.fill(RGB(9, 9, 9));
    d.fill(RGB(9, 9, 9));
    // SetDIBitsToDevice's count: for a bottom-up image the scan lines up to the source
    // rectangle's top (rows 3 to 1 from the bottom), for a top-down one all it was given.
    EXPECT_EQ(up.DrawRect(CDC::FromHandle(c.dc()), CRect(1, 1, 4, 3), CRect(2, 1, 5, 3)), 3);
    EXPECT_EQ(down.DrawRect(CDC::FromHandle(d.dc()), CRect(1, 1, 4, 3), CRect(2, 1, 5, 3)), 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            EXPECT_EQ(colourAt(a, x, y), colourAt(b, x, y)) << x << "," << y;
            EXPECT_EQ(colourAt(c, x, y), colourAt(d, x, y)) << x << "," << y;
        }
    // The copied part: destination (1..3, 1..2) from source (2..4, 1..2), counted from the top.
    EXPECT_EQ(colourAt(c, 1, 1), colourAt(a, 2, 1));
    EXPECT_EQ(colourAt(c, 3, 2), colourAt(a, 4, 2));
    // These three lie just outside the copied part: before its corner, one column to its right (x
    // = 4) and one row below it (y = 3).
    EXPECT_EQ(colourAt(c, 0, 0), RGB(9, 9, 9));
    EXPECT_EQ(colourAt(c, 4, 1), RGB(9, 9, 9));
    EXPECT_EQ(colourAt(c, 1, 3), RGB(9, 9, 9));
}

TEST_F(DibImageTest, StretchDrawScalesTheWholeImage) {
    CDibImage image;
    ASSERT_TRUE(image.LoadFromResource(MAKEINTRESOURCE(kGradient)));
    // Twice the size: every image pixel becomes a 2 x 2 block.
    MemoryDC m(2 * kGradientWidth, 2 * kGradientHeight);
    // The result counts the scan lines of the source, so it is the image's own height and not the
    // doubled one.
    EXPECT_EQ(
        image.StretchDraw(CDC::FromHandle(m.dc()), 0, 0, 2 * kGradientWidth, 2 * kGradientHeight),
        kGradientHeight);
    // Integer division finds the source pixel of each block: (1399, 399) comes from (699, 199) and
    // (512, 7) from (256, 3). The odd coordinates test the second pixel of a block, where a
    // scaling that is off by one would show.
    for (POINT p : {POINT{0, 0}, POINT{1399, 399}, POINT{701, 201}, POINT{512, 7}})
        EXPECT_EQ(colourAt(m, p.x, p.y), gradientColour(p.x / 2, p.y / 2)) << p.x << "," << p.y;
}

} // namespace
