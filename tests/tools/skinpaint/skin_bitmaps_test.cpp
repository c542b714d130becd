// The control's bitmap resources as committed in res/bitmaps: they are exactly what the skin
// painter draws now, they have the sizes and depths the control's drawing code relies on, they
// parse back (here and in ImageMagick), and they hold the pixel facts the widgets use.

#include "bmp_file.h"
#include "skin_bitmaps.h"

#include "platform/gdi/png.h"
#include "platform/gdi/surface.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace kavo::skinpaint {
namespace {

namespace fs = std::filesystem;
using test::BmpFile;
using test::BmpRgb;
using test::parseBmp;
using test::readBytes;

// Exact colours shared by several tests. They are compared without tolerance, so a change of shade
// in the painter has to be repeated here.
constexpr BmpRgb kPanel{178, 180, 165};
constexpr BmpRgb kDarkTone{63, 62, 58};
constexpr BmpRgb kLightTone{191, 193, 172};
constexpr BmpRgb kBlack{0, 0, 0};
constexpr BmpRgb kWhite{255, 255, 255};

// One row of the table that drives the size, header, ImageMagick and contact sheet tests, and that
// decides which files committed() loads.
struct Expected {
    int id;
    int width;
    int height;
    int bitsPerPixel;
};

// Every bitmap resource of the control with the size and depth its users depend on.
std::vector<Expected> expectedBitmaps() {
    std::vector<Expected> all{{1, 16, 15, 4}, {220, 536, 132, 4}};
    // Bookmark slots: plain (1 bit) and set (4 bits), 12 x 12.
    all.push_back({218, 12, 12, 1});
    all.push_back({219, 12, 12, 4});
    for (int slot = 2; slot <= 10; ++slot) {
        // Slot 2 gives 221 and 222, slot 10 gives 237 and 238. Slot 1 does not fit the formula,
        // because 220 is the panel background, so it is listed by hand above.
        all.push_back({221 + 2 * (slot - 2), 12, 12, 1});
        all.push_back({222 + 2 * (slot - 2), 12, 12, 4});
    }
    // Speeds: 17 x 12, normal speed 14 x 12.
    for (int j = 0; j < 8; ++j) {
        // The third pair, 243 and 244, is the narrower one.
        const int width = j == 2 ? 14 : 17;
        all.push_back({239 + 2 * j, width, 12, 1});
        all.push_back({240 + 2 * j, width, 12, 4});
    }
    for (int id : {255, 256, 257, 258}) {
        all.push_back({id, 23, 19, 4});
    }
    all.push_back({259, 80, 20, 4});
    all.push_back({260, 80, 20, 4});
    all.push_back({261, 79, 20, 4});
    all.push_back({262, 79, 20, 4});
    all.push_back({263, 39, 20, 4});
    all.push_back({264, 39, 20, 4});
    all.push_back({266, 24, 12, 1});
    all.push_back({267, 42, 9, 24});
    all.push_back({268, 72, 8, 8});
    all.push_back({269, 7, 10, 1});
    // The transport images from here to 285 are one pixel wider and higher than their share of the
    // cluster; TransportPiecesJoinWithoutSeams checks that overlap.
    for (int id : {270, 271, 272, 273}) {
        all.push_back({id, 49, 47, 24});
    }
    all.push_back({274, 38, 47, 24});
    all.push_back({275, 38, 47, 24});
    all.push_back({276, 40, 47, 24});
    all.push_back({277, 40, 47, 24});
    all.push_back({278, 49, 24, 24});
    all.push_back({279, 49, 24, 24});
    all.push_back({280, 49, 23, 24});
    all.push_back({281, 49, 23, 24});
    all.push_back({282, 40, 24, 24});
    all.push_back({283, 38, 24, 24});
    all.push_back({284, 40, 23, 24});
    all.push_back({285, 38, 23, 24});
    all.push_back({288, 14, 11, 4});
    all.push_back({289, 14, 11, 4});
    all.push_back({290, 8, 4, 1});
    return all;
}

fs::path committedFolder() {
    return fs::path(KAVO_SOURCE_DIR) / "res" / "bitmaps";
}

fs::path committedFile(int id) {
    return committedFolder() / skinBitmapFileName(id);
}

// The committed bitmaps, parsed once for all tests.
const std::map<int, BmpFile>& committed() {
    // Built on first use and kept until the program ends, so references and pointers into it stay
    // valid across tests. A file that fails to parse is left out here and reported by bitmap()
    // when a test asks for it.
    static const std::map<int, BmpFile> files = [] {
        std::map<int, BmpFile> parsed;
        for (const Expected& e : expectedBitmaps()) {
            auto result = parseBmp(readBytes(committedFile(e.id)));
            if (result.error.empty()) {
                parsed.emplace(e.id, std::move(result.file));
            }
        }
        return parsed;
    }();
    return files;
}

const BmpFile& bitmap(int id) {
    const auto found = committed().find(id);
    if (found == committed().end()) {
        // The failure is recorded without ending the test, and the caller still gets a valid
        // reference. This image has size 0, so loops over its own width and height do nothing, but
        // at() must not be called on it; tests that use fixed coordinates can assert the size
        // first.
        static const BmpFile missing;
        ADD_FAILURE() << "bitmap " << id << " is missing or unreadable";
        return missing;
    }
    return found->second;
}

std::set<std::string> bmpNames(const fs::path& folder) {
    // A set makes the comparison independent of the order in which the folder is listed.
    // Subfolders are not searched, and a folder that cannot be opened throws.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".bmp") {
            names.insert(entry.path().filename().string());
        }
    }
    return names;
}

