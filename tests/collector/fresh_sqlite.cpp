/*
 * Gives each test its own SQLite path in one temporary folder. The folder is made on the first
 * request and removed at program exit, and a counter keeps the names apart. Only a path is handed
 * out; whoever opens it creates the file.
 */
#include "tests/collector/fresh_database.h"

#include <unistd.h>

#include <filesystem>

namespace kavo::test {

namespace {

// The folder of this program's SQLite files, removed when the program ends.
class SqliteFolder {
public:
    SqliteFolder() {
        char pattern[] = "/tmp/kavo-collect-XXXXXX";
        if (mkdtemp(pattern))
            m_path = pattern;
    }
    ~SqliteFolder() {
        // Takes the error instead of an exception, which would end the program if it left a
        // destructor.
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    std::filesystem::path next() {
        return m_path / ("reports-" + std::to_string(++m_count) + ".db");
    }

private:
    std::filesystem::path m_path;
    int m_count = 0;
};

SqliteFolder& folder() {
    static SqliteFolder instance;
    return instance;
}

} // namespace

std::string freshDatabase() {
    return folder().next().string();
}

bool databasesAvailable(std::string&) {
    return true;
}

const char* databaseKind() {
    return "sqlite";
}

} // namespace kavo::test
