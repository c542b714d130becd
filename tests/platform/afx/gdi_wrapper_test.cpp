// The GDI wrappers: selections that hand back the previous object's wrapper, bitmaps loaded
// from the program's own resources with their exact size and depth, palettes and fonts.
#include "platform/afx.h"
#include "tests/support/desktop.h"
#include "tests/support/output_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class GdiWrapperTest : public ::testing::Test {
protected:
    // The test framework builds a new fixture for each test, so the desktop exists before the test
    // body starts and outlives the wrappers and device contexts local to it.
    kavo::test::Desktop desktop{200, 150};
};

TEST_F(GdiWrapperTest, SelectObjectReturnsThePreviousObjectsWrapper) {
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap first, second;
    ASSERT_TRUE(first.CreateBitmap(8, 8, 1, 1, nullptr));
    ASSERT_TRUE(second.CreateCompatibleBitmap(&dc, 4, 4));

    CBitmap* original = dc.SelectObject(&first);
    ASSERT_NE(original, nullptr); // the DC's initial bitmap, as a temporary
    EXPECT_NE(original, &first);
    // The lookup goes from handle to wrapper, and since first is still alive its own address comes
    // back instead of a temporary.
    EXPECT_EQ(dc.SelectObject(&second), &first); // the permanent wrapper itself
    EXPECT_EQ(dc.SelectObject(original), &second);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), original->m_hObject);

    CBrush red(RGB(255, 0, 0));
    CBrush* previousBrush = dc.SelectObject(&red);
    ASSERT_NE(previousBrush, nullptr);
    // A new DC starts with the stock white brush, which is therefore what red displaces.
    EXPECT_EQ(previousBrush->m_hObject, GetStockObject(WHITE_BRUSH));
    // Putting the old brush back also frees red from the DC, so red can be deleted when it goes
    // out of scope.
    EXPECT_EQ(dc.SelectObject(previousBrush), &red);

    CFont font;
    // A negative height asks for the character height, 12 units, rather than the height of the
    // whole cell.
    ASSERT_TRUE(font.CreateFont(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                DEFAULT_PITCH, "Arial"));
    CFont* previousFont = dc.SelectObject(&font);
    ASSERT_NE(previousFont, nullptr);
    EXPECT_EQ(dc.SelectObject(previousFont), &font);

    // A wrapper of another class for the same handle gives a fresh temporary of the class
    // asked for, and a stock selection returns the previous one as a plain object.
    CGdiObject* stock = dc.SelectStockObject(BLACK_BRUSH);
    ASSERT_NE(stock, nullptr);
    // The white brush was put back above, so it is again the previous object here.
    EXPECT_EQ(stock->m_hObject, GetStockObject(WHITE_BRUSH));

    // original is a temporary wrapper, so its last use has to come before the temporaries are
    // released.
    dc.SelectObject(original);
    kavo::afx::releaseTemporaries();
    EXPECT_NE(first.m_hObject, nullptr); // permanent wrappers keep their objects
}

TEST_F(GdiWrapperTest, DeleteAndDetach) {
    CBrush brush(RGB(1, 2, 3));
    // Kept in a local because Detach takes the handle away from the wrapper.
    HGDIOBJ handle = brush.m_hObject;
    EXPECT_EQ(CGdiObject::FromHandle(handle), &brush);
    EXPECT_EQ(brush.Detach(), handle);
    // After Detach no permanent wrapper is registered for the handle, so the lookup has to answer
    // with a different object.
    EXPECT_NE(CGdiObject::FromHandle(handle), &brush);
    // The detached wrapper holds nothing to delete; the brush itself still exists and is handed to
    // owner next.
    EXPECT_FALSE(brush.DeleteObject());
    CBrush owner;
    ASSERT_TRUE(owner.Attach(handle));
    EXPECT_TRUE(owner.DeleteObject());
    // A type of 0 means the handle no longer names a GDI object, so the deletion reached the brush
    // and not just the wrapper.
    EXPECT_EQ(GetObjectType(handle), 0u);
}

// What one bitmap resource must give back: its id, its size in pixels and its bits per pixel.
struct BitmapCase {
    UINT id;
    int width;
    int height;
    int depth; // of the DIB section
};

// Joins the desktop fixture with the parameter interface, so each case also runs on a desktop of
// its own.
class LoadBitmapTest : public GdiWrapperTest, public ::testing::WithParamInterface<BitmapCase> {};