// Runs a command and returns what it printed on stdout and stderr, with its exit status.
std::pair<int, std::string> run(const std::string& command) {
    std::string output;
    // The shell runs the command, so callers must quote their paths. The redirection is appended
    // to the text, which suits a single command but would cover only the last of several.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return {-1, "popen failed"};
    }
    std::array<char, 4096> buffer{};
    std::size_t got = 0;
    // Reads to the end before closing, so a command with much output is not stopped by a full
    // pipe.
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        output.append(buffer.data(), got);
    }
    // This is the raw wait status, not the exit code: on Linux an exit code of 1 arrives as 256.
    // Compare it only with 0.
    const int status = pclose(pipe);
    return {status, output};
}

// Owns a fresh folder for the length of a test and deletes it with its contents afterwards, also
// when an ASSERT returns early. If the folder cannot be made, path() is empty, which tests should
// assert against before writing.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "skinpaint-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs a writable string, and the
        // final name is known only after the call.
        if (mkdtemp(pattern.data()) != nullptr) {
            m_path = pattern;
        }
    }
    ~TempFolder() {
        if (!m_path.empty()) {
            // The overload with an error code is used so that a failed clean-up does not throw out
            // of the destructor.
            std::error_code ignored;
            fs::remove_all(m_path, ignored);
        }
    }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

TEST(SkinBitmaps, CommittedFilesAreWhatThePainterDraws) {
    const char* bin = std::getenv("KAVO_BIN");
    ASSERT_NE(bin, nullptr) << "KAVO_BIN is not set";
    // The painter draws into a temporary folder, so the committed files are never touched by the
    // test.
    TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const auto [status, output] =
        run("\"" + std::string(bin) + "/kavo-skinpaint\" \"" + folder.path().string() + "\"");
    ASSERT_EQ(status, 0) << output;

    const std::set<std::string> painted = bmpNames(folder.path());
    // Comparing the sets of names catches both a bitmap that was never committed and a stale file
    // that the painter no longer draws.
    EXPECT_EQ(painted, bmpNames(committedFolder()))
        << "regenerate with: build/bin/kavo-skinpaint res/bitmaps";
    for (const std::string& name : painted) {
        // The comparison is byte for byte, so a change in header fields or palette order fails
        // even when the picture looks the same.
        EXPECT_EQ(readBytes(folder.path() / name), readBytes(committedFolder() / name))
            << name << " differs from the committed file; regenerate with: "
            << "build/bin/kavo-skinpaint res/bitmaps";
    }
}

TEST(SkinBitmaps, CommittedIconIsWhatThePainterDraws) {
    const char* bin = std::getenv("KAVO_BIN");
    ASSERT_NE(bin, nullptr) << "KAVO_BIN is not set";
    TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    // The icon has its own painter mode and its own folder, so the bitmap comparison does not
    // cover it.
    const auto [status, output] = run("\"" + std::string(bin) + "/kavo-skinpaint\" --icons \"" +
                                      folder.path().string() + "\"");
    ASSERT_EQ(status, 0) << output;
    const fs::path committedIcon = fs::path(KAVO_SOURCE_DIR) / "res" / "icons" / "001.ico";
    EXPECT_EQ(readBytes(folder.path() / "001.ico"), readBytes(committedIcon))
        << "regenerate with: build/bin/kavo-skinpaint --icons res/icons";
}

