// The dashboard in a real browser: headless Chromium loads the pages of a collector that real
// HTTP reports filled, the test reads the DOM Chromium built and keeps a screenshot of each
// page. Reports whose texts are markup show as text and run nothing.

#include "collector/web_text.h"
#include "tests/collector/collect_process.h"
#include "tests/collector/fresh_database.h"
#include "tests/collector/http_probe.h"
#include "tests/collector/viewing_samples.h"
#include "tests/support/output_dir.h"
#include "tests/support/shell_command.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace kavo::collector {
namespace {

using kavo::test::Viewing;

constexpr char kChromium[] = "/usr/bin/chromium";
// Each would mark the document if it ran.
constexpr char kScriptId[] =
    "<script>document.documentElement.setAttribute('data-ran','1')</script>";
constexpr char kAttributeUnit[] = "\"><img src=x onerror=\"document.documentElement.setAttribute("
                                  "'data-ran','2')\">";

std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The DOM of `url` after Chromium loaded it, and a screenshot of it in `png`.
std::string loadInChromium(const std::string& url, const std::filesystem::path& png,
                           const std::filesystem::path& profile) {
    std::string line = std::string(kChromium) +
                       " --headless --disable-gpu --no-first-run --disable-background-networking"
                       " --disable-component-update --disable-sync --hide-scrollbars"
                       " --window-size=1000,760 --user-data-dir=" +
                       quoted(profile.string()) + " --screenshot=" + quoted(png.string()) +
                       " --dump-dom " + quoted(url);
    if (geteuid() == 0)
        line += " --no-sandbox"; // Chromium's sandbox refuses to run as root
    return kavo::test::runCommand(line + " 2>/dev/null").output;
}

std::vector<Viewing> viewings() {
    const std::array<int, 10> straight = {60, 120, 180, 240, 300, 360, 420, 480, 540, 588};
    std::vector<Viewing> all = {
        {"김철수", "01", 600, straight, "수학-1"},
        {"이영희", "01", 330, {60, 120, 180, 300, 360}, "수학-1"},
        {"박민수", "01", 594, {0, 0, 0, 0, 0, 0, 0, 0, 0, 4}, "수학-1"},
        {"박민수", "01", 600, {0, 0, 0, 0, 0, 370, 430, 490, 550, 598}, "수학-1"},
        {"김철수", "02", 200, {50, 110, 170}, "수학-1"},
        {"이영희", "02", 600, straight, "수학-1"},
        {kScriptId, "01", 120, {60, 120}, "수학-1"},
        {kScriptId, kAttributeUnit, 30, {20}, "수학-1"},
        {"김철수", "01", 600, straight, "국어-2"},
    };
    return all;
}

class DashboardBrowserTest : public testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kChromium))
            GTEST_SKIP() << "Debian's chromium is not installed";
        ASSERT_TRUE(m_collect.start(kavo::test::freshDatabase())) << m_collect.errors();
        for (const Viewing& viewing : viewings())
            ASSERT_EQ(
                kavo::test::httpGet(m_collect.port(), "/rep.asp?" + kavo::test::queryOf(viewing))
                    .status,
                200);
        m_profile = kavo::test::outputDir() / "chromium-profile";
        std::filesystem::remove_all(m_profile);
    }
    void TearDown() override { std::filesystem::remove_all(m_profile); }

    std::string url(const std::string& target) const {
        return "http://127.0.0.1:" + std::to_string(m_collect.port()) + target;
    }

    kavo::test::CollectProcess m_collect;
    std::filesystem::path m_profile;
};

TEST_F(DashboardBrowserTest, PagesShowTheFiguresAndRunNothingFromReports) {
    const std::string lecture = "lcd=" + WebText::queryValue("수학-1");
    struct PageCase {
        const char* name;
        std::string target;
        std::vector<std::string> shows;
    };
    const PageCase pages[] = {
        {"lectures", "/kavo/", {"<table id=\"lectures\">", ">수학-1</a>", ">국어-2</a>"}},
        {"lecture",
         "/kavo/lecture?" + lecture,
         {"<title>Lecture 수학-1", "<svg class=\"strip\"",
          // Unit 01: four viewers; everyone reached the first tenth but 박민수 (who sought).
          "data-tenth=\"1\" data-share=\"0.750\"", "data-tenth=\"10\" data-share=\"0.500\""}},
        {"unit",
         "/kavo/unit?" + lecture + "&ucd=01",
         {"4 viewers, 5 reports, 50% completed", "Median second after opening",
          "&lt;script&gt;document.documentElement", ">김철수</a>"}},
        {"viewer",
         "/kavo/viewer?id=" + WebText::queryValue(kScriptId),
         {"<title>Viewer &lt;script&gt;", "&lt;script&gt;document.documentElement",
          "\"&gt;&lt;img src=x onerror="}},
    };
    for (const PageCase& page : pages) {
        const std::filesystem::path png =
            kavo::test::outputDir() / ("dashboard-" + std::string(page.name) + ".png");
        std::filesystem::remove(png);
        const std::string dom = loadInChromium(url(page.target), png, m_profile);
        for (const std::string& shown : page.shows)
            EXPECT_NE(dom.find(shown), std::string::npos) << page.name << " lacks " << shown << "\n"
                                                          << dom.substr(0, 3000);
        // A script that ran would have set the attribute; its text alone shows as text.
        EXPECT_EQ(dom.find("data-ran=\""), std::string::npos) << page.name;
        EXPECT_EQ(dom.find("<script"), std::string::npos) << page.name;
        EXPECT_EQ(dom.find("<img"), std::string::npos) << page.name;
        EXPECT_TRUE(std::filesystem::exists(png)) << png;
    }
}

} // namespace
} // namespace kavo::collector
