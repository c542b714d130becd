/*
 * Runs one parameterised query at a time and hands its rows to a visitor. Each query first goes
 * through connected(), which opens or resets the session as needed, so open() only brings a
 * connection failure forward. The session stays in m_connection between queries and is closed by
 * the destructor.
 */
#include "collector/postgres_reader.h"
#include "collector/postgres_session.h"

#include <libpq-fe.h>

namespace kavo::collector {

namespace {

// Clears a result when it goes.
struct ResultHolder {
    PGresult* result = nullptr;
    ~ResultHolder() { PQclear(result); }
};

} // namespace

PostgresReader::PostgresReader(std::string address) : m_address(std::move(address)) {}

PostgresReader::~PostgresReader() {
    if (m_connection)
        PQfinish(m_connection);
}

bool PostgresReader::open(std::string& error) {
    return connected(error);
}

bool PostgresReader::connected(std::string& error) {
    bool reopened = false;
    return keepConnected(m_connection, m_address, reopened, error);
}

bool PostgresReader::query(std::string_view sql, const std::vector<std::string>& parameters,
                           const RowVisitor& visit, std::string& error) {
    if (!connected(error))
        return false;
    // These pointers borrow from parameters, which must stay unchanged until the call returns.
    std::vector<const char*> values;
    for (const std::string& parameter : parameters)
        values.push_back(parameter.c_str());
    const std::string statement(sql);
    ResultHolder holder{PQexecParams(m_connection, statement.c_str(), int(values.size()), nullptr,
                                     values.data(), nullptr, nullptr, 0)};
    // A statement that returns no row set counts as failed; a result with zero rows is a success
    // with no visits.
    if (PQresultStatus(holder.result) != PGRES_TUPLES_OK) {
        error = postgresError(m_connection);
        return false;
    }
    const int rows = PQntuples(holder.result);
    const int columns = PQnfields(holder.result);
    // The whole result is already in memory here, so a failed query visits nothing. SQL nulls stay
    // nullopt, distinct from empty text.
    for (int r = 0; r < rows; ++r) {
        std::vector<std::optional<std::string>> row(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c)
            if (!PQgetisnull(holder.result, r, c))
                row[std::size_t(c)] = std::string(PQgetvalue(holder.result, r, c),
                                                  std::size_t(PQgetlength(holder.result, r, c)));
        visit(SqlRow(std::move(row)));
    }
    return true;
}

} // namespace kavo::collector
