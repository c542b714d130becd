#pragma once
// The collector's tables, the same on SQLite and PostgreSQL, and their migrations by version.
// A database records its version in kavo_schema; opening runs the steps above it in one
// transaction. Statements are written once with two markers that each dialect replaces:
// {id} (an automatic 64-bit key) and {bytes} (a byte string).

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kavo::collector {

enum class Dialect { Sqlite, Postgres };

class Schema {
public:
    static int currentVersion();
    // The statements that bring a database from `version` to the current one.
    static std::vector<std::string> stepsFrom(int version, Dialect dialect);
    // "$1, $2 …" placeholders as the dialect writes them.
    static std::string placeholders(std::string_view sql, Dialect dialect);
};

} // namespace kavo::collector
