#pragma once
// Reports in a PostgreSQL database through libpq. Several collectors may share one database:
// a resent report is looked up under a transaction-scoped advisory lock on its digest, and the
// schema is migrated under a lock of its own. A lost connection is opened again at the next
// commit.

#include "collector/report_store.h"

#include <cstdint>

struct pg_conn;
struct pg_result;

namespace kavo::collector {

class PostgresStore : public ReportStore {
public:
    explicit PostgresStore(std::string address);
    ~PostgresStore() override;

    bool open(std::string& error) override;
    bool commit(std::span<const Arrival> arrivals, std::span<const Rejection> rejections,
                std::vector<Stored>& outcomes, std::string& error) override;
    bool forEachReport(const std::function<void(const StoredReport&)>& visit,
                       std::string& error) override;
    bool forEachRejection(const std::function<void(const Rejection&)>& visit,
                          std::string& error) override;

private:
    struct Parameter {
        std::string value;
        bool null = false;
        bool bytes = false;
    };
    class Result;

    bool connected(std::string& error);
    // Runs `sql` with `parameters`; the result when it succeeded, else nothing with `error`.
    std::unique_ptr<Result> run(std::string_view sql, const std::vector<Parameter>& parameters,
                                std::string& error);
    bool execute(std::string_view sql, std::string& error);
    bool migrate(std::string& error);
    // Looks a resent report up and, when it is stored, records its resend (`found`).
    bool countResend(const Arrival& arrival, bool& found, std::string& error);
    // New report rows, in statements of at most kRowsAStatement rows.
    bool insertReports(std::span<const Arrival* const> rows, std::string& error);
    bool insertRows(std::span<const Arrival* const> rows, std::string& error);
    bool storeRejection(const Rejection& rejection, std::string& error);
    bool inTransaction(const std::function<bool(std::string&)>& work, std::string& error);

    std::string m_address;
    pg_conn* m_connection = nullptr;
    bool m_insertPrepared = false; // in the current session
};

} // namespace kavo::collector
