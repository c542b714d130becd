/*
 * Runs queries on an existing SQLite file and hands each row to a visitor as text. open must
 * succeed before query is called; query then prepares, binds, steps and finalises a statement of
 * its own, so nothing is kept between calls but the connection.
 */
#include "collector/sqlite_reader.h"

#include <sqlite3.h>

namespace kavo::collector {

namespace {

constexpr int kBusyTimeoutMs = 10000;

// Finalises a prepared statement when it goes.
struct StatementHolder {
    // Stays null when preparing fails; finalising null does nothing.
    sqlite3_stmt* statement = nullptr;
    ~StatementHolder() { sqlite3_finalize(statement); }
};

} // namespace

SqliteReader::SqliteReader(std::string file) : m_file(std::move(file)) {}

SqliteReader::~SqliteReader() {
    // A failed open usually leaves a handle too, and it has to be closed as well.
    if (m_db)
        sqlite3_close(m_db);
}

bool SqliteReader::open(std::string& error) {
    // Without the CREATE flag a missing file is an error, not a new empty database.
    if (sqlite3_open_v2(m_file.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        error = "cannot open " + m_file + ": " + (m_db ? sqlite3_errmsg(m_db) : "no memory");
        return false;
    }
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    char* message = nullptr;
    // The file is opened for writing, so it is this setting that makes the connection refuse
    // changes.
    if (sqlite3_exec(m_db, "PRAGMA query_only=1", nullptr, nullptr, &message) != SQLITE_OK) {
        error = message ? message : "cannot open " + m_file;
        sqlite3_free(message);
        return false;
    }
    return true;
}

bool SqliteReader::query(std::string_view sql, const std::vector<std::string>& parameters,
                         const RowVisitor& visit, std::string& error) {
    if (!m_db) {
        error = "the database is not open";
        return false;
    }
    const std::string statementText = Schema::placeholders(sql, Dialect::Sqlite);
    StatementHolder holder;
    if (sqlite3_prepare_v2(m_db, statementText.c_str(), int(statementText.size()),
                           &holder.statement, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(m_db);
        return false;
    }
    // Parameters count from 1 in SQLite and from 0 in the vector. All are bound as text; compared
    // with an INTEGER column, SQLite converts them to numbers.
    for (std::size_t i = 0; i < parameters.size(); ++i)
        sqlite3_bind_text(holder.statement, int(i + 1), parameters[i].data(),
                          int(parameters[i].size()), SQLITE_TRANSIENT);
    const int columns = sqlite3_column_count(holder.statement);
    for (;;) {
        const int step = sqlite3_step(holder.statement);
        if (step == SQLITE_DONE)
            return true;
        if (step != SQLITE_ROW) {
            error = sqlite3_errmsg(m_db);
            return false;
        }
        std::vector<std::optional<std::string>> values(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            if (sqlite3_column_type(holder.statement, c) == SQLITE_NULL)
                continue;
            // The text is fetched before its length, because fetching may convert a number and the
            // length must be that of the converted form.
            const auto* text =
                reinterpret_cast<const char*>(sqlite3_column_text(holder.statement, c));
            values[std::size_t(c)] =
                std::string(text, std::size_t(sqlite3_column_bytes(holder.statement, c)));
        }
        // The statement is still running during the visit; the holder finalises it on whichever
        // way out is taken.
        visit(SqlRow(std::move(values)));
    }
}

} // namespace kavo::collector
