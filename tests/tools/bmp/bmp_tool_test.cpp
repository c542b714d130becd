// kavo-bmp run as a skin maker runs it: info on a skin bitmap and on a refused file, a
// render at a given size (read back by ImageMagick when it is there), a copy that loads
// again, and a wrong command line.
#include "tests/support/output_dir.h"
#include "tests/support/shell_command.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Outcome = kavo::test::CommandOutcome;
using kavo::test::runCommand;

// Only the program's path is quoted here. The arguments reach the shell as they stand, so paths
// among them must go through quoted(). KAVO_BIN must be set.
Outcome bmp(const std::string& arguments) {
    return runCommand("'" + std::string(std::getenv("KAVO_BIN")) + "/kavo-bmp' " + arguments);
}

// The same, stopped after 20 seconds (status 124) should it wait for input.
Outcome bmpBounded(const std::string& arguments) {
    // 124 is none of the tool's statuses 0, 1 and 2, so a run that hangs fails the caller's status
    // check instead of stalling the whole test program.
    return runCommand("timeout 20 '" + std::string(std::getenv("KAVO_BIN")) + "/kavo-bmp' " +
                      arguments);
}

// Single quotes keep the shell from splitting or expanding the path; the path itself must hold no
// single quote.
std::string quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

bool has(const Outcome& outcome, const std::string& text) {
    return outcome.output.find(text) != std::string::npos;
}

// A file that cannot be opened reads as an empty string, so two missing files compare equal. Check
// the status of the runs that made the files as well as their bytes.
std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Small BMP files, written out byte by byte: a 4 × 2 image of two colours, RGB(10,20,30) and
// RGB(200,100,50), in a checker pattern.
namespace craft {

// Overwrites bytes at a file offset, growing the string with zeros when it is too short. The type
// decides how many bytes are written, so callers name it: a plain int at biPlanes would also
// overwrite the bit count two bytes later. Values go in host byte order, which must be
// little-endian as in the BMP format.
template <class T> void put(std::string& b, std::size_t at, T value) {
    if (b.size() < at + sizeof value)
        b.resize(at + sizeof value);
    std::memcpy(b.data() + at, &value, sizeof value);
}

// Offsets from the start of the file: the 14 bytes of the file header plus the place in the info
// header, so biHeight is 14 + 8 = 22. Those from biHeight on hold for headers of 40 bytes or more,
// not for the 12-byte one.
constexpr std::size_t bfSize = 2, bfOffBits = 10, biSize = 14, biHeight = 22, biPlanes = 26,
                      biCompression = 30, biSizeImage = 34;

// The checker's pixels bottom-up, as 8-bit indices in rows of 4 bytes, or as an RLE8 stream
// of two absolute runs.
const std::string kRows("\0\1\0\1\1\0\1\0", 8);
// Read in pairs: 0 4 announces four literal pixels (0 1 0 1), 0 0 ends the row, 0 4 brings 1 0 1
// 0, and 0 1 ends the bitmap. Four is even, so the runs need no padding. The length is given
// because the literal holds zero bytes.
const std::string kRle8("\0\4\0\1\0\1\0\0\0\4\1\0\1\0\0\1", 16);

// `headerSize` 40, 108 or 124 (the fields past the first 40 bytes are zero), or 12 for an
// OS/2 core header with its 256-entry table of colour triples.
std::string checker(std::uint32_t headerSize = 40, std::uint32_t compression = 0,
                    const std::string& rows = kRows) {
    // Everything not set below stays zero, biSizeImage among it; the test of a stream without its
    // length relies on that.
    std::string b(14 + headerSize, '\0');
    b[0] = 'B';
    b[1] = 'M';
    put<std::uint32_t>(b, biSize, headerSize);
    if (headerSize == 12) {
        // The core header has 16-bit fields: width, height, planes and bit count, packed from
        // offset 18 on.
        put<std::uint16_t>(b, 18, 4);
        put<std::uint16_t>(b, 20, 2);
        put<std::uint16_t>(b, 22, 1);
        put<std::uint16_t>(b, 24, 8);
        // This header has no field for the number of colours, so an 8-bit image carries all 256
        // entries, 768 bytes. Only the first two are filled, in the order blue, green, red: 1e 14
        // 0a is RGB(10,20,30).
        std::string table(256 * 3, '\0');
        std::memcpy(table.data(), "\x1e\x14\x0a\x32\x64\xc8", 6);
        b += table;
    } else {
        put<std::int32_t>(b, 18, 4);
        put<std::int32_t>(b, biHeight, 2);
        put<std::uint16_t>(b, biPlanes, 1);
        put<std::uint16_t>(b, 28, 8);
        put<std::uint32_t>(b, biCompression, compression);
        // With two colours declared the table is just the 8 bytes added next; a zero here would
        // mean 256 entries.
        put<std::uint32_t>(b, 46, 2); // biClrUsed
        b += std::string("\x1e\x14\x0a\0\x32\x64\xc8\0", 8);
    }
    // Must come after the colour table and before the pixels, as the length at this moment is the
    // pixel offset: 14 + 40 + 8 = 62 for the default header, 14 + 12 + 768 = 794 for the core
    // header. The total size can only follow once the rows are in, 70 bytes by default.
    put<std::uint32_t>(b, bfOffBits, std::uint32_t(b.size()));
    b += rows;
    put<std::uint32_t>(b, bfSize, std::uint32_t(b.size()));
    return b;
}

// The stream is a temporary that closes at the end of its statement, so the file is complete
// before the tool is started on it. An older file of the same name is replaced, which lets loops
// reuse one name.
fs::path write(const std::string& name, const std::string& bytes) {
    const fs::path path = kavo::test::outputDir() / name;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return path;
}

} // namespace craft

