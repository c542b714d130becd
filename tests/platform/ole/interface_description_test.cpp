/*
 * Feeds interface descriptions to the parser as strings and to the kavo-idlc program as files.
 * Valid text must give the expected library, interfaces, members and classes, while a mistake must
 * give no description and an error that starts with the file name and line. The text is assembled
 * from shared fragments of fixed length, and the expected line numbers are counted from them. The
 * compiler tests run the real program in a shell and examine its exit status, its messages and the
 * files it leaves.
 */
#include "platform/ole/interface_description.h"
#include "tests/support/output_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sys/wait.h>

using namespace kavo::ole;

namespace {

const std::string kLibrary =
    "library Lib\n    uuid {2C991CED-35E9-4D07-8DCE-9264A9EAE1FD}\n    version 1.2\n"
    "    helpstring \"A \\\"quoted\\\" library\"\n";
const std::string kInterface =
    "dispinterface _DCtrl\n    uuid {E069B614-B6CB-4B73-BD4B-B0821367FFC0}\n";
const std::string kEvents =
    "events _DCtrlEvents\n    uuid {B3AA7EA2-1A02-4B28-9D50-6775DCC935B9}\n";

} // namespace

TEST(InterfaceDescription, ReadsLibraryInterfacesAndClasses) {
    // Besides one of each construct, the text has a blank line, a comment line, a negative member
    // id and a line that ends in CR LF, all of which must be accepted.
    std::string text =
        kLibrary + "\n# a comment\n" + kInterface +
        "    method 28 BOOL FileOpen(BSTR strPath, BSTR strUnit_CD, I2 nLec_His_Flag, BSTR "
        "strTime)\n"
        "    method -552 VOID AboutBox() \"show the About box\"\n"
        "    property 1 BSTR URL\nend\n" +
        kEvents +
        "    event 6 SetSpeed(R8 dSpeed)\r\nend\n"
        "coclass Ctrl\n    uuid {9C651540-F94A-4AF9-BD85-EEDA21F5F35D}\n    progid LIB.Ctrl.1\n"
        "    default _DCtrl\n    source _DCtrlEvents\nend\n";
    auto result = parseInterfaceDescription(text, "ctrl.idl");
    ASSERT_TRUE(result.description) << result.error;
    const auto& d = *result.description;
    EXPECT_EQ(d.library, "Lib");
    EXPECT_EQ(d.majorVersion, 1);
    EXPECT_EQ(d.minorVersion, 2);
    EXPECT_EQ(d.help, "A \"quoted\" library");
    ASSERT_EQ(d.interfaces.size(), 2u);
    const auto& open = d.interfaces[0].members[0];
    EXPECT_EQ(open.id, 28);
    EXPECT_EQ(open.type, VT_BOOL);
    ASSERT_EQ(open.params.size(), 4u);
    EXPECT_EQ(open.params[2].name, "nLec_His_Flag");
    EXPECT_EQ(open.params[2].type, VT_I2);
    // The -552 in the text is the standard id of the About box method.
    EXPECT_EQ(d.interfaces[0].members[1].id, DISPID_ABOUTBOX);
    EXPECT_EQ(d.interfaces[0].members[1].help, "show the About box");
    EXPECT_EQ(d.interfaces[0].members[2].kind, MemberKind::Property);
    EXPECT_TRUE(d.interfaces[1].events);
    EXPECT_EQ(signatureOf(d.interfaces[1].members[0]).params[0], VT_R8);
    ASSERT_EQ(d.classes.size(), 1u);
    EXPECT_EQ(d.classes[0].progId, "LIB.Ctrl.1");
    // Compares addresses: the lookup must return the element inside the description, not an equal
    // copy. The pointer is therefore good only as long as the description is.
    EXPECT_EQ(d.findInterface(d.classes[0].sourceInterface), &d.interfaces[1]);
}

TEST(InterfaceDescription, APropertyMayBeReadOnly) {
    // The word readonly is followed once by a help string and once by a comment; the third
    // property has help but no readonly, so the two are told apart.
    std::string text = kLibrary + kInterface +
                       "    property 10 I4 playState readonly \"the state\"\n"
                       "    property 11 I4 stateCount readonly # counted\n"
                       "    property 1 BSTR URL \"the address\"\nend\n";
    auto result = parseInterfaceDescription(text, "p.idl");
    ASSERT_TRUE(result.description) << result.error;
    const auto& members = result.description->interfaces[0].members;
    EXPECT_TRUE(members[0].readOnly);
    EXPECT_EQ(members[0].help, "the state");
    EXPECT_TRUE(members[1].readOnly);
    EXPECT_FALSE(members[2].readOnly);
    EXPECT_EQ(members[2].help, "the address");

    for (const char* wrong : {"    property 10 I4 playState writeonly\n",
                              "    property 10 I4 playState readonly readonly\n",
                              "    method 10 I4 playState() readonly\n"}) {
        auto refused = parseInterfaceDescription(kLibrary + kInterface + wrong + "end\n", "p.idl");
        EXPECT_FALSE(refused.description) << wrong;
        EXPECT_EQ(refused.error.substr(0, 8), "p.idl:7:") << refused.error;
    }
}

