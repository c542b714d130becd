// The dashboard as kavo-collect serves it, and the figures in the terminal: a real collector
// process on 127.0.0.1 and real SQLite files.

#include "collector/web_text.h"
#include "tests/collector/collect_process.h"
#include "tests/collector/fresh_database.h"
#include "tests/collector/http_probe.h"
#include "tests/collector/viewing_samples.h"
#include "tests/support/shell_command.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace kavo::collector {
namespace {

using kavo::test::Viewing;

// Runs kavo-collect with `arguments` (each quoted here); what it printed.
std::string runCollect(const std::vector<std::string>& arguments, int& status) {
    const char* bin = std::getenv("KAVO_BIN");
    // Single quotes keep the shell from interpreting an argument; a single quote inside one would
    // end the quoting, so callers pass none.
    std::string line = "'" + std::string(bin ? bin : ".") + "/kavo-collect'";
    for (const std::string& argument : arguments)
        line += " '" + argument + "'";
    const kavo::test::CommandOutcome outcome = kavo::test::runCommand(line);
    status = outcome.status;
    return outcome.output;
}

// The file is closed before its name is returned, so a collector started with it reads the whole
// line.
std::string writeToken(const std::string& token) {
    const std::string file = kavo::test::freshDatabase() + ".token";
    std::FILE* out = std::fopen(file.c_str(), "w");
    std::fprintf(out, "%s\n", token.c_str());
    std::fclose(out);
    return file;
}

// Returns void because ASSERT_EQ requires it; a failure ends only this function, and the calling
// test goes on.
void sendViewings(int port, const std::vector<Viewing>& viewings) {
    for (const Viewing& viewing : viewings) {
        const kavo::test::HttpReply reply =
            kavo::test::httpGet(port, "/rep.asp?" + kavo::test::queryOf(viewing));
        ASSERT_EQ(reply.status, 200) << reply.body;
    }
}

// Each list holds the second at which each tenth was reached, 0 for not reached: the first viewer
// reached all ten of U1, lee the first five, and in U2 only the last.
const std::vector<Viewing> kViewings = {
    {"김철수", "U1", 100, {10, 20, 30, 40, 50, 60, 70, 80, 90, 98}, "강의1"},
    {"lee", "U1", 55, {10, 20, 30, 100, 110}, "강의1"},
    {"lee", "U2", 99, {0, 0, 0, 0, 0, 0, 0, 0, 0, 3}, "강의1"},
};

// Reports go in without a header, while the pages, the API and the CSV file need the right one.
TEST(DashboardServeTest, TheTokenOpensTheDashboardAndReportsNeedNone) {
    const std::string database = kavo::test::freshDatabase();
    kavo::test::CollectProcess collect;
    ASSERT_TRUE(collect.start(database, 0, {"--admin-token-file", writeToken("s3cret")}))
        << collect.errors();
    sendViewings(collect.port(), kViewings);

    const kavo::test::HttpReply refused = kavo::test::httpGet(collect.port(), "/kavo/");
    EXPECT_EQ(refused.status, 401);
    EXPECT_NE(refused.body.find("Authorization: Bearer TOKEN"), std::string::npos);
    // The refusal must not give away stored lecture names.
    EXPECT_EQ(refused.body.find("강의1"), std::string::npos);
    // A wrong token gets the same 401 as none at all.
    EXPECT_EQ(kavo::test::httpGet(collect.port(), "/kavo/api/lectures",
                                  "Authorization: Bearer "
                                  "nope\r\n")
                  .status,
              401);

    // Given as a whole header line with its own line end.
    const std::string token = "Authorization: Bearer s3cret\r\n";
    const kavo::test::HttpReply list = kavo::test::httpGet(collect.port(), "/kavo/", token);
    EXPECT_EQ(list.status, 200);
    EXPECT_NE(list.body.find("강의1"), std::string::npos);
    // The lecture name is not ASCII, so it is encoded for the query.
    const kavo::test::HttpReply lecture = kavo::test::httpGet(
        collect.port(), "/kavo/api/lecture?lcd=" + WebText::queryValue("강의1"), token);
    EXPECT_EQ(lecture.status, 200);
    EXPECT_NE(lecture.body.find("\"unit\":\"U2\""), std::string::npos) << lecture.body;
    const kavo::test::HttpReply reports =
        kavo::test::httpGet(collect.port(), "/kavo/csv/reports.csv", token);
    EXPECT_EQ(reports.status, 200);
    EXPECT_TRUE(reports.body.starts_with("ID,LRN,")) << reports.body;
    EXPECT_NE(reports.body.find("김철수"), std::string::npos);
}

// The collector only fills the database here; the figures come from separate runs of the program
// on the same database.
TEST(DashboardServeTest, StatsAndTablesInTheTerminal) {
    const std::string database = kavo::test::freshDatabase();
    {
        // Lives only in this block, so it is stopped before the commands below open its database.
        kavo::test::CollectProcess collect;
        ASSERT_TRUE(collect.start(database)) << collect.errors();
        sendViewings(collect.port(), kViewings);
        // Started without a token file, so the dashboard answers a request that has no header.
        EXPECT_EQ(kavo::test::httpGet(collect.port(), "/kavo/").status, 200);
        collect.stop();
    }
    int status = -1;
    const std::string stats = runCollect({"stats", "--db", database}, status);
    EXPECT_EQ(status, 0) << stats;
    EXPECT_NE(stats.find("lecture 강의1"), std::string::npos) << stats;
    // U1: both viewers reached the first five tenths, one the rest; U2 only the last.
    EXPECT_NE(stats.find("|█████▒▒▒▒▒|"), std::string::npos) << stats;
    // Nine blanks, then a full block: the only viewer of U2 reached just the tenth slot.
    EXPECT_NE(stats.find("|         █|"), std::string::npos) << stats;

    struct TableCase {
        const char* name;
        const char* header;
        const char* row;
    };
    // The rows follow from kViewings. For the fourth tenth of U1 the two viewers' seconds are 40
    // and 100, so the median is 70.0. lee opened two units but completed one: U2 counts with its
    // last tenth alone, while U1 ended at 55 and does not.
    const TableCase tables[] = {
        {"lectures", "lecture,units,viewers,reports,last_received", "강의1,2,2,3,"},
        {"units", "lecture,unit,viewers,reports,completed,completion,reached_1",
         "강의1,U2,1,1,1,1.000,0,0,0,0,0,0,0,0,0,1,1,1,1,1,1,1,1,1,1,0"},
        {"tenths", "lecture,unit,tenth,viewers,reached,reached_share,median_seconds",
         "강의1,U1,4,2,2,1.000,70.0,0,0,100"},
        {"viewers", "viewer,lecture,units_opened,units_completed,reports", "lee,강의1,2,1,2"},
        {"viewer-units", "viewer,lecture,unit,reports,completed,end_position",
         "lee,강의1,U1,1,0,55,"},
    };
    for (const TableCase& table : tables) {
        const std::string csv =
            runCollect({"export", "--db", database, "--table", table.name}, status);
        EXPECT_EQ(status, 0) << table.name << "\n" << csv;
        EXPECT_TRUE(csv.starts_with(table.header)) << table.name << "\n" << csv;
        // Only part of a row is matched, so later columns, such as the last_received time, may
        // vary.
        EXPECT_NE(csv.find(table.row), std::string::npos) << table.name << "\n" << csv;
    }
    const std::string unknown =
        runCollect({"export", "--db", database, "--table", "nothing"}, status);
    // An unknown table must fail, and the message must say which names are accepted.
    EXPECT_NE(status, 0);
    EXPECT_NE(unknown.find("--table takes lectures"), std::string::npos) << unknown;
}

} // namespace
} // namespace kavo::collector