TEST(SkinBitmaps, PainterRefusesAMissingFolder) {
    const char* bin = std::getenv("KAVO_BIN");
    ASSERT_NE(bin, nullptr);
    TempFolder folder;
    const auto [status, output] = run("\"" + std::string(bin) + "/kavo-skinpaint\" \"" +
                                      (folder.path() / "absent").string() + "\"");
    EXPECT_NE(status, 0);
    EXPECT_NE(output.find("is not a folder"), std::string::npos) << output;
    // Without arguments the painter must fail as well, and explain how it is called.
    const auto [usageStatus, usage] = run("\"" + std::string(bin) + "/kavo-skinpaint\"");
    EXPECT_NE(usageStatus, 0);
    EXPECT_NE(usage.find("usage"), std::string::npos) << usage;
}

TEST(SkinBitmaps, EveryResourceExistsWithItsSizeAndDepth) {
    std::set<std::string> wanted;
    for (const Expected& e : expectedBitmaps()) {
        SCOPED_TRACE("bitmap " + std::to_string(e.id));
        wanted.insert(skinBitmapFileName(e.id));
        // Parses afresh instead of going through bitmap(), so that a failure shows the reader's
        // reason.
        const auto parsed = parseBmp(readBytes(committedFile(e.id)));
        ASSERT_EQ(parsed.error, "");
        EXPECT_EQ(parsed.file.width, e.width);
        EXPECT_EQ(parsed.file.height, e.height);
        EXPECT_EQ(parsed.file.bitCount, e.bitsPerPixel);
    }
    // 1 and 218 to 290 without 265, 286 and 287, and nothing else.
    EXPECT_EQ(wanted.size(), 71u);
    for (int absent : {265, 286, 287}) {
        EXPECT_EQ(wanted.count(skinBitmapFileName(absent)), 0u);
    }
    // Equality in both directions: an extra .bmp file in the folder fails just like a missing one.
    EXPECT_EQ(bmpNames(committedFolder()), wanted);
    // The painter's own table agrees.
    ASSERT_EQ(skinBitmaps().size(), wanted.size());
    for (const SkinBitmap& b : skinBitmaps()) {
        EXPECT_EQ(wanted.count(skinBitmapFileName(b.id)), 1u) << b.id;
    }
}

TEST(SkinBitmaps, HeadersDescribeAFullColourTableAndPaddedRows) {
    for (const Expected& e : expectedBitmaps()) {
        SCOPED_TRACE("bitmap " + std::to_string(e.id));
        const BmpFile& f = bitmap(e.id);
        EXPECT_EQ(f.clrUsed, 0u);
        EXPECT_EQ(f.colourTable.size(), e.bitsPerPixel == 24 ? 0u : 1u << e.bitsPerPixel);
        // The pixels start right after the table: at 62 for 1 bit, 118 for 4 bits, 1078 for 8 bits
        // and 54 for 24 bits.
        EXPECT_EQ(f.offBits, 54u + 4 * f.colourTable.size());
    }
}

bool allPixels(const BmpFile& f, BmpRgb colour) {
    for (const BmpRgb& p : f.pixels) {
        if (!(p == colour)) {
            return false;
        }
    }
    // An empty image counts as a failure; otherwise a missing bitmap would pass as being of one
    // colour.
    return !f.pixels.empty();
}

TEST(SkinBitmaps, PlainBitmapsAreOneColour) {
    EXPECT_TRUE(allPixels(bitmap(220), kPanel)) << "panel background";
    EXPECT_TRUE(allPixels(bitmap(1), (BmpRgb{192, 192, 192}))) << "toolbox picture";
    EXPECT_TRUE(allPixels(bitmap(290), kDarkTone)) << "fill band";
}

TEST(SkinBitmaps, ThumbIsTransparentWhereItsTopLeftPixelsColourIs) {
    const BmpFile& thumb = bitmap(269);
    // The size is asserted first because the loops below use fixed coordinates.
    ASSERT_EQ(thumb.width, 7);
    ASSERT_EQ(thumb.height, 10);
    const BmpRgb transparent = thumb.at(0, 0);
    EXPECT_EQ(transparent, kDarkTone);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 7; ++x) {
            const bool frame = x == 0 || x == 6 || y == 0 || y == 9;
            // The middle column has the transparent colour too, which leaves two strips, at x = 1
            // to 2 and 4 to 5, each 8 pixels high.
            const bool split = x == 3;
            const BmpRgb want = frame || split ? transparent : BmpRgb{154, 154, 111};
            EXPECT_EQ(thumb.at(x, y), want) << "at " << x << "," << y;
        }
    }
}

