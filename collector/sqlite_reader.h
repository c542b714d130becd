#pragma once
// Reads an SQLite file of the collector's: opened without creating it, and only to query
// (a reader never writes, so it never holds up the collector's commits in WAL mode).

#include "collector/sql_reader.h"

struct sqlite3;

namespace kavo::collector {

class SqliteReader : public SqlReader {
public:
    explicit SqliteReader(std::string file);
    ~SqliteReader() override;
    SqliteReader(const SqliteReader&) = delete;
    SqliteReader& operator=(const SqliteReader&) = delete;

    bool open(std::string& error) override;
    Dialect dialect() const override { return Dialect::Sqlite; }
    bool query(std::string_view sql, const std::vector<std::string>& parameters,
               const RowVisitor& visit, std::string& error) override;

private:
    std::string m_file;
    sqlite3* m_db = nullptr;
};

} // namespace kavo::collector
