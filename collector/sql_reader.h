#pragma once
// A connection that only reads the collector's tables, for the viewing figures. Statements are
// written with "$n" placeholders and every value is bound as a parameter. One thread uses a
// reader at a time.

#include "collector/schema.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavo::collector {

// One row of a result, every value as the database's text (NULL as nothing).
class SqlRow {
public:
    explicit SqlRow(std::vector<std::optional<std::string>> values) : m_values(std::move(values)) {}

    bool isNull(std::size_t column) const;
    std::string text(std::size_t column) const;
    std::int64_t integer(std::size_t column) const;
    // A number as the database wrote it ("12", "12.5", "12.5000000"); 0 when NULL.
    double real(std::size_t column) const;

private:
    std::vector<std::optional<std::string>> m_values;
};

class SqlReader {
public:
    using RowVisitor = std::function<void(const SqlRow&)>;

    virtual ~SqlReader() = default;
    // Connects to an existing database; false with `error` when it cannot.
    virtual bool open(std::string& error) = 0;
    virtual Dialect dialect() const = 0;
    // Runs `sql` (with "$n" placeholders) and hands every row of its result to `visit`.
    virtual bool query(std::string_view sql, const std::vector<std::string>& parameters,
                       const RowVisitor& visit, std::string& error) = 0;
};

// As makeReportStore: "postgresql://…" or "postgres://…" reads PostgreSQL, else an SQLite file.
std::unique_ptr<SqlReader> makeSqlReader(const std::string& database);

} // namespace kavo::collector