TEST(SkinBitmaps, ChannelIsAFramedLightBand) {
    const BmpFile& channel = bitmap(268);
    ASSERT_EQ(channel.width, 72);
    for (int y = 0; y < channel.height; ++y) {
        for (int x = 0; x < channel.width; ++x) {
            // The frame is one pixel wide on all four sides, so at 72 x 8 the light band inside is
            // 70 x 6.
            const bool frame =
                x == 0 || y == 0 || x == channel.width - 1 || y == channel.height - 1;
            const BmpRgb want = frame ? BmpRgb{64, 64, 54} : kLightTone;
            EXPECT_EQ(channel.at(x, y), want) << "at " << x << "," << y;
        }
    }
}

std::set<int> colours(const BmpFile& f) {
    std::set<int> seen;
    for (const BmpRgb& p : f.pixels) {
        // Packs a colour into one ordered number, since BmpRgb has equality but no ordering for a
        // set. The colour 48, 43, 39 becomes 0x302B27.
        seen.insert(p.r << 16 | p.g << 8 | p.b);
    }
    return seen;
}

bool has(const BmpFile& f, BmpRgb colour) {
    for (const BmpRgb& p : f.pixels) {
        if (p == colour) {
            return true;
        }
    }
    return false;
}

TEST(SkinBitmaps, WordImagesAreDarkLetteringOnWhite) {
    constexpr BmpRgb lettering{48, 43, 39};
    for (int id : {266, 267}) {
        SCOPED_TRACE("bitmap " + std::to_string(id));
        const BmpFile& word = bitmap(id);
        // Exactly two colours means no blended edge pixels. The 1-bit image 266 could not hold
        // more, but 267 has 24 bits, where only this check enforces it.
        EXPECT_EQ(colours(word).size(), 2u);
        EXPECT_TRUE(has(word, lettering));
        EXPECT_TRUE(has(word, kWhite));
    }
}

// Plain faces are white with dark ink; lit faces grey with white ink. The panel shows the
// plain image at rest (bookmarks, speeds) or under the mouse (arrows, labels).
TEST(SkinBitmaps, FlatButtonsShowTheirFace) {
    constexpr BmpRgb greyFace{116, 117, 106};
    std::vector<std::pair<int, bool>> faces; // id, lit
    // This pair breaks the parity rule used below: here the even id is the plain image. From 221
    // on, even ids are lit.
    faces.push_back({218, false});
    faces.push_back({219, true});
    for (int id = 221; id <= 254; ++id) {
        faces.push_back({id, id % 2 == 0}); // 221 and 239 onwards start with the plain image
    }
    for (int id = 255; id <= 264; ++id) {
        faces.push_back({id, id % 2 == 0});
    }
    for (const auto& [id, lit] : faces) {
        SCOPED_TRACE("bitmap " + std::to_string(id));
        const BmpFile& f = bitmap(id);
        // The pixel at 1, 1 is taken as a sample of the face, one step in from the corner.
        EXPECT_EQ(f.at(1, 1), lit ? greyFace : kWhite);
        // Ids 259 to 264 are written in the softer dark colour of the word images when plain; the
        // other plain faces use pure black.
        const bool label = id >= 259 && id <= 264;
        const BmpRgb ink = lit ? kWhite : label ? BmpRgb{48, 43, 39} : kBlack;
        EXPECT_TRUE(has(f, ink)) << "no ink";
        if (!lit && f.bitCount == 1) {
            // Fixes the order of the table as well: index 0 is black and index 1 is white.
            EXPECT_EQ(f.colourTable, (std::vector<BmpRgb>{kBlack, kWhite}));
        }
    }
}