// The tests count on the properties of these two files. The first is 536 x 132 with 4 bits per
// pixel and 16 palette entries, which puts its pixels at 14 + 40 + 16 x 4 = 118; the second is 49
// x 47 with 24 bits and no palette.
const fs::path kPanelBitmap = fs::path(KAVO_RES_BITMAPS) / "220.bmp";
const fs::path kTrueColourBitmap = fs::path(KAVO_RES_BITMAPS) / "270.bmp";

TEST(BmpTool, InfoShowsTheHeaderAndTheLoadersVerdict) {
    Outcome accepted = bmp("info " + quoted(kPanelBitmap));
    EXPECT_EQ(accepted.status, 0) << accepted.output;
    for (const char* line :
         {"bfType            0x4d42 (\"BM\")", "bfOffBits         118", "biWidth           536",
          "biHeight          132", "biBitCount        4", "biCompression     0 (BI_RGB)",
          "loader: accepted, 536 x 132, 4 bits per pixel, palette of 16 entries"})
        EXPECT_NE(accepted.output.find(line), std::string::npos) << line << "\n" << accepted.output;

    // Long enough to hold a whole file header, so the refusal is about the type and not the
    // length. The first bytes G (0x47) and I (0x49) read as a little-endian word give 0x4947.
    const fs::path notBmp = kavo::test::outputDir() / "not-a-bmp.bmp";
    std::ofstream(notBmp, std::ios::binary) << "GIF89a and more than fourteen bytes of it";
    Outcome refused = bmp("info " + quoted(notBmp));
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.output.find("bfType            0x4947 (\"GI\")"), std::string::npos)
        << refused.output;
    EXPECT_NE(refused.output.find("loader: refused: Error:Unexpected file type, not a DIB\n"),
              std::string::npos)
        << refused.output;

    // Three bytes: the type is complete, but the file ends within the size field that follows it.
    const fs::path cut = kavo::test::outputDir() / "cut.bmp";
    std::ofstream(cut, std::ios::binary) << "BM\x10";
    Outcome shortFile = bmp("info " + quoted(cut));
    EXPECT_EQ(shortFile.status, 1);
    EXPECT_NE(shortFile.output.find("(the file ends inside its file header)"), std::string::npos)
        << shortFile.output;
}

