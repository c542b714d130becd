#pragma once
// Reports in an SQLite file, in WAL mode. A commit writes the log without waiting for the disk;
// makeDurable() flushes the log (on its own descriptor, so commits go on meanwhile), and
// checkpoints flush as SQLite's own NORMAL synchronisation does. Other processes may open the
// same file; writers wait for each other.

#include "collector/report_store.h"

#include <array>
#include <map>

struct sqlite3;
struct sqlite3_stmt;

namespace kavo::collector {

class SqliteStore : public ReportStore {
public:
    // How many new reports one insert statement takes, smallest first.
    static constexpr std::array<std::size_t, 4> kRowsAStatement{1, 4, 16, 64};

    explicit SqliteStore(std::string file);
    ~SqliteStore() override;

    bool open(std::string& error) override;
    bool commit(std::span<const Arrival> arrivals, std::span<const Rejection> rejections,
                std::vector<Stored>& outcomes, std::string& error) override;
    bool makeDurable(std::string& error) override;
    bool durableAfterFlush() const override { return true; }
    bool forEachReport(const std::function<void(const StoredReport&)>& visit,
                       std::string& error) override;
    bool forEachRejection(const std::function<void(const Rejection&)>& visit,
                          std::string& error) override;

private:
    bool execute(std::string_view sql, std::string& error);
    // A prepared statement for `sql`, reset and with its bindings cleared; kept until closing.
    sqlite3_stmt* statement(std::string_view sql, std::string& error);
    // Runs a statement without parameters or rows through the prepared ones.
    bool stepOnce(std::string_view sql, std::string& error);
    bool migrate(std::string& error);
    // Records a resend of a stored report with the same raw query; `found` false when none is.
    bool countResend(const Arrival& arrival, bool& found, std::string& error);
    // New report rows, in statements of kRowsAStatement rows (the largest that fit first).
    bool insertReports(std::span<const Arrival* const> rows, std::string& error);
    bool insertRows(std::span<const Arrival* const> rows, std::string& error);
    // The insert of `rows` reports, prepared once and reset.
    sqlite3_stmt* insertStatement(std::size_t rows, std::string& error);
    bool storeRejection(const Rejection& rejection, std::string& error);
    std::string failure(std::string_view what) const;

    std::string m_file;
    sqlite3* m_db = nullptr;
    int m_log = -1; // the write-ahead log, for makeDurable()
    std::map<std::string, sqlite3_stmt*, std::less<>> m_statements;
    std::map<std::size_t, sqlite3_stmt*> m_inserts; // by rows
};

} // namespace kavo::collector
