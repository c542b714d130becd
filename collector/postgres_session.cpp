/*
 * Opens, checks and resets a libpq session, and turns its last error into text that fits on one
 * line of output.
 */
#include "collector/postgres_session.h"

#include <libpq-fe.h>

namespace kavo::collector {

std::string postgresError(const pg_conn* connection) {
    const char* message = PQerrorMessage(connection);
    std::string text = message ? message : "failed";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

bool keepConnected(pg_conn*& connection, const std::string& address, bool& reopened,
                   std::string& error) {
    // Set even if the attempt below fails, because the old session is gone either way. A failed
    // connection object is kept, so the next call resets it instead of making another.
    reopened = false;
    if (connection && PQstatus(connection) == CONNECTION_OK)
        return true;
    if (connection)
        PQreset(connection);
    else
        connection = PQconnectdb(address.c_str());
    reopened = true;
    // The server's notices ("already exists, skipping") are not the collector's output.
    PQsetNoticeProcessor(
        connection, [](void*, const char*) {}, nullptr);
    if (PQstatus(connection) == CONNECTION_OK)
        return true;
    error = "cannot connect to PostgreSQL: " + postgresError(connection);
    return false;
}

} // namespace kavo::collector