// Loads the same resource twice: through the wrapper, which converts it to a device bitmap, and as
// a DIB section, which keeps the stored depth.
TEST_P(LoadBitmapTest, ResourceKeepsItsSizeAndDepth) {
    const BitmapCase c = GetParam();
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadBitmap(c.id));
    BITMAP info{};
    ASSERT_EQ(bitmap.GetBitmap(&info), int(sizeof info));
    EXPECT_EQ(info.bmWidth, c.width);
    EXPECT_EQ(info.bmHeight, c.height);
    // A device bitmap: monochrome for the black-and-white image, else the screen's format.
    EXPECT_EQ(info.bmBitsPixel, c.depth == 1 ? 1 : 32);

    // A width and height of 0 without LR_DEFAULTSIZE ask for the image's own size.
    HBITMAP section = static_cast<HBITMAP>(LoadImageA(
        GetModuleHandleA(nullptr), MAKEINTRESOURCE(c.id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    ASSERT_NE(section, nullptr);
    BITMAP dib{};
    ASSERT_EQ(GetObject(section, sizeof dib, &dib), int(sizeof dib));
    EXPECT_EQ(dib.bmWidth, c.width);
    EXPECT_EQ(dib.bmHeight, c.height);
    EXPECT_EQ(dib.bmBitsPixel, c.depth);
    // A section exposes its pixels in memory, so the pointer has to be set.
    EXPECT_NE(dib.bmBits, nullptr);
    // No wrapper owns this handle, so it is deleted by hand.
    DeleteObject(section);
}

// The cases cover four depths and both kinds of row. Bitmap rows are padded to 4 bytes: 7 pixels
// of 1 bit use 1 byte of 4 and 42 pixels of 24 bits use 126 of 128, while 302 and 303 fill their 8
// and 72 bytes exactly.
INSTANTIATE_TEST_SUITE_P(Depths, LoadBitmapTest,
                         ::testing::Values(BitmapCase{301, 7, 10, 1}, BitmapCase{302, 16, 15, 4},
                                           BitmapCase{303, 72, 8, 8}, BitmapCase{304, 42, 9, 24}));

TEST_F(GdiWrapperTest, LoadedPixelsAreTheImagesPixels) {
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadBitmap(302));
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap* old = dc.SelectObject(&bitmap);
    // Index (x + y) % 16 from the top; colour i is RGB(255 - 16i, 192, 16i).
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(255, 192, 0));
    // Index (3 + 2) % 16 = 5, and 16 * 5 = 80. An image loaded upside down would show row 12 here,
    // which has index 15.
    EXPECT_EQ(dc.GetPixel(3, 2), RGB(255 - 80, 192, 80));
    // (15 + 14) % 16 = 13, so this corner also checks that the index wraps.
    EXPECT_EQ(dc.GetPixel(15, 14), RGB(255 - 16 * 13, 192, 16 * 13));
    dc.SelectObject(old);
}

