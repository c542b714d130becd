/*
 * Runs kavo-regsvr as a separate process on module files and checks its exit status, its printed
 * words and what it leaves in the registry. The fixture gives each test a fresh registry file,
 * which the tool and this process share through KAVO_REGISTRY. One test registers a module,
 * creates its object here and unregisters it again; the other walks through failing command lines
 * and files.
 */
#include "platform/win32.h"
#include "tests/support/shell_command.h"
#include "tests/support/test_registry.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace {

constexpr CLSID kLecture = kavo::ole::guid("{3F2A6C1E-8B4D-4E7A-9C15-2D6B8F0A4E91}");

using Outcome = kavo::test::CommandOutcome;

std::string bin(const std::string& name) {
    return std::string(std::getenv("KAVO_BIN")) + "/" + name;
}

// Runs kavo-regsvr with `arguments`, with the registry file of this test.
Outcome regsvr(const std::string& arguments) {
    return kavo::test::runCommand("'" + bin("kavo-regsvr") + "' " + arguments);
}

class Regsvr : public ::testing::Test {
protected:
    // Built before each test body and destroyed after it, so KAVO_REGISTRY is set by the time the
    // tool starts and no test sees another's keys.
    kavo::test::TestRegistry m_registry;
};

} // namespace

TEST_F(Regsvr, RegistersAndUnregistersAModule) {
    const std::string module = bin("kavo_test_component.so");
    Outcome run = regsvr("'" + module + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("DllRegisterServer"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("S_OK"), std::string::npos) << run.output;

    // The tool wrote the file; this process sees it.
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(u"Kavo.TestLecture.1", &clsid), S_OK);
    EXPECT_EQ(clsid, kLecture);
    kavo::ole::ComPtr<IDispatch> lecture;
    ASSERT_EQ(
        CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, lecture.putVoid()),
        S_OK);
    lecture.reset();

    run = regsvr("-u '" + module + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("DllUnregisterServer"), std::string::npos) << run.output;
    EXPECT_EQ(CLSIDFromProgID(u"Kavo.TestLecture.1", &clsid), CO_E_CLASSSTRING);
    // The ProgID and the CLSID key are checked apart, since one could be removed and the other
    // left behind.
    EXPECT_FALSE(kavo::ole::registryKeyExists(HKEY_CLASSES_ROOT,
                                              "CLSID\\" + kavo::ole::formatGuid(kLecture)));
}

TEST_F(Regsvr, ReportsWhatFailed) {
    struct Case {
        std::string arguments;
        int status;
        const char* words;
    };
    // Status 2 stands for a wrong command line, 1 for a file that was tried and failed.
    const Case cases[] = {
        {"", 2, "usage"},
        {"-x module", 2, "usage"},
        {"'" + bin("no_such_module.so") + "'", 1, "CO_E_DLLNOTFOUND"},
        {"'" + bin("kavo-regsvr") + "'", 1, "CO_E_DLLNOTFOUND"}, // a program is no module
        {"'" + bin("libkavoplatform.so") + "'", 1, "CO_E_ERRORINDLL"},
    };
    for (const auto& c : cases) {
        Outcome run = regsvr(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.words), std::string::npos) << c.arguments << "\n" << run.output;
    }
}
