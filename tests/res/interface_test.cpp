// The control's interface description: read with the platform's parser and compared with the
// interface the pages script against, member by member; and the identifiers that the
// interface compiler made from it for the module.
#include "platform/ole/interface_description.h"

#include "KavoPlayerVer20_interface.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace kavo::res::test {
namespace {

using ole::DescribedInterface;
using ole::DescribedMember;
using ole::InterfaceDescription;

// ASSERT can't be used in a function that returns a value, so a malformed text is reported by
// EXPECT and an all-zero GUID is returned to let the test go on.
GUID guid(const char* text) {
    std::optional<GUID> parsed = ole::parseGuid(text);
    EXPECT_TRUE(parsed) << text;
    return parsed.value_or(GUID{});
}

// "BOOL SetVolumeLev(I4 i_volume)", the form the tables below are written in.
std::string signature(const DescribedMember& member) {
    // Events are written without a result type, so SetSpeed becomes "SetSpeed(R8 dSpeed)", while a
    // method starts with its type, as in "BOOL FilePlay()".
    std::string text =
        member.kind == ole::MemberKind::Event ? "" : std::string(ole::typeName(member.type)) + " ";
    text += member.name + "(";
    // The separator goes before each parameter except the first. Names are included along with
    // types, so renaming a parameter fails the comparison too.
    for (std::size_t i = 0; i < member.params.size(); ++i)
        text += (i ? ", " : "") + std::string(ole::typeName(member.params[i].type)) + " " +
                member.params[i].name;
    return text + ")";
}

// One row of the tables below: the dispatch id, and the text that signature() must build for the
// member at the same position.
struct ExpectedMember {
    DISPID id;
    const char* signature;
};

// Rows stand in declaration order, and expectMembers compares by position, so moving a member
// fails even if its id stays the same. Adjacent literals in the long rows join into one string, so
// the blanks at the breaks count. The id -552 is the standard DISPID_ABOUTBOX, which is why it
// falls outside the run from 1 to 28.
const ExpectedMember kMethods[] = {
    {1, "BOOL FilePause()"},
    {2, "BOOL FilePlay()"},
    {3, "BOOL FileStop()"},
    {4, "BSTR GetAllPlayClock()"},
    {5, "I4 GetBuffering()"},
    {6, "BSTR GetCurClock()"},
    {7, "R8 GetPosition()"},
    {8, "I2 GetWinVer()"},
    {9, "R8 GetAllPlayTime()"},
    {10, "BOOL SetVolumeLev(I4 i_volume)"},
    {11, "BOOL SetPosition(I4 i_Position)"},
    {12, "BOOL SetMute()"},
    {13, "BOOL SeekForward()"},
    {14, "BOOL SeekBackWard()"},
    {15, "BOOL SetDisplaySize(I2 i_nSize)"},
    {16, "BOOL SetFullMode(I2 i_nValue)"},
    {17, "BOOL BackTimeSec(I2 i_nValue)"},
    {18, "BOOL ForTimeSec(I2 i_nValue)"},
    {19, "VOID BMAddResult(BSTR i_strBookmark)"},
    {20, "BOOL BMarkList(BSTR strValue_1, BSTR strValue_2, BSTR strValue_3, BSTR strValue_4, BSTR "
         "strValue_5, "
         "BSTR strValue_6, BSTR strValue_7, BSTR strValue_8, BSTR strValue_9, BSTR strValue_10)"},
    {21, "I4 GetBandWidth()"},
    {22, "BOOL SetMainTitle(BSTR strTitle, I2 nTitleColor, I2 nTitleSize, BSTR strContent, I2 "
         "nContentColor, "
         "I2 nContentSize)"},
    {23, "BOOL SetLectureInfo(BSTR strTname, BSTR strLecName, BSTR strUintName)"},
    {24, "BOOL SetDanWonList(BSTR strCode, BSTR strDanWonList, I2 nSetValue)"},
    {25, "BSTR ResultData()"},
    {26, "BOOL InitPlayInfo(BSTR strAsp_Url, BSTR strUser_ID, BSTR strLec_Req_Num, BSTR strLec_CD, "
         "BSTR strSer_IP, "
         "I2 nKind)"},
    {27, "BOOL SetCtrlName(BSTR strTname, BSTR strKName, BSTR strDName, BSTR strDLName)"},
    {28, "BOOL FileOpen(BSTR strPath, BSTR strUnit_CD, I2 nLec_His_Flag, BSTR strTime)"},
    {-552, "VOID AboutBox()"},
};

// Events are numbered separately from the methods: id 1 is ResFullScreen here and FilePause in the
// table above.
const ExpectedMember kEvents[] = {
    {1, "ResFullScreen(I2 nValue)"}, {2, "BookMarkEvent(BSTR strData)"},
    {3, "ChangePageSize(I2 nMode)"}, {4, "SelectDanwonList(BSTR strCode)"},
    {5, "SelectBTNSetUp()"},         {6, "SetSpeed(R8 dSpeed)"},
    {7, "ChangeStatus(I2 nStatus)"},
};

// Taking the table by reference to an array lets the compiler deduce N, so the expected count
// follows from the rows and never has to be written by hand.
template <std::size_t N>
void expectMembers(const DescribedInterface& described, const ExpectedMember (&expected)[N]) {
    // Fatal, since the loop reads `described.members` up to N and would run past the end of a
    // shorter list.
    ASSERT_EQ(described.members.size(), N);
    for (std::size_t i = 0; i < N; ++i) {
        EXPECT_EQ(described.members[i].id, expected[i].id) << expected[i].signature;
        EXPECT_EQ(signature(described.members[i]), expected[i].signature);
        // No member may carry a help text of its own; only the library, the interfaces and the
        // control class are expected to have one.
        EXPECT_EQ(described.members[i].help, "");
    }
}

// Reads and parses the description anew for each test. A fatal failure in SetUp keeps googletest
// from running the test body, so the tests can use description() without checking whether parsing
// succeeded.
class InterfaceDescriptionFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The path comes from a macro that the build must define. Binary mode hands the parser the
        // file's bytes without any line-end translation.
        std::ifstream in(KAVO_INTERFACE_DESCRIPTION, std::ios::binary);
        ASSERT_TRUE(in) << KAVO_INTERFACE_DESCRIPTION;
        // The parentheses around the first iterator are needed: without them the line would
        // declare a function named `text` instead of a string.
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ole::DescriptionResult result = ole::parseInterfaceDescription(text, "KavoPlayerVer20.idl");
        ASSERT_TRUE(result.description) << result.error;
        // `result` is local to SetUp, so the description is moved into the fixture to outlive it.
        m_description = std::move(*result.description);
    }
    const InterfaceDescription& description() const { return m_description; }

