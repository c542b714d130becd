#pragma once
// Reads the collector's tables on a PostgreSQL server through libpq. A lost connection is
// opened again at the next query.

#include "collector/sql_reader.h"

struct pg_conn;

namespace kavo::collector {

class PostgresReader : public SqlReader {
public:
    explicit PostgresReader(std::string address);
    ~PostgresReader() override;
    PostgresReader(const PostgresReader&) = delete;
    PostgresReader& operator=(const PostgresReader&) = delete;

    bool open(std::string& error) override;
    Dialect dialect() const override { return Dialect::Postgres; }
    bool query(std::string_view sql, const std::vector<std::string>& parameters,
               const RowVisitor& visit, std::string& error) override;

private:
    bool connected(std::string& error);

    std::string m_address;
    pg_conn* m_connection = nullptr;
};

} // namespace kavo::collector