// The transport pieces are cut from one picture: each image reaches one pixel into its right
// and lower neighbours, and the shared pixels agree, so the cluster has no seams.
TEST(SkinBitmaps, TransportPiecesJoinWithoutSeams) {
    // The share of each column and row without the overlapping pixel. Piece 282 is 40 x 24, that
    // is 39 + 1 by 23 + 1, and its column 39 must equal column 0 of 278.
    constexpr std::array<int, 3> widths{39, 48, 37};
    constexpr std::array<int, 3> heights{23, 46, 22};
    // Both centre images are tried with the same eight surrounding pieces, so each has to match
    // all the edges it touches.
    for (int centre : {270, 272}) {
        const std::array<std::array<int, 3>, 3> grid{
            {{282, 278, 283}, {276, centre, 274}, {284, 280, 285}}};
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                const BmpFile& piece = bitmap(grid[row][column]);
                EXPECT_EQ(piece.width, widths[column] + 1) << grid[row][column];
                EXPECT_EQ(piece.height, heights[row] + 1) << grid[row][column];
                if (column < 2) {
                    const BmpFile& right = bitmap(grid[row][column + 1]);
                    // Stops before the shared bottom row, which belongs to the pieces below and is
                    // compared from there.
                    for (int y = 0; y < heights[row]; ++y) {
                        EXPECT_EQ(piece.at(widths[column], y), right.at(0, y))
                            << grid[row][column] << " and " << grid[row][column + 1] << " row "
                            << y;
                    }
                }
                if (row < 2) {
                    const BmpFile& below = bitmap(grid[row + 1][column]);
                    for (int x = 0; x < widths[column]; ++x) {
                        EXPECT_EQ(piece.at(x, heights[row]), below.at(x, 0))
                            << grid[row][column] << " and " << grid[row + 1][column] << " column "
                            << x;
                    }
                }
            }
        }
    }
}

bool isOrange(BmpRgb p) {
    // A range rather than one shade, so blended pixels near the full colour still count: 240, 150,
    // 40 passes, while white fails on green and blue.
    return p.r > 230 && p.g > 120 && p.g < 180 && p.b < 60;
}

// Takes a plain function pointer, so a test can be a named function or a lambda without captures.
// An empty image gives 0.
int countIf(const BmpFile& f, bool (*test)(BmpRgb)) {
    int n = 0;
    for (const BmpRgb& p : f.pixels) {
        n += test(p) ? 1 : 0;
    }
    return n;
}

TEST(SkinBitmaps, HoverImagesLightUp) {
    // The play/pause face turns yellow-green; above the symbol it is face only.
    for (int id : {270, 272}) {
        // Column 24 is the middle of the 49-pixel face. Each hover image has the id after its
        // resting image, so 270 is compared with 271 and 272 with 273.
        const BmpRgb dark = bitmap(id).at(24, 8);
        const BmpRgb lit = bitmap(id + 1).at(24, 8);
        EXPECT_LT(dark.g, 120) << id;
        EXPECT_GT(lit.g, 150) << id + 1;
        // Green above red above blue is what makes the face yellow-green; the exact shade is left
        // open.
        EXPECT_GT(lit.g, lit.r) << id + 1;
        EXPECT_GT(lit.r, lit.b) << id + 1;
    }
    // The side pieces' symbols turn orange.
    for (int id : {274, 276, 278, 280}) {
        EXPECT_EQ(countIf(bitmap(id), isOrange), 0) << id;
        // Asking for more than 20 pixels keeps a few stray ones from passing as a lit symbol.
        EXPECT_GT(countIf(bitmap(id + 1), isOrange), 20) << id + 1;
    }
    // Outside the pad the pieces show the panel colour.
    for (int id : {282, 283, 284, 285}) {
        const BmpFile& corner = bitmap(id);
        // Picks the outermost corner of each piece: even ids lie on the left, and ids below 284 on
        // top. For 283 that is x = 37, y = 0; for 284 it is x = 0, y = 22.
        EXPECT_EQ(corner.at(id % 2 == 0 ? 0 : corner.width - 1, id < 284 ? 0 : corner.height - 1),
                  kPanel)
            << id;
    }
}

TEST(SkinBitmaps, MuteImagesDifferOnlyByTheStrike) {
    const BmpFile& speaker = bitmap(288);
    const BmpFile& muted = bitmap(289);
    EXPECT_EQ(speaker.at(0, 0), kPanel);
    EXPECT_TRUE(has(speaker, kDarkTone));
    // The strike's red must be absent from the plain speaker and present in the muted one, which
    // proves that the two ids are not swapped.
    EXPECT_FALSE(has(speaker, (BmpRgb{204, 36, 28})));
    EXPECT_TRUE(has(muted, (BmpRgb{204, 36, 28})));
}

