#pragma once
// A PostgreSQL server of a test's own: initdb and pg_ctl into a temporary folder, listening
// only on a Unix socket in that folder. As root the server runs as the unprivileged user
// "nobody" (PostgreSQL refuses to run as root). The folder goes when the object does. It does
// not flush to disk (fsync=off): a killed collector or a stopped server loses nothing that way,
// only a crash of the machine would, and the tests stay quick on a busy disk.

#include <filesystem>
#include <set>
#include <string>

namespace kavo::test {

class PostgresServer {
public:
    PostgresServer();
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    // Whether Debian's PostgreSQL programs are installed.
    static bool available();
    // Creates the cluster and starts it; false with `error` when it cannot.
    bool start(std::string& error);
    // Stops the server (fast shutdown) or starts it again on the same folder and socket.
    bool stop();
    bool resume();
    // A libpq address of a database on this server; created on first use.
    std::string address(const std::string& database = "kavo");

private:
    bool run(const std::string& command) const;

    std::filesystem::path m_folder;
    int m_port = 0;
    std::set<std::string> m_databases;
};

} // namespace kavo::test

namespace kavo::test {

// The server of this test program (fresh_postgres.cpp), or null when it could not start.
PostgresServer* sharedPostgres();

} // namespace kavo::test