// A skin bitmap followed by gigabytes of nothing (a sparse file): info reads its headers and
// its length, never the whole file.
TEST(BmpTool, InfoOnAHugeFileReadsOnlyItsHeaders) {
    const fs::path huge = kavo::test::outputDir() / "huge.bmp";
    fs::copy_file(kPanelBitmap, huge, fs::copy_options::overwrite_existing);
    // 5 x 2^30 = 5368709120, more than 32 bits can hold, so a length cut to 32 bits would show as
    // a different number.
    constexpr std::uintmax_t kHugeSize = std::uintmax_t(5) << 30;
    fs::resize_file(huge, kHugeSize);
    Outcome shown = bmp("info " + quoted(huge));
    // Removed before the checks, so that a failing one does not leave the file behind.
    fs::remove(huge);
    EXPECT_EQ(shown.status, 0) << shown.output;
    EXPECT_NE(shown.output.find(": 5368709120 bytes\n"), std::string::npos) << shown.output;
    EXPECT_NE(shown.output.find("biWidth           536"), std::string::npos) << shown.output;
}

TEST(BmpTool, RenderDrawsAtTheGivenSize) {
    const fs::path png = kavo::test::outputDir() / "panel-60x20.png";
    // A picture left by an earlier run would otherwise satisfy the check that the file exists.
    fs::remove(png);
    Outcome rendered = bmp("render " + quoted(kPanelBitmap) + " " + quoted(png) + " 60x20");
    ASSERT_EQ(rendered.status, 0) << rendered.output;
    ASSERT_TRUE(fs::exists(png));
    if (fs::exists("/usr/bin/convert")) {
        // Every pixel is the panel colour RGB(178,180,165).
        Outcome read = runCommand("/usr/bin/convert " + quoted(png) +
                                  " -format '%w %h %[pixel:p{30,10}]' info:");
        EXPECT_EQ(read.output, "60 20 srgb(178,180,165)");
    }
    // A zero side, a missing height, a third part and a side over the limit are all errors of the
    // command line, status 2. The missing input further down is a failure of the work itself,
    // status 1.
    for (const char* size : {"0x20", "60", "60x20x3", "99999x2"}) {
        Outcome bad = bmp("render " + quoted(kPanelBitmap) + " " + quoted(png) + " " + size);
        EXPECT_EQ(bad.status, 2) << size;
    }
    Outcome missing =
        bmp("render " + quoted(kavo::test::outputDir() / "missing.bmp") + " " + quoted(png));
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("cannot be opened"), std::string::npos) << missing.output;
}

TEST(BmpTool, CopyWritesAFileTheLoaderReadsAgain) {
    const fs::path out = kavo::test::outputDir() / "copy-270.bmp";
    Outcome copied = bmp("copy " + quoted(kTrueColourBitmap) + " " + quoted(out));
    ASSERT_EQ(copied.status, 0) << copied.output;
    Outcome again = bmp("info " + quoted(out));
    EXPECT_EQ(again.status, 0) << again.output;
    EXPECT_NE(again.output.find("loader: accepted, 49 x 47, 24 bits per pixel, no palette"),
              std::string::npos)
        << again.output;
    // 49 pixels of 3 bytes make rows of 148 bytes: 54 + 47 x 148.
    EXPECT_EQ(fs::file_size(out), 54u + 47 * 148);
}

TEST(BmpTool, HelpDescribesTheVerbsExitStatusAndLimitsOnStandardOutput) {
    // Standard error goes nowhere: all of the help is on standard output.
    Outcome help = bmp("--help 2>/dev/null");
    EXPECT_EQ(help.status, 0) << help.output;
    for (const char* text : {"usage: kavo-bmp info", "info ", "render ", "copy ", "--resource",
                             "exit status", "0  done", "1  ", "2  ", "65535",
                             "each side 1 to 16384 pixels and at most 67108864 pixels in all"})
        EXPECT_TRUE(has(help, text)) << text << "\n" << help.output;
}

// A render larger than the platform's largest bitmap is a wrong command line, stated with the
// real limit, not a failure to find room.
TEST(BmpTool, RenderSizesAreBoundByTheRealLimit) {
    const fs::path png = kavo::test::outputDir() / "limit.png";
    struct Case {
        const char* size;
        int status;
    };
    // 16384 x 4096 is exactly 67108864 pixels and passes. 8193 x 8193 and 16384 x 4097 keep each
    // side within 16384 but exceed the total, by 16385 and 16384 pixels. 1 x 16385 has few pixels
    // and fails by its side alone.
    const Case cases[] = {{"16384x4096", 0}, {"8193x8193", 2}, {"16384x4097", 2}, {"1x16385", 2}};
    for (const Case& c : cases) {
        Outcome r = bmp("render " + quoted(kPanelBitmap) + " " + quoted(png) + " " + c.size);
        EXPECT_EQ(r.status, c.status) << c.size << "\n" << r.output;
        if (c.status == 2) {
            EXPECT_TRUE(has(r, "at most 67108864 pixels in all")) << c.size << "\n" << r.output;
        }
    }
    fs::remove(png);
}

