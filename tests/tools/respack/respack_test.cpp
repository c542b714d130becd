// Runs kavo-respack on res/ folders made for each case and checks what it says and writes.
#include "tests/support/output_dir.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One run's exit status, or -1 when the pipe could not be opened or the command did not exit
// normally, with its stdout and stderr together.
struct PackResult {
    int status;
    std::string output;
};

class Packer : public ::testing::Test {
protected:
    // The process id in the name keeps parallel runs of the same test apart, and remove_all clears
    // what an interrupted run with the same id may have left.
    void SetUp() override {
        fs::path base = kavo::test::outputDir();
        m_folder =
            base / (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                    "-" + std::to_string(::getpid()));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder / "res");
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // Writes one input below res/, making its folders first. Binary mode and a std::string keep
    // the bytes as given, zero bytes included.
    void put(const std::string& relative, const std::string& content) {
        fs::path file = m_folder / "res" / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }

    fs::path out() const { return m_folder / "out.cpp"; }

    PackResult pack(const std::string& extra = "") {
        const char* bin = std::getenv("KAVO_BIN");
        std::string command = std::string(bin ? bin : ".") + "/kavo-respack --res " +
                              (m_folder / "res").string() + " --out " + out().string() + " " +
                              extra + " 2>&1";
        PackResult run{-1, {}};
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            std::array<char, 512> buffer;
            while (std::fgets(buffer.data(), buffer.size(), pipe))
                run.output += buffer.data();
            int status = ::pclose(pipe);
            run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        return run;
    }

