// kavo-bmp run as a skin maker runs it: info on a skin bitmap and on a refused file, a
// render at a given size (read back by ImageMagick when it is there), a copy that loads
// again, and a wrong command line.
#include "tests/support/output_dir.h"
#include "tests/support/shell_command.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

using Outcome = kavo::test::CommandOutcome;
using kavo::test::runCommand;

// Puts only the program path in quotes: the shell splits `arguments` into words, so callers quote
// each path in it themselves.
Outcome bmp(const std::string& arguments) {
    return runCommand("'" + std::string(std::getenv("KAVO_BIN")) + "/kavo-bmp' " + arguments);
}

std::string quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

const fs::path kPanelBitmap = fs::path(KAVO_RES_BITMAPS) / "220.bmp";
const fs::path kTrueColourBitmap = fs::path(KAVO_RES_BITMAPS) / "270.bmp";

// Status 0 means the loader took the file, 1 that it refused it; info prints the header fields in
// both cases, as far as the file holds them.
TEST(BmpTool, InfoShowsTheHeaderAndTheLoadersVerdict) {
    Outcome accepted = bmp("info " + quoted(kPanelBitmap));
    EXPECT_EQ(accepted.status, 0) << accepted.output;
    // The numbers fit together: 14 bytes of file header, 40 of bitmap header and 16 palette
    // entries of 4 bytes put the pixels at offset 118. The runs of spaces are part of the match.
    for (const char* line :
         {"bfType            0x4d42 (\"BM\")", "bfOffBits         118", "biWidth           536",
          "biHeight          132", "biBitCount        4", "biCompression     0 (BI_RGB)",
          "loader: accepted, 536 x 132, 4 bits per pixel, palette of 16 entries"})
        EXPECT_NE(accepted.output.find(line), std::string::npos) << line << "\n" << accepted.output;

    const fs::path notBmp = kavo::test::outputDir() / "not-a-bmp.bmp";
    // Longer than the 14-byte file header, so info can still print its fields. The first two
    // letters, 0x47 and 0x49, read as a little-endian number give 0x4947.
    std::ofstream(notBmp, std::ios::binary) << "GIF89a and more than fourteen bytes of it";
    Outcome refused = bmp("info " + quoted(notBmp));
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.output.find("bfType            0x4947 (\"GI\")"), std::string::npos)
        << refused.output;
    EXPECT_NE(refused.output.find("loader: refused: Error:Unexpected file type, not a DIB\n"),
              std::string::npos)
        << refused.output;

    const fs::path cut = kavo::test::outputDir() / "cut.bmp";
    // Three bytes, too few for a file header, although the signature is right.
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
    // 5 x 2^30 is 5368709120, more than 32 bits can hold, so a length kept in 32 bits would print
    // a wrong number.
    constexpr std::uintmax_t kHugeSize = std::uintmax_t(5) << 30;
    fs::resize_file(huge, kHugeSize);
    Outcome shown = bmp("info " + quoted(huge));
    fs::remove(huge);
    EXPECT_EQ(shown.status, 0) << shown.output;
    EXPECT_NE(shown.output.find(": 5368709120 bytes\n"), std::string::npos) << shown.output;
    EXPECT_NE(shown.output.find("biWidth           536"), std::string::npos) << shown.output;
}

TEST(BmpTool, RenderDrawsAtTheGivenSize) {
    const fs::path png = kavo::test::outputDir() / "panel-60x20.png";
    // A picture left by an earlier run would make the exists check below pass by itself.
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
    // A zero side, a missing height, a third number and a width of 99999 are command-line errors,
    // status 2; a source file that cannot be opened gives 1.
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

TEST(BmpTool, WrongCommandLinesShowTheUsage) {
    // No command, a command without its file, an unknown command, a copy without its target, and
    // one argument too many.
    for (const char* arguments : {"", "info", "show x.bmp", "copy only-one.bmp", "info a b"}) {
        Outcome wrong = bmp(arguments);
        EXPECT_EQ(wrong.status, 2) << arguments;
        EXPECT_NE(wrong.output.find("usage: kavo-bmp"), std::string::npos) << arguments;
    }
}

} // namespace