// Folders, pipes and devices are refused by every verb, on either way of loading, without
// opening them in a way that waits.
TEST(BmpTool, OnlyRegularFilesAreRead) {
    const fs::path fifo = kavo::test::outputDir() / "pipe.bmp";
    // mkfifo fails when the name exists, so a pipe left by an interrupted run has to go first.
    fs::remove(fifo);
    // Nothing ever opens this pipe for writing, so an ordinary blocking open for reading would
    // wait without end; bmpBounded() is used below for that reason.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path folder = kavo::test::outputDir() / "folder.bmp";
    fs::create_directories(folder);
    const fs::path png = kavo::test::outputDir() / "not-regular.png";
    const fs::path copy = kavo::test::outputDir() / "not-regular.bmp";
    for (const fs::path& input : {fifo, folder, fs::path("/dev/zero")})
        for (const std::string verb : {"info ", "info --resource ", "render ", "render --resource ",
                                       "copy ", "copy --resource "}) {
            // info takes no output file; of the other verbs, render begins with r and gets the PNG
            // name, copy the BMP name.
            const std::string output =
                verb.rfind("info", 0) == 0 ? "" : " " + quoted(verb[0] == 'r' ? png : copy);
            Outcome r = bmpBounded(verb + quoted(input) + output);
            EXPECT_EQ(r.status, 1) << verb << input << "\n" << r.output;
            EXPECT_TRUE(has(r, input.string() + " is not a regular file")) << verb << input << "\n"
                                                                           << r.output;
            // The largest signed 64-bit number must not turn up as the length of something that
            // has none.
            EXPECT_FALSE(has(r, "9223372036854775807")) << r.output;
        }
    fs::remove(fifo);
}

// Bits the loader keeps but the draw call refuses: render says so and writes no picture.
TEST(BmpTool, RenderFailsWhenTheDrawCallRefusesTheImage) {
    struct Case {
        const char* name;
        std::function<void(std::string&)> edit;
        const char* reason;
    };
    const Case cases[] = {
        {"two planes", [](std::string& b) { craft::put<std::uint16_t>(b, craft::biPlanes, 2); },
         "the plane count is not 1"},
        {"top-down RLE",
         [](std::string& b) {
             // Starts over with a compressed file, since the checker handed in is uncompressed.
             // The height of -2 then means two rows stored top-down.
             b = craft::checker(40, 1, craft::kRle8);
             craft::put<std::int32_t>(b, craft::biHeight, -2);
         },
         "a compressed DIB cannot be top-down"},
        {"compression 6",
         [](std::string& b) { craft::put<std::uint32_t>(b, craft::biCompression, 6); },
         "unsupported compression"},
        {"compression 99",
         [](std::string& b) { craft::put<std::uint32_t>(b, craft::biCompression, 99); },
         "unsupported compression"},
    };
    const fs::path png = kavo::test::outputDir() / "refused.png";
    for (const Case& c : cases) {
        std::string bytes = craft::checker();
        // Each case edits a fresh checker, so no change carries over from one to the next.
        c.edit(bytes);
        const fs::path file = craft::write("refused.bmp", bytes);
        // Removed in every round, so that the check for a missing picture speaks of this run only.
        fs::remove(png);
        Outcome r = bmp("render " + quoted(file) + " " + quoted(png));
        EXPECT_EQ(r.status, 1) << c.name << "\n" << r.output;
        EXPECT_TRUE(has(r, "is refused by the draw call")) << c.name << "\n" << r.output;
        EXPECT_TRUE(has(r, c.reason)) << c.name << "\n" << r.output;
        EXPECT_FALSE(fs::exists(png)) << c.name;
    }
}