    // The source the packer wrote; the text is empty when there is no file, so check the status of
    // the run first.
    std::string generated() const {
        std::ifstream in(out());
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path m_folder;
};

// Has both DS_SETFONT and a font line because the packer refuses one without the other.
const char* const kGoodDialog =
    "style WS_CHILD | DS_SETFONT\nposition 0, 0, 10, 10\nfont 8, \"굴림\"\n"
    "control \"OK\", IDOK, Button, WS_CHILD | 0x1, 1, 2, 3, 4\n";

TEST_F(Packer, PacksEveryKindAndRegistersThem) {
    put("dialogs/211.dlg", kGoodDialog);
    put("menus/202.menu", "popup \"&File\"\n item \"Open\", 100\n separator\nend\n");
    // Strings are stored in blocks of 16, numbered id / 16 + 1: string 1 falls in block 1, 17 in
    // block 2 and 300 in block 19.
    put("strings.txt", "1 \"one\"\n17 \"열일곱\"\n");
    put("strings/more.txt", "300 \"three hundred\"\n");
    put("version.txt", "fileversion 1, 0, 1, 3\nvalue \"ProductName\", \"x\"\n");
    put("typelib/1.tlb", "tlb");
    // An empty file is accepted as a raw resource. Here the folder gives the type by name and the
    // file a number; the next line has them the other way round.
    put("raw/RCDATA/5.bin", "");
    put("raw/10/NAMED.bin", "abc");
    put("notes.txt", "not a resource folder file: ignored");
    PackResult run = pack();
    ASSERT_EQ(run.status, 0) << run.output;
    // An entry starts with type name, type number, resource name and resource number; nullptr or 0
    // fills the one not used.
    std::string source = generated();
    // Dialog, menu, three string blocks (1, 2 and 19), version, three raw resources.
    for (const char* entry :
         {"{nullptr, 5, nullptr, 211,", "{nullptr, 4, nullptr, 202,", "{nullptr, 6, nullptr, 1,",
          "{nullptr, 6, nullptr, 2,", "{nullptr, 6, nullptr, 19,", "{nullptr, 16, nullptr, 1,",
          "{\"TYPELIB\", 0, nullptr, 1,", "{\"RCDATA\", 0, nullptr, 5,",
          "{nullptr, 10, \"NAMED\", 0,"})
        EXPECT_NE(source.find(entry), std::string::npos) << entry;
    EXPECT_NE(source.find("registerResources(kavo::kernel::thisModule()"), std::string::npos);
    EXPECT_NE(source.find("unregisterResources"), std::string::npos);
}

TEST_F(Packer, AnEmptyFolderGivesASourceWithoutRegistration) {
    PackResult run = pack();
    ASSERT_EQ(run.status, 0) << run.output;
    // This text is also the tail of unregisterResources, so the check rules out both calls.
    EXPECT_EQ(generated().find("registerResources"), std::string::npos);
}

TEST_F(Packer, FaultsNameTheFileAndLineAndWriteNothing) {
    struct Case {
        const char* file;
        std::string content;
        const char* message;
    };
    // Contents with zero bytes need an explicit length, as a plain literal ends at the first one.
    // The cut bitmap announces a 40-byte header (0x28) but has only 12 bytes after its file
    // header. The last icon places 16 bytes of image at offset 22 (0x16), which is exactly where
    // the 6-byte header and one 16-byte entry end the file.
    const Case cases[] = {
        {"dialogs/1.dlg", "style WS_CHILD\nwobble 3\n", "1.dlg:2: unknown statement wobble"},
        {"dialogs/1.dlg", "style WS_CHILD | WS_NOPE\n", "1.dlg:1: unknown name WS_NOPE"},
        {"dialogs/1.dlg", "caption \"open\n", "1.dlg:1: string without its closing quote"},
        {"dialogs/1.dlg", "caption \"\\q\"\n", "unknown escape"},
        {"dialogs/1.dlg", "font 8, \"x\"\n", "a font line and the DS_SETFONT style go together"},
        {"dialogs/1.dlg", "position 0, 0, 40000, 1\n",
         "1.dlg:1: a position or size must fit in 16 bits"},
        {"dialogs/1.dlg", "control \"x\", 70000, Button, 0, 0, 0, 0, 0\n",
         "an item id must be -1 or 0 to 65535"},
        {"dialogs/1.dlg", "control \"x\", 1, Button, 0, 0, 0\n",
         "1.dlg:1: the line ends too early"},
        {"dialogs/1.dlg", "caption \"\xC0\xE7\"\n", "not valid UTF-8"},
        {"dialogs/0.dlg", "style 0\n", "a resource number must be 1 to 65535"},
        {"menus/2.menu", "popup \"a\"\nend\n", "2.menu:2: a popup needs at least one item"},
        {"menus/2.menu", "popup \"a\"\nitem \"b\", 1\n", "a popup is not closed with end"},
        {"menus/2.menu", "end\n", "2.menu:1: end without popup"},
        {"menus/2.menu", "item \"b\", 1, sparkly\n", "unknown menu flag sparkly"},
        {"menus/2.menu", "", "the menu is empty"},
        {"strings.txt", "1 \"a\"\n1 \"b\"\n", "strings.txt:2: string 1 is defined twice"},
        {"strings.txt", "1 \"\"\n", "an empty string cannot be stored"},
        {"strings.txt", "70000 \"a\"\n", "a string id must be 0 to 65535"},
        {"version.txt", "fileversion 1, 2, 3\n", "version.txt:1: the line ends too early"},
        {"bitmaps/1.bmp", "PK\x03\x04 not a bitmap at all", "1.bmp: not a BMP file"},
        {"bitmaps/1.bmp",
         std::string("BM") + std::string(12, '\0') + std::string("\x28\0\0\0", 4) +
             std::string(8, '\0'),
         "the bitmap header is cut short"},
        {"icons/1.ico", "MZ not an icon", "1.ico: not an icon file"},
        {"icons/1.ico", std::string("\0\0\1\0\0\0", 6), "the icon holds no images"},
        {"icons/1.ico",
         std::string("\0\0\1\0\1\0", 6) + std::string(8, '\0') +
             std::string("\x10\0\0\0\x16\0\0\0", 8),
         "image 0 lies outside the file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + (": " + c.content));
        // Each case starts with only its own file, as a leftover faulty one could be reported in
        // its place. With out.cpp removed too, its absence below proves that this run wrote
        // nothing.
        fs::remove_all(m_folder / "res");
        fs::create_directories(m_folder / "res");
        fs::remove(out());
        put(c.file, c.content);
        PackResult run = pack();
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(out()));
    }
}

// A file in typelib/ and a --raw option both claim TYPELIB 1. Their contents differ, so the clash
// lies in type and number, not in the bytes.
TEST_F(Packer, TheSameResourceTwiceIsRefused) {
    put("typelib/1.tlb", "a");
    put("other.tlb", "b");
    PackResult run = pack("--raw TYPELIB 1 " + (m_folder / "res" / "other.tlb").string());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("the same resource is already given by"), std::string::npos)
        << run.output;
    // An unknown option is a command-line error, status 2, while faulty input gives 1.
    EXPECT_EQ(pack("--nonsense").status, 2);
}

TEST_F(Packer, BitmapsLoseTheFileHeaderAndKeepThePixelsAfterTheColourTable) {
    // A 1 x 1, 24-bit bitmap whose pixels start 4 bytes after the header (a gap).
    std::vector<unsigned char> bmp = {'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 58, 0, 0, 0,  40,
                                      0,   0,   0,  1, 0, 0, 0, 1, 0, 0, 0,  1, 0, 24, 0};
    bmp.resize(54, 0);
    // Four gap bytes at 54 to 57, then the row at 58, the offset given in the file header: three
    // colour bytes and one of padding. The file has 62 bytes.
    bmp.insert(bmp.end(), {0xEE, 0xEE, 0xEE, 0xEE, 0x11, 0x22, 0x33, 0x00});
    put("bitmaps/7.bmp", std::string(bmp.begin(), bmp.end()));
    PackResult run = pack();
    ASSERT_EQ(run.status, 0) << run.output;
    std::string source = generated();
    // 44 is the 40-byte header plus the 4-byte row: 62 less the 14-byte file header and the 4-byte
    // gap.
    EXPECT_NE(source.find("{nullptr, 2, nullptr, 7, kData0, 44}"), std::string::npos) << source;
    EXPECT_NE(source.find("0x11, 0x22, 0x33, 0x00,"), std::string::npos);
    EXPECT_EQ(source.find("0xEE"), std::string::npos);
}

} // namespace
