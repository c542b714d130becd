#include "collector/report_store.h"

#include "collector/postgres_store.h"
#include "collector/sqlite_store.h"

namespace kavo::collector {

bool isPostgresAddress(const std::string& database) {
    return database.starts_with("postgresql://") || database.starts_with("postgres://");
}

std::unique_ptr<ReportStore> makeReportStore(const std::string& database) {
    if (isPostgresAddress(database))
        return std::make_unique<PostgresStore>(database);
    return std::make_unique<SqliteStore>(database);
}

} // namespace kavo::collector