// A compressed file that leaves biSizeImage 0 keeps its stream: it draws, and its copy holds
// the stream and draws the same.
TEST(BmpTool, ACompressedFileWithoutItsStreamLengthCopiesItsStream) {
    const fs::path file = craft::write("rle-no-size.bmp", craft::checker(40, 1, craft::kRle8));
    const fs::path copied = kavo::test::outputDir() / "rle-no-size-copy.bmp";
    Outcome copy = bmp("copy " + quoted(file) + " " + quoted(copied));
    ASSERT_EQ(copy.status, 0) << copy.output;
    Outcome info = bmp("info " + quoted(copied));
    EXPECT_EQ(info.status, 0) << info.output;
    // The field was 0 in the input; the copy states the 16 bytes of kRle8, so the length was
    // worked out from the stream.
    EXPECT_TRUE(has(info, "biSizeImage       16")) << info.output;
    const fs::path a = kavo::test::outputDir() / "rle-original.png";
    const fs::path b = kavo::test::outputDir() / "rle-copy.png";
    // The renders are asserted because fileBytes() gives an empty string for a missing picture,
    // and the comparisons below would then prove nothing.
    ASSERT_EQ(bmp("render " + quoted(file) + " " + quoted(a)).status, 0);
    ASSERT_EQ(bmp("render " + quoted(copied) + " " + quoted(b)).status, 0);
    // The uncompressed checker is the independent reference: comparing only the original with its
    // copy would miss an error in decoding that both share.
    const fs::path plain = craft::write("checker.bmp", craft::checker());
    const fs::path c = kavo::test::outputDir() / "checker.png";
    ASSERT_EQ(bmp("render " + quoted(plain) + " " + quoted(c)).status, 0);
    EXPECT_EQ(fileBytes(a), fileBytes(c)) << "the stream draws the checker";
    EXPECT_EQ(fileBytes(b), fileBytes(c)) << "the copy draws the checker";
}

// The file reader's refusals name the header field at fault.
TEST(BmpTool, RefusalsNameTheFieldAtFault) {
    std::string bytes = craft::checker();
    // The boundary case: bfSize equals bfOffBits, and the loader wants it larger. Only the field
    // changes; the file still has its 70 bytes.
    craft::put<std::uint32_t>(bytes, craft::bfSize, 62); // the data offset itself
    Outcome r = bmp("info " + quoted(craft::write("size-at-offset.bmp", bytes)));
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(has(r, "loader: refused: Error:File size (bfSize) is not larger than the bitmap "
                       "data offset (bfOffBits)\n"))
        << r.output;
}

