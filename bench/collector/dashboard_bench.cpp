// The dashboard's pages over a database of one million generated reports, on SQLite and on
// PostgreSQL (a server of the benchmark's own, as the collector's tests start one): 20
// lectures of 10 units, 3000 viewers a lecture, about 1.7 reports per viewer and unit. The
// lecture page must render in under 200 ms on both.
//
// The reports are made by the database itself from a number series, so that filling takes
// seconds; the files go when the benchmark ends.

#include "collector/dashboard.h"
#include "collector/report_store.h"
#include "tests/collector/postgres_server.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

using namespace kavo::collector;

// Both databases number the rows 0 to 999,999, so a lecture gets 50,000 of them and each of its
// units 5,000, which over 3000 possible viewers gives the 1.7 reports per viewer and unit.
constexpr int kReports = 1000000;
constexpr int kLectures = 20;
constexpr int kUnits = 10;
constexpr int kViewersPerLecture = 3000;

// The report columns from `g` (i, h: a number and its hash), the same on both databases but
// for the byte string of the raw query.
std::string generatedRows(const std::string& rawQuery) {
    const std::string lecture = "(g.i % " + std::to_string(kLectures) + ")";
    // These values follow the order of the column list in insertGenerated, so the two must change
    // together. The row number serves as the digest, which keeps it distinct in every row. For i =
    // 67 the lecture is 67 % 20 = 7 and the unit (67 / 20) % 10 = 3, giving L107 and U13; its
    // viewers lie in u21000 to u23999, a range no other lecture shares.
    std::string columns =
        "'2027-01-01T00:00:00.000Z', '/rep.asp', " + rawQuery +
        ", CAST(g.i AS TEXT), 'u' || CAST(" + lecture + " * " + std::to_string(kViewersPerLecture) +
        " + g.h % " + std::to_string(kViewersPerLecture) +
        " AS TEXT), 'R1', 0, '10.0.0.1', 'L' || CAST(100 + " + lecture +
        " AS TEXT), 'U' || CAST(10 + (g.i / " + std::to_string(kLectures) + ") % " +
        std::to_string(kUnits) + " AS TEXT), '2027-01-01', g.s * 60 + g.h % 60";
    // The first s tenths reached, but the third and fourth skipped by one report in five.
    for (int n = 1; n <= 10; ++n)
        columns += ", CASE WHEN g.s >= " + std::to_string(n) +
                   (n == 3 || n == 4 ? " AND g.skip = 0" : "") + " THEN 1 ELSE 0 END";
    // Each time has the same condition as its b column, so a skipped or unreached tenth is 0 in
    // both. With s = 4, skip = 0 and h % 7 = 5, t1 to t4 are 65, 125, 185 and 245 and the rest 0.
    for (int n = 1; n <= 10; ++n)
        columns += ", CASE WHEN g.s >= " + std::to_string(n) +
                   (n == 3 || n == 4 ? " AND g.skip = 0" : "") + " THEN " + std::to_string(n * 60) +
                   " + g.h % 7 ELSE 0 END";
    return columns;
}

// Builds one INSERT from chained subqueries: h numbers and hashes the rows, g derives s and skip
// from the hash, and generatedRows turns g into report columns.
std::string insertGenerated(bool postgres) {
    // The product reaches about 2.65e15, too large for 32 bits but well within 64. The odd
    // multiplier modulo 2^32 gives each row a different h, the same on both databases and in every
    // run.
    const std::string series =
        postgres ? "SELECT s.i AS i, (CAST(s.i AS BIGINT) * 2654435761) % 4294967296 AS h FROM "
                   "generate_series(0, " +
                       std::to_string(kReports - 1) + ") AS s(i)"
                 : "SELECT i, (i * 2654435761) % 4294967296 AS h FROM n";
    // The recursion adds its last row at i = kReports - 1, matching generate_series, whose upper
    // bound is inclusive.
    std::string sql = postgres ? "WITH "
                               : "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 "
                                 "FROM n WHERE i < " +
                                     std::to_string(kReports - 1) + "), ";
    // Division splits h into separate parts: h % 3000 picks the viewer, (h / 3000) % 11 the tenths
    // reached (0 to 10), and h / 33000 the skip, which needs s above 4. For i = 1, h = 2654435761:
    // viewer 2761, s = 884811 % 11 = 4, skip 0. The 3000 is kViewersPerLecture written out.
    sql += "h AS (" + series +
           "), g AS (SELECT i, h, (h / 3000) % 11 AS s, CASE WHEN (h / 33000) "
           "% 5 = 0 AND (h / 3000) % 11 > 4 THEN 1 ELSE 0 END AS skip FROM h) ";
    sql += "INSERT INTO reports (received_at, request_path, raw_query, raw_digest, user_id,"
           " lecture_req_num, history_flag, server_ip, lecture_code, unit_code, time_text,"
           " end_position, b1, b2, b3, b4, b5, b6, b7, b8, b9, b10, t1, t2, t3, t4, t5, t6, t7,"
           " t8, t9, t10) SELECT " +
           generatedRows(postgres ? "convert_to('ID=generated', 'UTF8')"
                                  : "CAST('ID=generated' AS BLOB)") +
           " FROM g";
    return sql;
}