private:
    InterfaceDescription m_description;
};

TEST_F(InterfaceDescriptionFile, LibraryAndIdentifiers) {
    const InterfaceDescription& d = description();
    EXPECT_EQ(d.library, "KAVOPLAYERVER20Lib");
    EXPECT_EQ(d.libId, guid("{2C991CED-35E9-4D07-8DCE-9264A9EAE1FD}"));
    EXPECT_EQ(d.majorVersion, 1);
    EXPECT_EQ(d.minorVersion, 0);
    EXPECT_EQ(d.help, "KavoPlayerVer20 ActiveX Control module");

    // The counts are fatal checks because the entries are then read by index. The order is fixed
    // as well: the dispatch interface comes before the event interface, and the control comes
    // before its property page.
    ASSERT_EQ(d.interfaces.size(), 2u);
    EXPECT_EQ(d.interfaces[0].name, "_DKavoPlayerVer20");
    EXPECT_FALSE(d.interfaces[0].events);
    EXPECT_EQ(d.interfaces[0].iid, guid("{E069B614-B6CB-4B73-BD4B-B0821367FFC0}"));
    EXPECT_EQ(d.interfaces[0].help, "Dispatch interface for KavoPlayerVer20 Control");
    EXPECT_EQ(d.interfaces[1].name, "_DKavoPlayerVer20Events");
    EXPECT_TRUE(d.interfaces[1].events);
    EXPECT_EQ(d.interfaces[1].iid, guid("{B3AA7EA2-1A02-4B28-9D50-6775DCC935B9}"));
    EXPECT_EQ(d.interfaces[1].help, "Event interface for KavoPlayerVer20 Control");

    ASSERT_EQ(d.classes.size(), 2u);
    const ole::DescribedClass& control = d.classes[0];
    EXPECT_EQ(control.name, "KavoPlayerVer20");
    EXPECT_EQ(control.clsid, guid("{9C651540-F94A-4AF9-BD85-EEDA21F5F35D}"));
    EXPECT_EQ(control.help, "KavoPlayerVer20 Control");
    EXPECT_EQ(control.progId, "KAVOPLAYERVER20.KavoPlayerVer20Ctrl.1");
    // The class refers to its interfaces by name, so these two strings must match the names
    // checked above. The property page has neither.
    EXPECT_EQ(control.defaultInterface, "_DKavoPlayerVer20");
    EXPECT_EQ(control.sourceInterface, "_DKavoPlayerVer20Events");
    const ole::DescribedClass& page = d.classes[1];
    EXPECT_EQ(page.name, "KavoPlayerVer20PropPage");
    EXPECT_EQ(page.clsid, guid("{6F9AD5B4-03B9-4611-AF23-7928394D2E47}"));
    EXPECT_TRUE(page.defaultInterface.empty());
    EXPECT_TRUE(page.sourceInterface.empty());
}