TEST(InterfaceDescription, MistakesAreReportedWithTheirLine) {
    struct Case {
        std::string text;
        // Only this prefix of the error is compared, which leaves the wording of the message free.
        std::string where; // "name:line:"
    };
    const Case cases[] = {
        {"", "t.idl:0:"},
        {"dispinterface _D\n", "t.idl:1:"},
        {kLibrary + "library Again\n", "t.idl:5:"},
        {"library Lib\n    uuid {2C991CED-35E9-4D07-8DCE-9264A9EAE1F}\n", "t.idl:2:"},
        {kLibrary + kInterface + "    method 1 BOOL A()\n", "t.idl:7:"}, // no end
        {kLibrary + kInterface + "    method 1 BOOL A()\n    method 1 BOOL B()\nend\n", "t.idl:8:"},
        {kLibrary + kInterface + "    method 1 BOOL A()\n    method 2 BOOL a()\nend\n", "t.idl:8:"},
        {kLibrary + kInterface + "    method 1 BOOLEAN A()\nend\n", "t.idl:7:"},
        {kLibrary + kInterface + "    method 1 BOOL A(VOID x)\nend\n", "t.idl:7:"},
        {kLibrary + kInterface + "    method 1 BOOL A(I4 x I4 y)\nend\n", "t.idl:7:"},
        {kLibrary + kInterface + "    method x BOOL A()\nend\n", "t.idl:7:"},
        {kLibrary + kInterface + "    method 1 BOOL A() \"open\nend\n", "t.idl:7:"},
        {kLibrary + kInterface + "    event 1 A()\nend\n", "t.idl:7:"},
        {kLibrary + kInterface + "    property 1 VOID P\nend\n", "t.idl:7:"},
        {kLibrary + "dispinterface _D\nend\n", "t.idl:6:"}, // no uuid
        {kLibrary +
             "coclass C\n    uuid {9C651540-F94A-4AF9-BD85-EEDA21F5F35D}\n    default _Nope\nend\n",
         "t.idl:8:"},
        {kLibrary + "coclass C\n    progid 1bad\nend\n", "t.idl:6:"},
        {kLibrary + "frobnicate\n", "t.idl:5:"},
    };
    for (const auto& c : cases) {
        auto result = parseInterfaceDescription(c.text, "t.idl");
        EXPECT_FALSE(result.description) << c.text;
        EXPECT_EQ(result.error.substr(0, c.where.size()), c.where) << result.error << "\n"
                                                                   << c.text;
    }
}

namespace {

// The exit status of the program and what it printed; a status of -1 means that it could not be
// started.
struct CompilerRun {
    int status;
    std::string output;
};

// Runs kavo-idlc on `input` with the output files `outputs`.
CompilerRun compile(const std::filesystem::path& input,
                    std::initializer_list<std::filesystem::path> outputs) {
    // The quotes let paths contain blanks, but a path must not contain a single quote itself.
    // KAVO_BIN has to be set, since a null pointer cannot be appended to a string.
    std::string command =
        std::string("'") + std::getenv("KAVO_BIN") + "/kavo-idlc' '" + input.string() + "'";
    for (const auto& output : outputs)
        command += " '" + output.string() + "'";
    // The pipe carries standard output alone, so the error stream is merged into it to catch the
    // messages.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return {-1, "cannot run " + command};
    char buffer[512] = {};
    std::string output;
    // A line longer than 511 characters arrives in several pieces, which the appending joins
    // again.
    while (fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    int status = pclose(pipe);
    // The value from pclose is a wait status; the exit code has to be extracted from it.
    return {WEXITSTATUS(status), output};
}

} // namespace

TEST(InterfaceDescription, TheCompilerRefusesAMistakenDescription) {
    std::filesystem::path dir = kavo::test::outputDir();
    std::filesystem::path input = dir / "mistaken.idl";
    std::ofstream(input) << kLibrary << kInterface << "    method 1 BOOL A(\nend\n";
    CompilerRun run = compile(input, {dir / "m.h", dir / "m.cpp"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("mistaken.idl:7:"), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(dir / "m.h"));
}

// Without a source file the compiler writes the identifiers alone: an interface that one
// module answers and another calls, embedded as neither module's type library.
TEST(InterfaceDescription, TheCompilerWritesTheIdentifiersAloneWithoutASourceFile) {
    std::filesystem::path dir = kavo::test::outputDir() / "ids-only";
    // Leftovers of an earlier run would upset the count of files at the end.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::filesystem::path input = dir / "player.idl";
    std::ofstream(input)
        << kLibrary << kInterface
        << "    property 1 BSTR URL\n    property 4 DISPATCH controls readonly\nend\n"
        << "dispinterface Controls\n    uuid {F65BE02C-ECC9-4AF8-A5E9-69B04A1D14A9}\n"
        << "    method 51 VOID play()\nend\n";
    CompilerRun run = compile(input, {dir / "player_interface.h"});
    ASSERT_EQ(run.status, 0) << run.output;
    std::ifstream in(dir / "player_interface.h");
    std::string header((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(header.find("namespace kavo::idl::Lib {"), std::string::npos) << header;
    EXPECT_NE(header.find("Member URL{1, \"URL\", kavo::ole::MemberKind::Property, {VT_BSTR"),
              std::string::npos)
        << header;
    // The trailing true is the readonly mark, carried over from the description into the generated
    // member.
    EXPECT_NE(header.find("Member controls{4, \"controls\", kavo::ole::MemberKind::Property, "
                          "{VT_DISPATCH, 0, {}}, true};"),
              std::string::npos)
        << header;
    EXPECT_NE(header.find("namespace Controls {"), std::string::npos) << header;
    EXPECT_NE(header.find("Member play{51, \"play\", kavo::ole::MemberKind::Method"),
              std::string::npos)
        << header;
    EXPECT_EQ(header.find("EmbeddedTypeLibrary"), std::string::npos);
    // The two entries are player.idl and player_interface.h.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                            std::filesystem::directory_iterator()),
              2)
        << "the description and the header, no source file";

    // A wrong command line gives 2, which sets it apart from the 1 for a mistaken description.
    EXPECT_EQ(compile(input, {}).status, 2) << "a header is needed";
}
