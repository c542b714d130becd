// What the PostgreSQL store and reader share of a libpq session.
#pragma once

#include <string>

struct pg_conn;

namespace kavo::collector {

// The connection's last error, without libpq's trailing line break.
std::string postgresError(const pg_conn* connection);

// Opens `connection` to `address` when there is none and resets it when it was lost, with the
// server's notices kept out of the output. True when it is usable; `reopened` then says whether
// a new session began (its prepared statements are gone). The caller owns the connection and
// ends it with PQfinish.
bool keepConnected(pg_conn*& connection, const std::string& address, bool& reopened,
                   std::string& error);

} // namespace kavo::collector
