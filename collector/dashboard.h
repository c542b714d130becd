#pragma once
// The dashboard under /kavo/: its pages (HTML), its API (/kavo/api/…, JSON, one document per
// page) and its tables as CSV (/kavo/csv/NAME.csv, NAME as FigureTables names them, and
// /kavo/csv/reports.csv for every stored report), all behind AdminAccess.
//
// Threading: answer() may be called from several threads; the database is read through one
// connection of its own, one request at a time, opened on first use.

#include "collector/admin_access.h"
#include "collector/report_server.h"
#include "collector/sql_reader.h"

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kavo::collector {

struct DashboardRequest {
    std::string_view path;          // as sent, before "?"
    std::string_view query;         // after "?", still percent-encoded
    std::string_view authorization; // the Authorization header, empty when none
};

class Dashboard {
public:
    // Writes every stored report as CSV into `out`; false with `error` when it cannot.
    using ReportsCsv = std::function<bool(std::string& out, std::string& error)>;

    Dashboard(std::string database, AdminAccess access, ReportsCsv reportsCsv = {});

    // Whether `path` is the dashboard's ("/kavo" or under "/kavo/").
    static bool owns(std::string_view path);
    Page answer(const DashboardRequest& request);

private:
    Page route(std::string_view path, std::string_view query);
    bool reader(std::string& error);

    std::string m_database;
    AdminAccess m_access;
    ReportsCsv m_reportsCsv;
    std::mutex m_mutex;
    std::unique_ptr<SqlReader> m_reader;
};

} // namespace kavo::collector
