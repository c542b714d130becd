/*
 * Converts the text values of a result row on request, and picks the reader by the same address
 * test as the store, so both go to the same kind of database.
 */
#include "collector/sql_reader.h"

#include "collector/postgres_reader.h"
#include "collector/report_store.h"
#include "collector/sqlite_reader.h"

#include <cstdlib>

namespace kavo::collector {

bool SqlRow::isNull(std::size_t column) const {
    // A column past the end counts as NULL, which keeps the conversions below within the row.
    return column >= m_values.size() || !m_values[column];
}

std::string SqlRow::text(std::size_t column) const {
    return isNull(column) ? std::string() : *m_values[column];
}

std::int64_t SqlRow::integer(std::size_t column) const {
    // Reading stops at the first character that is no digit: "12.5" gives 12.
    return isNull(column) ? 0 : std::strtoll(m_values[column]->c_str(), nullptr, 10);
}

double SqlRow::real(std::size_t column) const {
    return isNull(column) ? 0.0 : std::strtod(m_values[column]->c_str(), nullptr);
}

std::unique_ptr<SqlReader> makeSqlReader(const std::string& database) {
    if (isPostgresAddress(database))
        return std::make_unique<PostgresReader>(database);
    return std::make_unique<SqliteReader>(database);
}

} // namespace kavo::collector
