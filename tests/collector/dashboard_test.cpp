// The dashboard's answers (pages, API, CSV, access) over a real SQLite file of reports.

#include "collector/admin_access.h"
#include "collector/dashboard.h"
#include "collector/report_store.h"
#include "collector/web_text.h"
#include "tests/collector/fresh_database.h"
#include "tests/collector/viewing_samples.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace kavo::collector {
namespace {

using kavo::test::Viewing;

// Stored below both as a viewer's name and as a unit code, so markup reaches the pages through two
// different columns.
constexpr char kHostile[] = "<script>alert(1)</script>";

// One row for the access table: how the dashboard is set up (token, loopback) and what a request
// brings.
struct AccessCase {
    const char* name;
    // nullopt means that no token is configured. That admits everyone on a loopback listener and
    // nobody on an open one.
    std::optional<std::string> token;
    bool loopback;
    // The value of the Authorization header; an empty string stands for a request without one.
    std::string authorization;
    bool admitted;
};

// "kavo:s3cret" and "kavo:s3creT" in base 64.
const AccessCase kAccessCases[] = {
    {"loopback listener, no token", std::nullopt, true, "", true},
    {"loopback listener, a token asked for", "s3cret", true, "", false},
    {"loopback listener, the token", "s3cret", true, "Bearer s3cret", true},
    {"open listener, no token configured", std::nullopt, false, "Bearer s3cret", false},
    {"no header", "s3cret", false, "", false},
    {"bearer", "s3cret", false, "Bearer s3cret", true},
    {"bearer in other case", "s3cret", false, "bearer s3cret", true},
    {"bearer, wrong token", "s3cret", false, "Bearer s3creT", false},
    {"bearer, a prefix of it", "s3cret", false, "Bearer s3cre", false},
    {"bearer, longer", "s3cret", false, "Bearer s3crets3cret", false},
    {"basic", "s3cret", false, "Basic a2F2bzpzM2NyZXQ=", true},
    {"basic, wrong password", "s3cret", false, "Basic a2F2bzpzM2NyZVQ=", false},
    {"basic, not base 64", "s3cret", false, "Basic !!!", false},
    {"another scheme", "s3cret", false, "Digest s3cret", false},
};

// Being on loopback admits a request only while no token is configured; once there is one, it is
// asked for there too. The prefix and the doubled token check that the whole token is compared:
// "s3cre" and "s3crets3cret" must both fail against "s3cret". The scheme name may come in any
// case, the token may not.
TEST(AdminAccessTest, AdmitsOnlyWithTheTokenOrOnLoopback) {
    for (const AccessCase& c : kAccessCases) {
        const AdminAccess access(c.token, c.loopback);
        EXPECT_EQ(access.admits(c.authorization), c.admitted) << c.name;
    }
}

TEST(AdminAccessTest, LoopbackAddressesAndTokenFiles) {
    for (const char* address : {"127.0.0.1", "127.5.0.1", "::1", "[::1]", "localhost"})
        EXPECT_TRUE(AdminAccess::isLoopback(address)) << address;
    for (const char* address : {"0.0.0.0", "10.0.0.1", "::", "128.0.0.1", ""})
        EXPECT_FALSE(AdminAccess::isLoopback(address)) << address;

    // The process id in the name keeps test programs that run at the same time off each other's
    // file.
    const std::string file =
        (std::filesystem::temp_directory_path() / ("kavo-token-" + std::to_string(getpid())))
            .string();
    // A file left by an earlier run with the same process id would spoil the first case, which
    // needs the file to be missing.
    std::filesystem::remove(file);
    std::string token, error;
    EXPECT_FALSE(AdminAccess::readTokenFile(file, token, error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
    std::FILE* out = std::fopen(file.c_str(), "w");
    ASSERT_TRUE(out);
    // A file with nothing but white space can be read but holds no token, so it gives a different
    // error from a missing one.
    std::fputs("  \n", out);
    std::fclose(out);
    EXPECT_FALSE(AdminAccess::readTokenFile(file, token, error));
    EXPECT_NE(error.find("no token"), std::string::npos);
    out = std::fopen(file.c_str(), "w");
    // Only the first line is the token, and its CR must go too: with "s3cret\r" no header would
    // ever match.
    std::fputs("s3cret\r\nsecond line\n", out);
    std::fclose(out);
    ASSERT_TRUE(AdminAccess::readTokenFile(file, token, error)) << error;
    EXPECT_EQ(token, "s3cret");
    std::filesystem::remove(file);
}

TEST(WebTextTest, EscapesForEachPlace) {
    EXPECT_EQ(WebText::html(kHostile), "&lt;script&gt;alert(1)&lt;/script&gt;");
    EXPECT_EQ(WebText::html("a&\"'"), "a&amp;&quot;&#39;");
    // The syllable is three bytes in UTF-8, EA B9 80, each escaped by itself. The space becomes
    // %20, and & and = are escaped because they would otherwise end the value or split it.
    EXPECT_EQ(WebText::queryValue("김 &=x"), "%EA%B9%80%20%26%3Dx");
}

// Fills a new database with five reports before each test and asks the dashboard directly, without
// an HTTP server. The expected figures in the tests follow from the viewings in SetUp, so a change
// to one of them changes medians, counts and shares below.
class DashboardTest : public testing::Test {
protected:
    void SetUp() override {
        std::string reason;
        // A skip in SetUp also keeps the test body from running, so no test sees an empty
        // m_database.
        if (!kavo::test::databasesAvailable(reason))
            GTEST_SKIP() << reason;
        m_database = kavo::test::freshDatabase();
        auto store = makeReportStore(m_database);
        std::string error;
        ASSERT_TRUE(store->open(error)) << error;
        const std::vector<Viewing> viewings = {
            {"김철수", "U1", 100, {10, 20, 30, 40, 50, 60, 70, 80, 90, 98}, "강의1"},
            {kHostile, "U1", 55, {10, 20, 30, 100, 110}, "강의1"},
            {kHostile, kHostile, 5, {3}, "강의1"},
            // Left paused for hours: seconds after opening run past four digits.
            {"long1", "U9", 30, {12345}, "강의1"},
            {"long2", "U9", 30, {12346}, "강의1"},
        };
        // Raised before each use, so the five arrivals get the numbers 1 to 5 and no two share
        // one.
        int second = 0;
        for (const Viewing& viewing : viewings) {
            // Each viewing is committed by itself, as a batch of one arrival.
            const Arrival arrival = kavo::test::arrivalOf(viewing, ++second);
            std::vector<Stored> outcomes;
            ASSERT_TRUE(store->commit({&arrival, 1}, {}, outcomes, error)) << error;
        }
    }

    Page get(Dashboard& dashboard, std::string_view path, std::string_view query = "",
             std::string_view authorization = "") {
        // The request holds views, not copies, so the strings passed in must live until answer
        // returns. Temporaries in the caller's expression do.
        return dashboard.answer({path, query, authorization});
    }

    std::string m_database;
};

TEST_F(DashboardTest, EveryPageAnswersAndEscapesWhatReportsSay) {
    Dashboard dashboard(m_database, AdminAccess(std::nullopt, true));
    const std::string lecture = "lcd=" + WebText::queryValue("강의1");
    const std::string hostile = WebText::queryValue(kHostile);
    // Path and query are strings because many are put together at run time; the other two are
    // literals.
    struct PageCase {
        std::string path, query;
        const char* type;
        const char* shows;
    };
    // The figures come from the two viewers of U1 in SetUp. One reached ten tenths and the other
    // five, which gives 2 for the first five tenths and 1 for the rest. The fourth tenth was
    // reached at 40 and 100 seconds, so its median is 70. For U9 the middle of 12345 and 12346 is
    // 12345.5, which also shows that long times are not cut off.
    const PageCase pages[] = {
        {"/kavo/", "", "text/html", "강의1"},
        {"/kavo/lecture", lecture, "text/html", "<svg class=\"strip\""},
        {"/kavo/unit", lecture + "&ucd=U1", "text/html", "Median second"},
        {"/kavo/viewer", "id=" + hostile, "text/html", "&lt;script&gt;"},
        {"/kavo/unit", lecture + "&ucd=" + hostile, "text/html", "&lt;script&gt;"},
        {"/kavo/api/lectures", "", "application/json", "\"lecture\":\"강의1\""},
        {"/kavo/api/lecture", lecture, "application/json", "\"reached\":[2,2,2,2,2,1,1,1,1,1]"},
        {"/kavo/api/unit", lecture + "&ucd=U1", "application/json", "\"median_seconds\":70"},
        {"/kavo/api/unit", lecture + "&ucd=U9", "application/json", "\"median_seconds\":12345.5"},
        {"/kavo/api/viewer", "id=" + hostile, "application/json", "\\u003Cscript>"},
        {"/kavo/csv/lectures.csv", "", "text/csv", "lecture,units,viewers,reports"},
        {"/kavo/csv/units.csv", lecture, "text/csv", "강의1,U1,2,2,1,0.500,"},
        {"/kavo/csv/tenths.csv", lecture + "&ucd=U1", "text/csv", "강의1,U1,4,2,2,1.000,70.0,"},
        {"/kavo/csv/viewers.csv", "", "text/csv", "김철수,강의1,1,1,1"},
        {"/kavo/csv/viewer-units.csv", "", "text/csv", "1111111111"},
    };
    for (const PageCase& page : pages) {
        const Page answer = get(dashboard, page.path, page.query);
        EXPECT_EQ(answer.status, 200) << page.path << "?" << page.query << "\n" << answer.body;
        // Only the start is compared, so parameters such as a character set may follow the type.
        EXPECT_TRUE(answer.contentType.starts_with(page.type)) << page.path;
        EXPECT_NE(answer.body.find(page.shows), std::string::npos)
            << page.path << "?" << page.query << "\n"
            << answer.body;
        // CSV is not read as markup, so names may stand there as they are. The type is turned into
        // a std::string to compare the text and not two pointers.
        if (page.type != std::string("text/csv")) {
            EXPECT_EQ(answer.body.find(kHostile), std::string::npos) << page.path;
        }
    }
}

TEST_F(DashboardTest, WrongAddressesAreRefusedClearly) {
    Dashboard dashboard(m_database, AdminAccess(std::nullopt, true));
    struct Refusal {
        const char* path;
        const char* query;
        int status;
    };
    // A missing or badly escaped parameter gives 400; a well-formed one that matches nothing gives
    // 404. U9 is stored, but under another lecture than L1, so that pair is not found either.
    const Refusal refusals[] = {
        {"/kavo/lecture", "", 400},         {"/kavo/lecture", "lcd=nothing", 404},
        {"/kavo/unit", "lcd=L1", 400},      {"/kavo/unit", "lcd=L1&ucd=U9", 404},
        {"/kavo/viewer", "id=nobody", 404}, {"/kavo/api/viewer", "", 400},
        {"/kavo/nowhere", "", 404},         {"/kavo/csv/nothing.csv", "", 404},
        {"/kavo/lecture", "lcd=%ZZ", 400},  {"/kavo/api/", "", 404},
    };
    for (const Refusal& r : refusals)
        EXPECT_EQ(get(dashboard, r.path, r.query).status, r.status) << r.path << "?" << r.query;
    const Page moved = get(dashboard, "/kavo");
    EXPECT_EQ(moved.status, 301);
    EXPECT_TRUE(Dashboard::owns("/kavo"));
    EXPECT_TRUE(Dashboard::owns("/kavo/api/unit"));
    // Sharing the first letters is not enough: the prefix must end there or go on with a slash.
    // /rep.asp is where reports are sent, so the dashboard must leave it alone.
    EXPECT_FALSE(Dashboard::owns("/kavox"));
    EXPECT_FALSE(Dashboard::owns("/rep.asp"));
}

TEST_F(DashboardTest, WithoutTheTokenNothingIsShownButHowToGetIn) {
    Dashboard dashboard(m_database, AdminAccess(std::string("s3cret"), false));
    // The token is checked before the path is looked at: even /kavo, which otherwise redirects
    // with 301, and a CSV address without its parameters answer 401.
    for (const char* path : {"/kavo/", "/kavo/api/lectures", "/kavo/csv/units.csv", "/kavo"}) {
        const Page refused = get(dashboard, path, "", "Bearer wrong");
        EXPECT_EQ(refused.status, 401) << path;
        EXPECT_EQ(refused.body.find("강의1"), std::string::npos);
        EXPECT_NE(refused.body.find("admin token"), std::string::npos);
        // Stops here when there are no headers, since the next line reads the first one.
        ASSERT_FALSE(refused.headers.empty());
        EXPECT_EQ(refused.headers[0].first, "WWW-Authenticate");
    }
    EXPECT_EQ(get(dashboard, "/kavo/", "", "Bearer s3cret").status, 200);
}

TEST_F(DashboardTest, AMissingDatabaseIsUnavailableNotACrash) {
    // Each kind of database needs its own way to be absent: a file that was never made, or a
    // socket folder that does not exist.
    const std::string missing = kavo::test::databaseKind() == std::string("sqlite")
                                    ? m_database + ".missing"
                                    : "postgresql:///none?host=/nonexistent";
    // Making the dashboard must work without a database; the failure shows only in the answers, as
    // 503 for pages and API alike.
    Dashboard dashboard(missing, AdminAccess(std::nullopt, true));
    EXPECT_EQ(get(dashboard, "/kavo/").status, 503);
    EXPECT_EQ(get(dashboard, "/kavo/api/lectures").status, 503);
}

} // namespace
} // namespace kavo::collector
