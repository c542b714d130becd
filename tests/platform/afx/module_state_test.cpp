/*
 * Checks that the main program and a loaded module keep separate application objects, resource
 * handles, strings and profiles. The fixture loads the module before each test and frees it
 * afterwards, and the tests reach into it through exported functions found by name. Which side
 * AfxGetApp answers for depends on the calling thread's current module state, so many tests look
 * at it again after a call or a scope to see that the main program's state came back.
 */
#include "platform/afx.h"
#include "tests/platform/afx/temp_folder.h"
#include "tests/support/module_file.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace kavo::afx::test {
namespace {

// The main program's application object.
CWinApp g_mainApp("afx tests");

using AppFunction = CWinApp* (*)();
using HandleFunction = HINSTANCE (*)();
using LoadStringFunction = int (*)(UINT, char*, int);
using WriteFunction = int (*)(int);
using ReadFunction = UINT (*)();

class ModuleStates : public ::testing::Test {
protected:
    void SetUp() override {
        // If loading fails, the test body is skipped but TearDown still runs, which is one reason
        // for its null check.
        m_module = LoadLibraryA(kavo::test::modulePath("AFXTESTMODULE.ocx").c_str());
        ASSERT_NE(m_module, nullptr);
    }
    void TearDown() override {
        if (m_module)
            FreeLibrary(m_module);
    }
    // ASSERT_NE cannot be used in a function that returns a value, so a missing export is reported
    // with its name and the null pointer is still returned.
    template <typename F> F function(const char* name) const {
        auto f = reinterpret_cast<F>(GetProcAddress(m_module, name));
        EXPECT_NE(f, nullptr) << name;
        return f;
    }
    HMODULE m_module = nullptr;
};

TEST_F(ModuleStates, EachModuleHasItsOwnApplicationObject) {
    EXPECT_EQ(AfxGetApp(), &g_mainApp);
    EXPECT_STREQ(g_mainApp.m_pszAppName, "afx tests");
    EXPECT_EQ(g_mainApp.m_hInstance, GetModuleHandleA(nullptr));
    EXPECT_STREQ(g_mainApp.m_pszProfileName, "afx_tests.ini");

    CWinApp* moduleApp = function<AppFunction>("afxTestModuleApp")();
    ASSERT_NE(moduleApp, nullptr);
    EXPECT_NE(moduleApp, &g_mainApp);
    EXPECT_EQ(function<AppFunction>("afxTestModuleCurrentApp")(), moduleApp);
    EXPECT_EQ(AfxGetApp(), &g_mainApp); // the state came back after the call
    EXPECT_EQ(moduleApp->m_hInstance, m_module);
    EXPECT_STREQ(moduleApp->m_pszExeName, "AFXTESTMODULE");
    EXPECT_STREQ(moduleApp->m_pszProfileName, "AFXTESTMODULE.ini");
    EXPECT_EQ(function<HandleFunction>("afxTestModuleResourceHandle")(), m_module);
    EXPECT_EQ(AfxGetResourceHandle(), GetModuleHandleA(nullptr));
}

TEST_F(ModuleStates, AModulesWindowHandlesItsMessagesInTheModulesState) {
    HWND window = function<HWND (*)()>("afxTestModuleMakeWindow")();
    ASSERT_NE(window, nullptr);
    // The message is sent from the main program, but the window's handler belongs to the module,
    // so the state has to switch on the way in and back on the way out.
    EXPECT_EQ(SendMessage(window, WM_USER, 0, 0), 1) << "the module's application object";
    EXPECT_STREQ(function<const char* (*)()>("afxTestModuleWindowText")(), "Module string");
    EXPECT_EQ(AfxGetApp(), &g_mainApp) << "the sender's state came back";
    function<void (*)()>("afxTestModuleDestroyWindow")();
}

TEST_F(ModuleStates, EachModuleFindsItsOwnStrings) {
    auto load = function<LoadStringFunction>("afxTestModuleLoadString");
    char buffer[64];
    // The result is the length in bytes without the terminator: "Module string" has 13.
    EXPECT_EQ(load(1, buffer, sizeof buffer), 13);
    EXPECT_STREQ(buffer, "Module string");
    // Two Korean characters of two bytes each in code page 949 make 4.
    EXPECT_EQ(load(7, buffer, sizeof buffer), 4);
    EXPECT_STREQ(buffer, "\xB8\xF0\xB5\xE2"); // 모듈
    // String 2 shares its block of sixteen with string 1, which the module has: the module's
    // block counts and the main program's string 2 is not taken.
    EXPECT_EQ(load(2, buffer, sizeof buffer), -1);

    CString text;
    EXPECT_TRUE(text.LoadString(1));
    EXPECT_EQ(text, "Main program string");
    EXPECT_FALSE(text.LoadString(7));
    EXPECT_EQ(text, "Main program string"); // unchanged
    EXPECT_EQ(CString(MAKEINTRESOURCE(2)), "Only in the main program");

    CString formatted;
    // The first argument is a string ID: string 3 of the main program is the format, and 7 and
    // "seven" fill it.
    formatted.Format(3, 7, "seven");
    EXPECT_EQ(formatted, "Value 7 of seven");

    HINSTANCE previous = AfxGetResourceHandle();
    // Sends later string lookups to the module, so the same ID 1 now gives the module's text. The
    // old handle is put back below because the setting would outlast this test.
    AfxSetResourceHandle(m_module);
    EXPECT_TRUE(text.LoadString(1));
    EXPECT_EQ(text, "Module string");
    AfxSetResourceHandle(previous);
}

TEST_F(ModuleStates, StateSwitchesNestAndBelongToTheThread) {
    AFX_MODULE_STATE* moduleState = moduleStateOf(m_module);
    CWinApp* moduleApp = function<AppFunction>("afxTestModuleApp")();
    {
        // The switch lasts until the enclosing block ends, which is what the extra braces are for.
        AFX_MANAGE_STATE(moduleState);
        EXPECT_EQ(AfxGetApp(), moduleApp);
        EXPECT_EQ(AfxGetInstanceHandle(), m_module);
        CWinApp* seenByOtherThread = nullptr;
        // The thread starts while this one is switched to the module, yet it sees the main
        // program's object. It is joined before the result is read.
        std::thread([&] { seenByOtherThread = AfxGetApp(); }).join();
        EXPECT_EQ(seenByOtherThread, &g_mainApp);
        {
            // The static state belongs to the module this code is linked into, here the test
            // program, so the nested switch leads back to the main application object.
            AFX_MANAGE_STATE(AfxGetStaticModuleState());
            EXPECT_EQ(AfxGetApp(), &g_mainApp);
        }
        EXPECT_EQ(AfxGetApp(), moduleApp);
    }
    EXPECT_EQ(AfxGetApp(), &g_mainApp);
    EXPECT_EQ(AfxGetStaticModuleState(), AfxGetModuleState());
}

TEST_F(ModuleStates, EachModuleKeepsItsOwnProfile) {
    TempFolder folder;
    // Set before the first profile access. The module runs in the same process and sees the same
    // variable, so its file lands in this folder.
    setenv("KAVO_PROFILE_DIR", folder.path().c_str(), 1);
    EXPECT_TRUE(function<WriteFunction>("afxTestModuleWriteProfile")(20));
    EXPECT_EQ(function<ReadFunction>("afxTestModuleReadProfile")(), 20u);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "AFXTESTMODULE.ini"));
    // The main program reads from its own profile, so it gets the default 0 although the module
    // has just stored 20.
    EXPECT_EQ(g_mainApp.GetProfileInt("KavoPlayerV20", "MoveTime", 0), 0u);
    unsetenv("KAVO_PROFILE_DIR");
}

TEST_F(ModuleStates, AnUnloadedModuleLeavesNoApplicationObjectBehind) {
    // Fetched while the module is loaded and read again after unloading, so the state itself has
    // to outlive the module's code.
    AFX_MODULE_STATE* moduleState = moduleStateOf(m_module);
    ASSERT_NE(moduleState->m_pCurrentWinApp, nullptr);
    ASSERT_TRUE(FreeLibrary(m_module));
    // Keeps TearDown from freeing the module a second time.
    m_module = nullptr;
    EXPECT_EQ(moduleState->m_pCurrentWinApp, nullptr);
}

TEST(ApplicationObjects, AnObjectOnTheStackStandsInWhileItLives) {
    {
        // Takes over as the current application object when constructed, and its destructor hands
        // the place back to g_mainApp.
        CWinApp local("local");
        EXPECT_EQ(AfxGetApp(), &local);
        EXPECT_EQ(local.m_hInstance, GetModuleHandleA(nullptr));
    }
    EXPECT_EQ(AfxGetApp(), &g_mainApp);
}

} // namespace
} // namespace kavo::afx::test
