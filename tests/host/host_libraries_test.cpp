// kavo-host opens libcurl and the window display's SDL only when it uses them. With both
// shadowed by files that cannot be loaded, a headless page still runs; a request, a page
// over HTTP and a window then fail with the loader's reason, and the program goes on.

#include "host_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using kavo::test::HostResult;
using kavo::test::kTestControl;
using kavo::test::object;
using kavo::test::PageServer;

namespace {

// The sonames the loader finds first on LD_LIBRARY_PATH.
constexpr const char* kShadowedLibraries[] = {"libcurl.so.4", "libSDL2-2.0.so.0"};

class HostWithoutLibraries : public kavo::test::HostTest {
protected:
    void SetUp() override {
        m_broken = m_folder.file("broken");
        std::filesystem::create_directories(m_broken);
        for (const char* soname : kShadowedLibraries)
            m_folder.write("broken/" + std::string(soname), "not a shared object\n");
        const char* path = std::getenv("LD_LIBRARY_PATH");
        m_folder.setVariable("LD_LIBRARY_PATH", path && *path ? m_broken + ":" + path : m_broken);
        HostTest::SetUp();
    }

    std::string m_broken;
};

TEST_F(HostWithoutLibraries, AHeadlessPageRunsAndItsRequestFailsWithTheReason) {
    PageServer listener;
    std::string address = "127.0.0.1:" + std::to_string(listener.port()) + "/rep.asp?ID=u1";
    HostResult r =
        runPage(object("t", kTestControl) + "<script>t.ReportUrl = \"" + address + "\";</script>",
                {"--run-for", "1"});
    EXPECT_EQ(r.status, 0) << r.dump();
    EXPECT_TRUE(r.has("1.000 http GET " + address + " -> failed: error 12004")) << r.dump();
    EXPECT_NE(r.err.find("kavo: cannot load libcurl.so.4: " + m_broken + "/libcurl.so.4"),
              std::string::npos)
        << r.dump();
    EXPECT_TRUE(r.has("1.000 destroy t")) << r.dump();
    EXPECT_TRUE(listener.lines().empty());
}

TEST_F(HostWithoutLibraries, APageOverHttpFailsWithTheReason) {
    PageServer server;
    server.serve("/page.html", "<script>console.log('fetched');</script>");
    HostResult r = m_folder.run({server.url("/page.html"), "--headless"});
    EXPECT_EQ(r.status, 1) << r.dump();
    EXPECT_NE(r.err.find("kavo-host: " + server.url("/page.html") + ": cannot load libcurl.so.4"),
              std::string::npos)
        << r.dump();
    EXPECT_TRUE(server.lines().empty());
}

TEST_F(HostWithoutLibraries, AWindowThatCannotBeLoadedLeavesTheRunHeadless) {
    m_folder.write("page.html", "<script>console.log('ran');</script>");
    // No server answers on this display: the module fails before SDL would connect.
    m_folder.setVariable("DISPLAY", ":97");
    HostResult r = m_folder.run({"page.html", "--virtual-clock", "--run-for", "1"});
    EXPECT_EQ(r.status, 0) << r.dump();
    EXPECT_NE(r.err.find("kavo-host: no window (cannot load the window display: " + m_broken +
                         "/libSDL2-2.0.so.0"),
              std::string::npos)
        << r.dump();
    EXPECT_TRUE(r.has("0.000 log ran")) << r.dump();
}

} // namespace