// The panel's bitmaps go through the resource packer and LoadImage, which take other headers
// and other offsets than the file reader: info shows both verdicts, and --resource loads,
// renders and copies the resource way.
TEST(BmpTool, TheResourceWayShowsWhatThePanelMakesOfAFile) {
    std::string insideHeader = craft::checker();
    // Offset 20 points into the info header, which covers bytes 14 to 53. The file loader accepts
    // this and the resource way refuses it, the reverse of the three header cases in the table.
    craft::put<std::uint32_t>(insideHeader, craft::bfOffBits, 20);
    struct Case {
        const char* name;
        std::string bytes;
        // The verdicts expected from the two ways of loading; refusal is the text of whichever way
        // refuses, null when both accept.
        bool loader, resource;
        const char* refusal;
    };
    const Case cases[] = {
        {"40-byte header", craft::checker(), true, true, nullptr},
        {"V4 header", craft::checker(108), false, true, "Error:OS2 PM BMP Format not supported"},
        {"V5 header", craft::checker(124), false, true, "Error:OS2 PM BMP Format not supported"},
        {"OS/2 core header", craft::checker(12), false, true,
         "Error:OS2 PM BMP Format not supported"},
        {"pixels inside the header", insideHeader, true, false,
         "resource: refused: kavo-respack: the colour table or the pixel offset lies outside "
         "the file"},
    };
    // Drawn the file way from the plain checker. Every file the resource way accepts holds the
    // same pixels and colours under another header, so its picture must match this one byte for
    // byte.
    const fs::path reference = kavo::test::outputDir() / "checker-reference.png";
    ASSERT_EQ(bmp("render " + quoted(craft::write("checker.bmp", craft::checker())) + " " +
                  quoted(reference))
                  .status,
              0);
    for (const Case& c : cases) {
        const fs::path file = craft::write("resource-way.bmp", c.bytes);
        Outcome shown = bmp("info " + quoted(file));
        // Without --resource the exit status follows the file loader alone, even where the
        // resource verdict shown beside it differs; with --resource, below, it follows the
        // resource verdict.
        EXPECT_EQ(shown.status, c.loader ? 0 : 1) << c.name << "\n" << shown.output;
        EXPECT_EQ(has(shown, "loader: accepted, 4 x 2, 8 bits per pixel"), c.loader)
            << c.name << "\n"
            << shown.output;
        EXPECT_EQ(has(shown, "resource: accepted, 4 x 2, 8 bits per pixel"), c.resource)
            << c.name << "\n"
            << shown.output;
        if (c.refusal) {
            EXPECT_TRUE(has(shown, c.refusal)) << c.name << "\n" << shown.output;
        }
        Outcome asResource = bmp("info --resource " + quoted(file));
        EXPECT_EQ(asResource.status, c.resource ? 0 : 1) << c.name << "\n" << asResource.output;

        const fs::path png = kavo::test::outputDir() / "resource-way.png";
        fs::remove(png);
        Outcome rendered = bmp("render --resource " + quoted(file) + " " + quoted(png));
        EXPECT_EQ(rendered.status, c.resource ? 0 : 1) << c.name << "\n" << rendered.output;
        if (c.resource) {
            EXPECT_EQ(fileBytes(png), fileBytes(reference)) << c.name;
        }
        const fs::path copied = kavo::test::outputDir() / "resource-way-copy.bmp";
        Outcome copy = bmp("copy --resource " + quoted(file) + " " + quoted(copied));
        EXPECT_EQ(copy.status, c.resource ? 0 : 1) << c.name << "\n" << copy.output;
        if (c.resource) {
            // The copy is read back the file way on purpose: a V4, V5 or core header that the file
            // loader refuses must come out of the copy in a form it accepts.
            EXPECT_EQ(bmp("info " + quoted(copied)).status, 0) << c.name;
        }
    }
}

// A full disk fails the write: the whole write, the flush and the close are checked.
TEST(BmpTool, OutputsToAFullDiskFail) {
    // The device opens like a file but fails each write for lack of space, so the errors arise
    // while writing and not on opening.
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "/dev/full is missing";
    for (const std::string& command :
         {"render " + quoted(kPanelBitmap) + " /dev/full",
          "copy " + quoted(kPanelBitmap) + " /dev/full",
          "copy --resource " + quoted(kPanelBitmap) + " /dev/full",
          "render --resource " + quoted(kTrueColourBitmap) + " /dev/full 600x400"}) {
        Outcome r = bmp(command);
        EXPECT_EQ(r.status, 1) << command << "\n" << r.output;
        EXPECT_TRUE(has(r, "/dev/full cannot be written")) << command << "\n" << r.output;
    }
    // The explicit std::string gives both elements of the list one type, without which the loop's
    // list could not be deduced.
    for (const std::string& command : {"info " + quoted(kPanelBitmap), std::string("--help")}) {
        // The parentheses confine the redirection to the tool's standard output. runCommand()
        // appends 2>&1 outside them, so the error message still reaches the test; without them it
        // would follow standard output into /dev/full.
        Outcome r = runCommand("('" + std::string(std::getenv("KAVO_BIN")) + "/kavo-bmp' " +
                               command + " >/dev/full)");
        EXPECT_EQ(r.status, 1) << command << "\n" << r.output;
        EXPECT_TRUE(has(r, "the standard output cannot be written")) << command << r.output;
    }
}

TEST(BmpTool, WrongCommandLinesShowTheUsage) {
    // No verb, a missing input, an unknown verb, a missing output, one argument too many, and
    // --resource standing where a file is still needed. The files named need not exist, as status
    // 2 is expected before any is read.
    for (const char* arguments : {"", "info", "show x.bmp", "copy only-one.bmp", "info a b",
                                  "info --resource", "render --resource a.bmp"}) {
        Outcome wrong = bmp(arguments);
        EXPECT_EQ(wrong.status, 2) << arguments;
        EXPECT_NE(wrong.output.find("usage: kavo-bmp"), std::string::npos) << arguments;
    }
}

} // namespace