// Needs the reports table to exist, so created() runs first. An error stops the script before
// COMMIT, and closing the connection then rolls the rows back.
bool fillSqlite(const std::string& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK)
        return false;
    char* message = nullptr;
    const std::string sql = "BEGIN; " + insertGenerated(false) + "; COMMIT; ANALYZE;";
    const bool ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK;
    if (!ok)
        std::fprintf(stderr, "bench_dashboard: %s\n", message ? message : "failed");
    sqlite3_free(message);
    sqlite3_close(db);
    return ok;
}

bool fillPostgres(const std::string& address) {
    PGconn* connection = PQconnectdb(address.c_str());
    bool ok = PQstatus(connection) == CONNECTION_OK;
    // VACUUM cannot run inside a transaction, and PQexec wraps several statements sent together in
    // one, so each goes in a call of its own.
    for (const std::string& sql : {insertGenerated(true), std::string("VACUUM ANALYZE reports")}) {
        if (!ok)
            break;
        PGresult* result = PQexec(connection, sql.c_str());
        ok = PQresultStatus(result) == PGRES_COMMAND_OK;
        if (!ok)
            std::fprintf(stderr, "bench_dashboard: %s\n", PQerrorMessage(connection));
        PQclear(result);
    }
    // libpq requires PQfinish even after a failed connection, which is why errors leave the loop
    // instead of returning.
    PQfinish(connection);
    return ok;
}

// One database, made and filled once.
struct Database {
    std::string address;
    // Empty when the database is ready; otherwise the reason page() gives for skipping.
    std::string failure;
};

// The store is destroyed on return, so the fill that follows works through its own connection.
bool created(const std::string& address, std::string& failure) {
    std::unique_ptr<ReportStore> store = makeReportStore(address);
    return store->open(failure);
}

// The static is filled on the first call only, so later pages and repeated runs reuse it, and a
// run that selects no SQLite page never makes it.
Database& sqliteDatabase() {
    static Database database = [] {
        Database made;
        static const std::filesystem::path folder = [] {
            char pattern[] = "/tmp/kavo-bench-dashboard-XXXXXX";
            return std::filesystem::path(mkdtemp(pattern) ? pattern : "/tmp");
        }();
        made.address = (folder / "reports.db").string();
        if (!created(made.address, made.failure) || !fillSqlite(made.address))
            made.failure = "cannot fill " + made.address + " " + made.failure;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        });
        return made;
    }();
    return database;
}

Database& postgresDatabase() {
    // Static because the server must keep running after the lambda returns, for as long as pages
    // are measured.
    static std::unique_ptr<kavo::test::PostgresServer> server;
    static Database database = [] {
        Database made;
        if (!kavo::test::PostgresServer::available()) {
            made.failure = "PostgreSQL is not installed";
            return made;
        }
        server = std::make_unique<kavo::test::PostgresServer>();
        if (!server->start(made.failure))
            return made;
        made.address = server->address("bench");
        if (!created(made.address, made.failure) || !fillPostgres(made.address))
            made.failure = "cannot fill the PostgreSQL database " + made.failure;
        return made;
    }();
    return database;
}

void page(benchmark::State& state, Database& (*database)(), std::string path, std::string query) {
    // Fetched before the timed loop, so that filling on first use is not measured.
    Database& db = database();
    if (!db.failure.empty()) {
        state.SkipWithError(db.failure.c_str());
        return;
    }
    Dashboard dashboard(db.address, AdminAccess(std::nullopt, true));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const Page answer = dashboard.answer({path, query, ""});
        // An error page would be quick to make and give a misleading time, so any other status
        // ends the benchmark.
        if (answer.status != 200) {
            state.SkipWithError(("the page answered " + std::to_string(answer.status) + ": " +
                                 answer.body.substr(0, 300))
                                    .c_str());
            return;
        }
        bytes = answer.body.size();
    }
    state.counters["page_bytes"] = double(bytes);
}

void registerPages(const char* name, Database& (*database)()) {
    const std::string kind = name;
    // Passes the database function uncalled, leaving the fill until the benchmark runs. L107 and
    // U13 are codes generatedRows produces.
    benchmark::RegisterBenchmark(("lecture_page/" + kind).c_str(), page, database,
                                 std::string("/kavo/lecture"), std::string("lcd=L107"))
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0);
    benchmark::RegisterBenchmark(("unit_page/" + kind).c_str(), page, database,
                                 std::string("/kavo/unit"), std::string("lcd=L107&ucd=U13"))
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0);
    benchmark::RegisterBenchmark(("lecture_list/" + kind).c_str(), page, database,
                                 std::string("/kavo/"), std::string())
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0);
}

} // namespace

int main(int argc, char** argv) {
    registerPages("sqlite", sqliteDatabase);
    registerPages("postgres", postgresDatabase);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