// ImageMagick reads every file to the same pixels as the reader here.
TEST(SkinBitmaps, ImageMagickReadsEveryFile) {
    const std::string identify = "/usr/bin/identify";
    const std::string convert = "/usr/bin/convert";
    ASSERT_TRUE(fs::exists(identify)) << "ImageMagick is missing (Debian package imagemagick)";
    TempFolder folder;
    for (const Expected& e : expectedBitmaps()) {
        SCOPED_TRACE("bitmap " + std::to_string(e.id));
        const std::string file = committedFile(e.id).string();
        // The format has no line break, so the output can be compared exactly. Warnings on stderr
        // land in the same string and fail the comparison too.
        const auto [status, size] = run(identify + " -format '%w %h' '" + file + "'");
        ASSERT_EQ(status, 0) << size;
        EXPECT_EQ(size, std::to_string(e.width) + " " + std::to_string(e.height));

        const std::string ppm = (folder.path() / "out.ppm").string();
        // The ppm: prefix fixes the output format, and 8 bits per channel give the maximum of 255
        // that the header check below expects.
        const auto [converted, message] =
            run(convert + " '" + file + "' -depth 8 'ppm:" + ppm + "'");
        ASSERT_EQ(converted, 0) << message;
        // A warning counts as a failure even when the conversion succeeded.
        EXPECT_EQ(message, "");
        const std::vector<std::uint8_t> bytes = readBytes(ppm);
        const std::string header =
            "P6\n" + std::to_string(e.width) + " " + std::to_string(e.height) + "\n255\n";
        ASSERT_GE(bytes.size(), header.size());
        ASSERT_EQ(std::string(bytes.begin(), bytes.begin() + header.size()), header);
        // PPM rows have no padding, so the size is exact. Bitmap 1, at 16 x 15, has a 13-byte
        // header and 720 bytes of colour, 733 in all.
        ASSERT_EQ(bytes.size(), header.size() + 3u * e.width * e.height);
        const BmpFile& f = bitmap(e.id);
        for (int y = 0; y < e.height; ++y) {
            for (int x = 0; x < e.width; ++x) {
                // Rows run from the top and channels are in red, green, blue order. In bitmap 1,
                // pixel 2, 1 is number 18 and starts at 13 + 54 = 67.
                const std::size_t at =
                    header.size() + 3 * (static_cast<std::size_t>(y) * e.width + x);
                ASSERT_EQ((BmpRgb{bytes[at], bytes[at + 1], bytes[at + 2]}), f.at(x, y))
                    << "at " << x << "," << y;
            }
        }
    }
}

// Writes every bitmap at four times its size on the panel colour, for a person to look at.
TEST(SkinBitmaps, ContactSheet) {
    constexpr int kScale = 4;
    constexpr int kGap = 8;
    constexpr int kSheetWidth = 1200;
    struct Placed {
        const BmpFile* file;
        int x;
        int y;
    };
    // Positions are worked out before anything is drawn, because the sheet's height is known only
    // once the last row is filled. The stored pointers refer to images that outlive the test.
    std::vector<Placed> placed;
    int x = kGap;
    int y = kGap;
    int rowHeight = 0;
    for (const Expected& e : expectedBitmaps()) {
        if (e.id == 220) {
            continue; // one flat colour, as wide as the sheet
        }
        const BmpFile& f = bitmap(e.id);
        // Fills rows from left to right. Bitmap 1 takes 64 pixels at x = 8, so the next image
        // starts at 80; one that would cross the right margin opens a new row below the tallest
        // image of the current one.
        if (x + f.width * kScale + kGap > kSheetWidth) {
            x = kGap;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        placed.push_back({&f, x, y});
        x += f.width * kScale + kGap;
        rowHeight = std::max(rowHeight, f.height * kScale);
    }
    gdi::Surface sheet(kSheetWidth, y + rowHeight + kGap);
    sheet.fill(gdi::pixelFromColor(RGB(kPanel.r, kPanel.g, kPanel.b)));
    for (const Placed& p : placed) {
        for (int py = 0; py < p.file->height * kScale; ++py) {
            for (int px = 0; px < p.file->width * kScale; ++px) {
                // Integer division repeats each source pixel as a 4 x 4 block, with no smoothing.
                const BmpRgb c = p.file->at(px / kScale, py / kScale);
                sheet.at(p.x + px, p.y + py) = gdi::pixelFromColor(RGB(c.r, c.g, c.b));
            }
        }
    }
    const char* output = std::getenv("KAVO_TEST_OUTPUT");
    ASSERT_NE(output, nullptr);
    fs::create_directories(output);
    // The sheet's look is not checked; the test fails only if it cannot be built or written.
    EXPECT_EQ(gdi::writePng(sheet, (fs::path(output) / "skin_bitmaps.png").string()), "");
}

} // namespace
} // namespace kavo::skinpaint