// The 29 are the methods with ids 1 to 28 plus AboutBox. The pointer is asserted first because it
// is dereferenced in the next call.
TEST_F(InterfaceDescriptionFile, DispatchInterfaceHasItsTwentyNineMethods) {
    const DescribedInterface* methods = description().findInterface("_DKavoPlayerVer20");
    ASSERT_TRUE(methods);
    expectMembers(*methods, kMethods);
}

TEST_F(InterfaceDescriptionFile, EventInterfaceHasItsSevenEvents) {
    const DescribedInterface* events = description().findInterface("_DKavoPlayerVer20Events");
    ASSERT_TRUE(events);
    expectMembers(*events, kEvents);
}

// The compiled identifiers are what the module's dispatch and event tables are built from.
TEST(CompiledInterface, IdentifiersComeFromTheDescription) {
    namespace lib = kavo::idl::KAVOPLAYERVER20Lib;
    // These are the same literals that LibraryAndIdentifiers expects from the description.
    // Checking both sides against them shows that the generated header and the description agree,
    // and a changed identifier has to be edited in both tests.
    EXPECT_EQ(lib::kLibId, guid("{2C991CED-35E9-4D07-8DCE-9264A9EAE1FD}"));
    EXPECT_EQ(lib::DKavoPlayerVer20::kIid, guid("{E069B614-B6CB-4B73-BD4B-B0821367FFC0}"));
    EXPECT_EQ(lib::DKavoPlayerVer20Events::kIid, guid("{B3AA7EA2-1A02-4B28-9D50-6775DCC935B9}"));
    EXPECT_EQ(lib::KavoPlayerVer20::kClsid, guid("{9C651540-F94A-4AF9-BD85-EEDA21F5F35D}"));
    EXPECT_STREQ(lib::KavoPlayerVer20::kProgId, "KAVOPLAYERVER20.KavoPlayerVer20Ctrl.1");
    EXPECT_EQ(lib::KavoPlayerVer20PropPage::kClsid, guid("{6F9AD5B4-03B9-4611-AF23-7928394D2E47}"));
    // Only the number of members is compared with the tables here. The three checks that follow
    // sample single entries: a negative id, the longest parameter list, and the VT_R8 that stands
    // for "R8" in SetSpeed's signature.
    EXPECT_EQ(std::size(lib::DKavoPlayerVer20::kMembers), std::size(kMethods));
    EXPECT_EQ(std::size(lib::DKavoPlayerVer20Events::kMembers), std::size(kEvents));
    EXPECT_EQ(lib::DKavoPlayerVer20::AboutBox.id, -552);
    EXPECT_EQ(lib::DKavoPlayerVer20::BMarkList.signature.count, 10);
    EXPECT_EQ(lib::DKavoPlayerVer20Events::SetSpeed.signature.params[0], VT_R8);
}

} // namespace
} // namespace kavo::res::test