TEST_F(GdiWrapperTest, LoadFailuresSayWhy) {
    CBitmap missing;
    // Cleared first, so that the code checked below must come from this load and not from an
    // earlier call.
    SetLastError(0);
    EXPECT_FALSE(missing.LoadBitmap(999));
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    EXPECT_EQ(missing.m_hObject, nullptr);

    SetLastError(0);
    // 301 exists as a bitmap, but asking for it as an icon is refused.
    EXPECT_EQ(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(301), IMAGE_ICON, 0, 0, 0),
              nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // 14 x 20 is twice the stored 7 x 10; a size that would need stretching is refused.
    EXPECT_EQ(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(301), IMAGE_BITMAP, 14, 20, 0),
              nullptr);
    SetLastError(0);
    EXPECT_EQ(LoadImageA(nullptr, "no-such-file.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE),
              nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

namespace {

// A 2 x 2 24-bit BMP file (blue, green / red, white from the top) whose pixels follow `gap`
// bytes of junk after the info header, with `offBits` in its file header.
std::vector<unsigned char> twoByTwoFile(std::uint32_t offBits, std::size_t gap) {
    // 14 bytes of file header and 40 of info header, 54 in all. The file size at byte 2 and the
    // pixel offset at byte 10 stay zero here and are filled in below.
    std::vector<unsigned char> file = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 40, 0, 0,  0,
                                       2,   0,   0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0,  0, 16, 0,
                                       0,   0,   0, 0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0,  0, 0,  0};
    // Junk that is not zero, so a loader that ignores the offset would show wrong colours.
    file.insert(file.end(), gap, 0xEE);
    // Rows run from the bottom up with pixels as blue, green, red. Each row is 2 * 3 = 6 bytes
    // plus 2 of padding: first red and white, then blue and green.
    file.insert(file.end(), {0, 0, 255, 255, 255, 255, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0});
    std::memcpy(file.data() + 10, &offBits, 4);
    // Taken after both insertions: 54 + gap + 16, so 70 bytes without a gap and 80 with a gap of
    // 10.
    const auto size = std::uint32_t(file.size());
    std::memcpy(file.data() + 2, &size, 4);
    return file;
}

std::string writeFile(const std::string& name, const std::vector<unsigned char>& bytes) {
    std::string path = (kavo::test::outputDir() / name).string();
    // The unnamed stream closes at the end of the statement, so the file is complete when the path
    // is returned. Truncating lets the cases reuse one name.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

} // namespace

// Device bitmaps and sections of the image's own depth.
TEST_F(GdiWrapperTest, BitmapFilesLoadWithTheirPixelsWhereTheFileHeaderSays) {
    struct Case {
        const char* name;
        std::uint32_t offBits;
        std::size_t gap;
        bool loads;
    };
    // The headers end at 54, so 54 and 64 = 54 + 10 point at the pixels. An offset of 0 means
    // right after the colour table, which a 24-bit image lacks, so again 54. Offsets 30 and 6 fall
    // inside the headers and 4096 lies beyond the 70 bytes.
    const Case cases[] = {
        {"right after the header", 54, 0, true},          {"after a gap", 64, 10, true},
        {"offset 0: after the colour table", 0, 0, true}, {"inside the info header", 30, 0, false},
        {"inside the file header", 6, 0, false},          {"past the end", 4096, 0, false},
    };
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    for (const Case& c : cases) {
        for (UINT flags : {UINT(LR_LOADFROMFILE), UINT(LR_LOADFROMFILE | LR_CREATEDIBSECTION)}) {
            SCOPED_TRACE(std::string(c.name) + (flags & LR_CREATEDIBSECTION ? " (section)" : ""));
            std::string path = writeFile("offset.bmp", twoByTwoFile(c.offBits, c.gap));
            SetLastError(0);
            auto bitmap =
                static_cast<HBITMAP>(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, flags));
            EXPECT_EQ(bitmap != nullptr, c.loads);
            if (!bitmap) {
                EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
                continue;
            }
            CBitmap wrapper;
            // The wrapper takes over the handle and deletes the bitmap at the end of this pass.
            ASSERT_TRUE(wrapper.Attach(bitmap));
            BITMAP info{};
            wrapper.GetBitmap(&info);
            EXPECT_EQ(info.bmWidth, 2);
            EXPECT_EQ(info.bmHeight, 2);
            // Only a section keeps the file's 24 bits; a device bitmap takes on the screen's
            // format.
            if (flags & LR_CREATEDIBSECTION) {
                EXPECT_EQ(info.bmBitsPixel, 24);
            }
            CBitmap* old = dc.SelectObject(&wrapper);
            EXPECT_EQ(dc.GetPixel(0, 0), RGB(0, 0, 255));
            EXPECT_EQ(dc.GetPixel(1, 0), RGB(0, 255, 0));
            EXPECT_EQ(dc.GetPixel(0, 1), RGB(255, 0, 0));
            EXPECT_EQ(dc.GetPixel(1, 1), RGB(255, 255, 255));
            // The DC outlives the wrapper, and a bitmap should not be deleted while it is still
            // selected.
            dc.SelectObject(old);
        }
    }
    // Only regular files are read: a link to a device is refused at once.
    std::filesystem::path link = kavo::test::outputDir() / "zero.bmp";
    // create_symlink throws if the name exists, so a link left by an earlier run has to go first.
    std::filesystem::remove(link);
    // Reading this device never reaches an end, so a loader that read it to the end would hang.
    std::filesystem::create_symlink("/dev/zero", link);
    SetLastError(0);
    EXPECT_EQ(LoadImageA(nullptr, link.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(GdiWrapperTest, PaletteCountsItsEntries) {
    // LOGPALETTE declares room for one entry, so 15 more behind it make the 16 that palNumEntries
    // announces.
    struct {
        LOGPALETTE header;
        PALETTEENTRY more[15];
    } table{};
    table.header.palVersion = 0x300;
    table.header.palNumEntries = 16;
    CPalette palette;
    ASSERT_TRUE(palette.CreatePalette(&table.header));
    EXPECT_EQ(palette.GetEntryCount(), 16);
    EXPECT_EQ(CPalette().GetEntryCount(), 0);

    CClientDC screen(nullptr);
    CPalette* previous = screen.SelectPalette(&palette, FALSE);
    ASSERT_NE(previous, nullptr);
    // Selecting the old palette back returns the permanent wrapper, as with the other GDI objects.
    EXPECT_EQ(screen.SelectPalette(previous, FALSE), &palette);
}

} // namespace
