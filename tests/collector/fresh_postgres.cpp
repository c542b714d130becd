/*
 * Runs the database tests on one PostgreSQL server shared by the whole test program. The first
 * call of any function that needs it starts it; when that fails, the server stays null and the
 * error becomes the reason to skip. Each call of freshDatabase then makes another database on it.
 */
#include "tests/collector/fresh_database.h"
#include "tests/collector/postgres_server.h"

#include <memory>

namespace kavo::test {

namespace {

struct SharedServer {
    std::unique_ptr<PostgresServer> server;
    std::string error;
    int databases = 0;
};

// One server for the whole test program, started on first use.
SharedServer& shared() {
    static SharedServer instance = [] {
        SharedServer made;
        if (!PostgresServer::available()) {
            made.error = "Debian's postgresql is not installed";
            return made;
        }
        made.server = std::make_unique<PostgresServer>();
        if (!made.server->start(made.error))
            made.server.reset();
        return made;
    }();
    return instance;
}

} // namespace

PostgresServer* sharedPostgres() {
    return shared().server.get();
}

std::string freshDatabase() {
    SharedServer& s = shared();
    // Names run reports1, reports2 and so on. Without a server the address is empty, so ask
    // databasesAvailable first.
    return s.server ? s.server->address("reports" + std::to_string(++s.databases)) : "";
}

bool databasesAvailable(std::string& reason) {
    reason = shared().error;
    return shared().server != nullptr;
}

const char* databaseKind() {
    return "postgres";
}

} // namespace kavo::test
