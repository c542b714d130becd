/*
 * Checks how an application object keeps integers and texts in an ini-style profile file: lookup,
 * defaults, number parsing, edits that spare the surrounding lines, damaged or special files, and
 * the choice of path. The fixture directs the profile folder to its own folder through an
 * environment variable. Tests then put raw bytes there or write through the object, and compare
 * what the object returns with the bytes on disk. That variable belongs to the whole process and
 * is inherited by the helper tool, so both sides see the same folder. The location test works
 * without the fixture and sets the variables itself.
 */
#include "platform/afx.h"
#include "platform/afx/ini_file.h"
#include "tests/platform/afx/temp_folder.h"

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <list>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>

namespace kavo::afx::test {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps line endings and NUL bytes as they are, so comparisons are made on the exact
// file content.
std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeAll(const fs::path& file, const std::string& text) {
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the next read of it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Points the profile folder at a fresh folder for one test.
class Profile : public ::testing::Test {
protected:
    void SetUp() override { setenv("KAVO_PROFILE_DIR", m_folder.path().c_str(), 1); }
    void TearDown() override { unsetenv("KAVO_PROFILE_DIR"); }

    // An application object whose profile file is `name` in the folder.
    std::unique_ptr<CWinApp> app(const char* name = "KAVOPLAYERVER20.ini") {
        auto a = std::make_unique<CWinApp>("test");
        // m_pszProfileName is a bare pointer, so the text it points to must outlive this call. A
        // list never moves its elements, so pointers handed to earlier applications stay valid
        // when another name is added; a growing vector could move them.
        m_names.emplace_back(name);
        a->m_pszProfileName = m_names.back().c_str();
        return a;
    }
    fs::path file(const char* name = "KAVOPLAYERVER20.ini") const { return m_folder.path() / name; }

    // Runs the profile tool in a new process and returns what it printed.
    std::string tool(const std::string& arguments) const {
        const char* bin = std::getenv("KAVO_BIN");
        std::string command = std::string(bin ? bin : ".") + "/afx_profile_tool " + arguments;
        std::string output;
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            std::array<char, 256> buffer;
            while (std::fgets(buffer.data(), buffer.size(), pipe))
                output += buffer.data();
            // pclose returns the wait status, so 0 means the tool exited normally with code 0. It
            // also waits for the tool to end, so its writes are finished when the caller looks at
            // the file.
            EXPECT_EQ(::pclose(pipe), 0) << command;
        }
        return output;
    }

    TempFolder m_folder;
    std::list<std::string> m_names;
};

TEST_F(Profile, ValuesSurviveARestartOfTheApplication) {
    {
        auto first = app();
        EXPECT_TRUE(first->WriteProfileInt("KavoPlayerV20", "MoveTime", 15));
        EXPECT_TRUE(first->WriteProfileString("KavoPlayerV20", "Name", "재생"));
    }
    // The first object is gone by now, so the values can only come from the file.
    auto fresh = app();
    EXPECT_EQ(fresh->GetProfileInt("KavoPlayerV20", "MoveTime", 0), 15u);
    EXPECT_EQ(fresh->GetProfileString("KavoPlayerV20", "Name"), "재생");
    EXPECT_EQ(readAll(file()), "[KavoPlayerV20]\nMoveTime=15\nName=재생\n");
    // Writing again replaces the value in place.
    EXPECT_TRUE(fresh->WriteProfileInt("KavoPlayerV20", "MoveTime", 20));
    EXPECT_EQ(readAll(file()), "[KavoPlayerV20]\nMoveTime=20\nName=재생\n");
}

TEST_F(Profile, ValuesSurviveANewProcess) {
    EXPECT_EQ(tool("get KavoPlayerV20 MoveTime 0"), "0\n");
    EXPECT_EQ(tool("set KavoPlayerV20 MoveTime 45"), "");
    EXPECT_TRUE(fs::exists(file("afx_profile_tool.ini")));
    EXPECT_EQ(tool("get KavoPlayerV20 MoveTime 0"), "45\n");
    // Entries cross between the processes in both directions: this one reads what the tool stored,
    // then the tool reads a text stored here.
    EXPECT_EQ(app("afx_profile_tool.ini")->GetProfileInt("KavoPlayerV20", "MoveTime", 0), 45u);
    app("afx_profile_tool.ini")->WriteProfileString("KavoPlayerV20", "Text", "written here");
    EXPECT_EQ(tool("gets KavoPlayerV20 Text"), "written here\n");
}

TEST_F(Profile, MissingEntriesGiveTheDefault) {
    auto a = app();
    EXPECT_EQ(a->GetProfileInt("KavoPlayerV20", "MoveTime", 0), 0u); // no file at all
    // GetProfileInt returns an unsigned value, so a negative default arrives wrapped; the cast
    // brings -7 back.
    EXPECT_EQ(static_cast<int>(a->GetProfileInt("KavoPlayerV20", "MoveTime", -7)), -7);
    // MoveTime stands only under another section, so finding it would mean the section was
    // ignored. An entry with nothing after the equals sign counts as missing for an integer, but
    // as an existing empty text for a string.
    writeAll(file(), "[KavoPlayerV20]\nOther=1\nEmpty=\n[Elsewhere]\nMoveTime=99\n");
    EXPECT_EQ(a->GetProfileInt("KavoPlayerV20", "MoveTime", 0), 0u);
    EXPECT_EQ(a->GetProfileInt("KavoPlayerV20", "Empty", 30), 30u);
    EXPECT_EQ(a->GetProfileInt("NoSection", "MoveTime", 5), 5u);
    EXPECT_EQ(a->GetProfileString("KavoPlayerV20", "MoveTime", "none"), "none");
    EXPECT_EQ(a->GetProfileString("KavoPlayerV20", "MoveTime"), "");
    EXPECT_EQ(a->GetProfileString("KavoPlayerV20", "Empty", "none"), "");
    // A stored 0 is a value, not a missing entry: the control turns it into 30 itself.
    a->WriteProfileInt("KavoPlayerV20", "MoveTime", 0);
    EXPECT_EQ(a->GetProfileInt("KavoPlayerV20", "MoveTime", 30), 0u);
}

TEST_F(Profile, IntegersAreReadAsWindowsReadsThem) {
    struct Case {
        const char* text;
        int value;
    };
    // Parsing stops at the first character that does not fit: 12abc gives 12 and 3.9 gives 3. A
    // sign must touch its digits, so "- 5" gives 0, and a leading zero does not mean octal.
    // 4294967295 wraps to -1 in 32 bits.
    const Case cases[] = {
        {"15", 15},         {"  15  ", 15}, {"-3", -3},   {"+7", 7},  {"12abc", 12},
        {"abc", 0},         {"0x1F", 31},   {"0X10", 16}, {"0x", 0},  {"-0x10", -16},
        {"4294967295", -1}, {"3.9", 3},     {"\"8\"", 8}, {"- 5", 0}, {"007", 7},
    };
    auto a = app();
    for (const Case& c : cases) {
        writeAll(file(), std::string("[S]\nK=") + c.text + "\n");
        // The default 1234 is none of the expected values, so a text such as abc must really read
        // as 0 and not fall back to the default.
        EXPECT_EQ(static_cast<int>(a->GetProfileInt("S", "K", 1234)), c.value) << c.text;
    }
}

TEST_F(Profile, NamesCompareWithoutCaseAndTextsLoseEnclosingQuotes) {
    writeAll(file(), "; comment\n[kavoplayerv20]\n  movetime = 25 \nTitle=\"  quoted  "
                     "\"\nSingle='x'\nHalf=\"x\n");
    auto a = app();
    EXPECT_EQ(a->GetProfileInt("KavoPlayerV20", "MoveTime", 0), 25u);
    EXPECT_EQ(a->GetProfileString("KAVOPLAYERV20", "title"), "  quoted  ");
    EXPECT_EQ(a->GetProfileString("KavoPlayerV20", "Single"), "x");
    EXPECT_EQ(a->GetProfileString("KavoPlayerV20", "Half"), "\"x");
    // The rewritten line takes the caller's spelling of the key and loses its spaces, while the
    // section header keeps the spelling it had in the file.
    a->WriteProfileInt("KAVOPLAYERV20", "MOVETIME", 26);
    EXPECT_EQ(
        readAll(file()),
        "; comment\n[kavoplayerv20]\nMOVETIME=26\nTitle=\"  quoted  \"\nSingle='x'\nHalf=\"x\n");
}

TEST_F(Profile, WritingKeepsEverythingElse) {
    writeAll(file(), "# kept\n[A]\nx=1\n\n[B]\ny=2\ngarbage line\n");
    auto a = app();
    // The new entry goes behind the last entry of its section, before the blank line that
    // separates it from the next one.
    EXPECT_TRUE(a->WriteProfileInt("A", "z", 3));
    EXPECT_TRUE(a->WriteProfileString("C", "w", "4"));
    EXPECT_EQ(readAll(file()), "# kept\n[A]\nx=1\nz=3\n\n[B]\ny=2\ngarbage line\n\n[C]\nw=4\n");
    EXPECT_TRUE(a->WriteProfileString("A", "x", nullptr));     // removes the entry
    // Removing a section takes its unparsable line and trailing blank line along. Removing an
    // entry from a section that does not exist succeeds and must not create that section.
    EXPECT_TRUE(a->WriteProfileString("B", nullptr, nullptr)); // removes the section
    EXPECT_TRUE(a->WriteProfileString("Missing", "q", nullptr));
    EXPECT_EQ(readAll(file()), "# kept\n[A]\nz=3\n\n[C]\nw=4\n");
    EXPECT_FALSE(a->WriteProfileInt(nullptr, "x", 1));
    EXPECT_FALSE(a->WriteProfileString(nullptr, "x", "1"));
    // Nothing but the profile is left in the folder: the temporary file was renamed.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(m_folder.path()))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST_F(Profile, DamagedFilesAreReadWithoutACrash) {
    std::string binary;
    // The multiplier is odd, so each run of 256 steps yields every byte value once, including NUL,
    // newline and brackets. The content is the same on every run.
    for (int i = 0; i < 4096; ++i)
        binary.push_back(static_cast<char>((i * 7919) & 0xFF));
    // The length is passed because construction from a plain C string would stop at the embedded
    // NUL. The 14 bytes are the 13 written ones plus the literal's own terminator.
    std::string nulInLine("[S]\nK=4\0tail\n", 14);
    struct Case {
        const char* name;
        std::string content;
        int expected; // what S/K reads as, -1 for the default
    };
    // A header lacking its closing bracket still opens its section, whereas a key without an
    // equals sign is no entry. In the nameless header case K=1 must not be taken for the value in
    // S.
    const Case cases[] = {
        {"binary garbage", binary, -1},
        {"binary then a section", binary + "\n[S]\nK=5\n", 5},
        {"torn last line", "[S]\nK=6", 6},
        {"torn header", "[S\nK=7\n", 7},
        {"header without name", "[]\n[\n]\nK=1\n[S]\nK=8\n", 8},
        {"huge line", std::string(6 << 20, 'x') + "\n[S]\nK=9\n", 9},
        {"huge value", "[S]\nK=12" + std::string(1 << 20, 'z') + "\n", 12},
        {"nul in the line", nulInLine, 4},
        {"crlf endings", "[S]\r\nK=10\r\n", 10},
        {"empty key", "[S]\n=5\nK\n", -1},
        {"only newlines", std::string(1000, '\n'), -1},
        {"entries before any section", "K=3\n[S]\n", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(file(), c.content);
        auto a = app();
        int read = static_cast<int>(a->GetProfileInt("S", "K", -1));
        EXPECT_EQ(read, c.expected);
        (void)a->GetProfileString("S", "K");
        (void)a->GetProfileString(std::string(300, 'S').c_str(), "K");
        // Writing works and keeps the damaged content around it.
        std::uintmax_t before = fs::file_size(file());
        EXPECT_TRUE(a->WriteProfileInt("Fresh", "Value", 11));
        EXPECT_EQ(a->GetProfileInt("Fresh", "Value", 0), 11u);
        // Although a section was added, the file may end up at most two bytes shorter, so dropping
        // a huge damaged line would be noticed.
        EXPECT_GE(fs::file_size(file()) + 2, before);
    }
}

TEST_F(Profile, OnlyRegularFilesAreReadAndOnlyUpToABound) {
    // A link to a device and a pipe read as empty at once, and are never replaced.
    fs::path pipe = m_folder.path() / "pipe.ini";
    // Opening a pipe for reading normally blocks until a writer appears, and /dev/zero never ends,
    // so a plain read of either would hang the test.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", file());
    for (const char* name : {"KAVOPLAYERVER20.ini", "pipe.ini"}) {
        SCOPED_TRACE(name);
        auto a = app(name);
        EXPECT_EQ(a->GetProfileInt("S", "K", -1), UINT(-1));
        EXPECT_EQ(a->GetProfileString("S", "K", "none"), "none");
        EXPECT_FALSE(a->WriteProfileInt("S", "K", 2));
    }
    // Renaming a temporary file over these names would have turned them into regular files.
    EXPECT_TRUE(fs::is_symlink(file()));
    EXPECT_TRUE(fs::is_fifo(pipe));

    // A link to a regular file is read through.
    writeAll(m_folder.path() / "real.ini", "[S]\nK=3\n");
    fs::path link = m_folder.path() / "link.ini";
    // The relative target is resolved against the link's own folder, not the working directory.
    fs::create_symlink("real.ini", link);
    EXPECT_EQ(app("link.ini")->GetProfileInt("S", "K", -1), 3u);

    // A file past 16 MiB is read up to there; writing it would lose its end, so it fails.
    const std::string big = "[S]\nK=4\n" + std::string(16 << 20, 'x') + "\n[T]\nK=5\n";
    // The filler alone is 16 MiB and follows 8 bytes, so section T begins beyond the bound while S
    // lies within it.
    writeAll(m_folder.path() / "big.ini", big);
    auto a = app("big.ini");
    EXPECT_EQ(a->GetProfileInt("S", "K", -1), 4u);
    EXPECT_EQ(a->GetProfileInt("T", "K", -1), UINT(-1)) << "past the bound";
    EXPECT_FALSE(a->WriteProfileInt("S", "K", 6));
    EXPECT_EQ(fs::file_size(m_folder.path() / "big.ini"), big.size());
}

// The write fails by a file-size limit, which binds the superuser too (a read-only folder
// would not).
TEST_F(Profile, AFailedWriteLeavesTheOldFile) {
    writeAll(file(), "[S]\nK=1\n");
    auto a = app();
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // By default SIGXFSZ ends the process. Ignoring it before the limit drops makes the oversized
    // write return an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = before;
    // Four bytes is less than the 8 bytes of the new content. Only the soft limit changes, so it
    // can be raised again without privileges.
    tiny.rlim_cur = 4;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    // The result is kept and checked later, because the limit affects every file this process
    // writes, including a redirected test log.
    const bool written = a->WriteProfileInt("S", "K", 2);
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(readAll(file()), "[S]\nK=1\n");
}

TEST(ProfileLocation, FollowsTheEnvironment) {
    unsetenv("KAVO_PROFILE_DIR");
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    // The value is copied because later setenv and unsetenv calls may invalidate the pointer from
    // getenv.
    std::string savedConfig = oldConfig ? oldConfig : "";
    CWinApp app;
    EXPECT_STREQ(app.m_pszProfileName, "afx_tests.ini");
    setenv("XDG_CONFIG_HOME", "/somewhere/config", 1);
    // The path is worked out on each call, so one object follows the changes: KAVO_PROFILE_DIR
    // wins over XDG_CONFIG_HOME, which wins over .config in the home folder.
    EXPECT_EQ(app.profilePath(), "/somewhere/config/kavo/afx_tests.ini");
    unsetenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    EXPECT_EQ(app.profilePath(), std::string(home ? home : ".") + "/.config/kavo/afx_tests.ini");
    setenv("KAVO_PROFILE_DIR", "/profiles", 1);
    EXPECT_EQ(app.profilePath(), "/profiles/afx_tests.ini");
    // An absolute profile name is used as it is, even while KAVO_PROFILE_DIR is set.
    app.m_pszProfileName = "/elsewhere/own.ini";
    EXPECT_EQ(app.profilePath(), "/elsewhere/own.ini");
    unsetenv("KAVO_PROFILE_DIR");
    if (oldConfig)
        setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
}

} // namespace
} // namespace kavo::afx::test
