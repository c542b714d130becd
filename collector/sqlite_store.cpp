/*
 * Stores arrivals and refused requests in an SQLite file in WAL mode, and reads them back. open
 * sets the connection up, migrates the schema and opens the log file a second time, for flushing;
 * it must succeed before the other calls. commit then writes a batch in one transaction, which
 * survives a power loss only after makeDurable has flushed the log. Prepared statements are kept
 * for reuse in two maps, by SQL text and by number of rows inserted, and belong to the store until
 * it is destroyed.
 */
#include "collector/sqlite_store.h"

#include "collector/arrival_runs.h"
#include "collector/schema.h"
#include "collector/store_sql.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace kavo::collector {

namespace {

// How long a statement waits for another connection's lock before it fails as busy.
constexpr int kBusyTimeoutMs = 10000;
// Prepared once, like every statement a commit runs.
constexpr std::string_view kBegin = "BEGIN IMMEDIATE";
constexpr std::string_view kCommit = "COMMIT";

// Bound values are not copied: every caller steps the statement while they live.
void bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // The length is passed, so no terminating zero is needed. A null data pointer would be bound
    // as NULL, which the NOT NULL columns refuse; an empty std::string has a valid pointer and is
    // bound as empty text.
    sqlite3_bind_text(statement, index, text.data(), int(text.size()), SQLITE_STATIC);
}

void bindOptional(sqlite3_stmt* statement, int index, const std::optional<std::string>& text) {
    if (text)
        bindText(statement, index, *text);
    else
        sqlite3_bind_null(statement, index);
}

// SQLite never finds a blob equal to a text, so the raw query has to be bound this way both when
// it is stored and when it is looked up.
void bindBytes(sqlite3_stmt* statement, int index, std::string_view bytes) {
    sqlite3_bind_blob(statement, index, bytes.data(), int(bytes.size()), SQLITE_STATIC);
}

// Reading as a blob serves TEXT and BLOB columns alike and keeps zero bytes. The pointer is null
// for NULL and for an empty blob; both give an empty string.
std::string columnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_blob(statement, column));
    return text ? std::string(text, std::size_t(sqlite3_column_bytes(statement, column)))
                : std::string();
}

// Keeps NULL apart from an empty text, which columnText alone cannot.
std::optional<std::string> columnOptional(sqlite3_stmt* statement, int column) {
    if (sqlite3_column_type(statement, column) == SQLITE_NULL)
        return std::nullopt;
    return columnText(statement, column);
}

} // namespace

SqliteStore::SqliteStore(std::string file) : m_file(std::move(file)) {}

SqliteStore::~SqliteStore() {
    if (m_log >= 0)
        close(m_log);
    // Statements go before the connection: sqlite3_close refuses to close while one is left. An
    // insert whose preparation failed may have left a null entry, which finalising ignores.
    for (auto& [sql, statement] : m_statements)
        sqlite3_finalize(statement);
    for (auto& [rows, statement] : m_inserts)
        sqlite3_finalize(statement);
    if (m_db)
        sqlite3_close(m_db);
}

// SQLite keeps only the latest error of a connection, so this is to be called before any other
// call on it.
std::string SqliteStore::failure(std::string_view what) const {
    return std::string(what) + ": " + (m_db ? sqlite3_errmsg(m_db) : "no database");
}

bool SqliteStore::open(std::string& error) {
    if (sqlite3_open_v2(m_file.c_str(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        error = failure("cannot open " + m_file);
        return false;
    }
    // Set first, so that the settings and the migration below already wait for locks.
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    // With synchronous=NORMAL in WAL mode a commit does not wait for the disk, which is why
    // makeDurable exists. Foreign keys are switched on per connection, and the setting has no
    // effect inside a transaction, so it comes before migrate.
    if (!execute("PRAGMA journal_mode=WAL", error) ||
        !execute("PRAGMA synchronous=NORMAL", error) || !execute("PRAGMA foreign_keys=ON", error) ||
        !migrate(error))
        return false;
    // The log exists once the schema is written; it stays while this connection is open.
    m_log = ::open((m_file + "-wal").c_str(), O_RDONLY | O_CLOEXEC);
    if (m_log < 0) {
        error = "cannot open the log " + m_file + "-wal: " + std::strerror(errno);
        return false;
    }
    // The log's (and the database's) name in its folder must be on disk too.
    const std::filesystem::path folder = std::filesystem::absolute(m_file).parent_path();
    // The path was made absolute because a bare file name such as "reports.db" has an empty parent
    // path, which could not be opened.
    const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        fsync(directory);
        close(directory);
    }
    // Flushes what the migration has just written before the store is reported open.
    return makeDurable(error);
}

bool SqliteStore::makeDurable(std::string& error) {
    // Uses only the log's descriptor, not the connection, which was opened without a mutex; so
    // another thread may call this during a commit. A commit has written its pages to the log by
    // the time it returns, so the flush covers it.
    if (fdatasync(m_log) == 0)
        return true;
    error = std::string("cannot flush the log to disk: ") + std::strerror(errno);
    return false;
}

bool SqliteStore::execute(std::string_view sql, std::string& error) {
    char* message = nullptr;
    // For statements run once, without parameters. The copy gives sqlite3_exec the terminating
    // zero that a string_view may lack.
    if (sqlite3_exec(m_db, std::string(sql).c_str(), nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    // Only the first 40 bytes of the statement are quoted, so a long CREATE TABLE does not fill
    // the message.
    error = std::string(sql.substr(0, 40)) + "…: " + (message ? message : "failed");
    sqlite3_free(message);
    return false;
}

bool SqliteStore::stepOnce(std::string_view sql, std::string& error) {
    sqlite3_stmt* prepared = statement(sql, error);
    if (!prepared)
        return false;
    const int step = sqlite3_step(prepared);
    // Resetting a failed statement repeats its error, so failure() below still describes the step.
    sqlite3_reset(prepared);
    if (step == SQLITE_DONE)
        return true;
    error = failure(std::string(sql));
    return false;
}

sqlite3_stmt* SqliteStore::statement(std::string_view sql, std::string& error) {
    // The key is the SQL as written, with "$n". A kept statement may have stopped on a row or
    // after an error, so it is reset before new values are bound; clearing also drops pointers
    // into earlier arrivals. The caller must not finalise what it gets.
    if (auto found = m_statements.find(sql); found != m_statements.end()) {
        sqlite3_reset(found->second);
        sqlite3_clear_bindings(found->second);
        return found->second;
    }
    const std::string text = Schema::placeholders(sql, Dialect::Sqlite);
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v2(m_db, text.c_str(), int(text.size()), &prepared, nullptr) != SQLITE_OK) {
        error = failure("cannot prepare a statement");
        return nullptr;
    }
    m_statements.emplace(std::string(sql), prepared);
    return prepared;
}

bool SqliteStore::migrate(std::string& error) {
    // Takes the write lock before the version is read. Of two collectors starting together, the
    // second waits and then reads the version the first has written, so no step runs twice.
    if (!execute("BEGIN IMMEDIATE", error))
        return false;
    bool ok = execute(sql::kCreateVersionTable, error);
    int version = 0;
    if (ok) {
        sqlite3_stmt* read = statement(sql::kReadVersion, error);
        ok = read && sqlite3_step(read) == SQLITE_ROW;
        if (ok)
            version = sqlite3_column_int(read, 0);
        // Ends the read, which would otherwise still be active while the steps change tables and
        // indexes.
        if (read)
            sqlite3_reset(read);
    }
    // Tables of a newer version are left untouched, since this program does not know their layout.
    if (ok && version > Schema::currentVersion()) {
        error = "the database has schema version " + std::to_string(version) +
                ", newer than this collector's " + std::to_string(Schema::currentVersion());
        ok = false;
    }
    if (ok && version < Schema::currentVersion()) {
        // The steps and the new version number share the transaction: after a failure or a crash
        // the database still has its old tables and its old number. From version 1, only the
        // second step's statements run.
        for (const std::string& step : Schema::stepsFrom(version, Dialect::Sqlite))
            if (!(ok = execute(step, error)))
                break;
        sqlite3_stmt* write = ok && execute(sql::kClearVersion, error)
                                  ? statement(sql::kWriteVersion, error)
                                  : nullptr;
        if (write) {
            sqlite3_bind_int(write, 1, Schema::currentVersion());
            ok = sqlite3_step(write) == SQLITE_DONE;
            if (!ok)
                error = failure("cannot record the schema version");
        } else {
            ok = false;
        }
    }
    // A failing rollback must not overwrite the error that caused it.
    std::string ignored;
    return ok ? execute("COMMIT", error) : (execute("ROLLBACK", ignored), false);
}

bool SqliteStore::commit(std::span<const Arrival> arrivals, std::span<const Rejection> rejections,
                         std::vector<Stored>& outcomes, std::string& error) {
    outcomes.clear();
    if (!stepOnce(kBegin, error))
        return false;
    // The two callbacks do the database work, and each gives its error through the string it is
    // handed. Neither begins or ends a transaction; that stays with this method, so a failure in
    // either undoes the whole batch.
    bool ok = storeInOrder(
        arrivals, outcomes,
        [this](std::span<const Arrival* const> rows, std::string& failure) {
            return insertReports(rows, failure);
        },
        [this](const Arrival& arrival, bool& found, std::string& failure) {
            return countResend(arrival, found, failure);
        },
        error);
    for (std::size_t i = 0; ok && i < rejections.size(); ++i)
        ok = storeRejection(rejections[i], error);
    // Without new refusals the table cannot have grown, so trimming is skipped. It runs after the
    // inserts and in the same transaction, so the new rows are counted in the limit.
    if (ok && !rejections.empty()) {
        sqlite3_stmt* trim = statement(sql::kTrimRejections, error);
        ok = trim != nullptr;
        if (ok) {
            sqlite3_bind_int(trim, 1, kRejectedKept);
            ok = sqlite3_step(trim) == SQLITE_DONE;
            if (!ok)
                error = failure("cannot trim the refused requests");
        }
    }
    if (ok && stepOnce(kCommit, error))
        return true;
    // Also reached when COMMIT itself fails. SQLite may have rolled back on its own by then, and
    // this would fail in turn, so its error is dropped and the first one kept. The outcomes are
    // cleared because none of the arrivals was stored.
    std::string ignored;
    execute("ROLLBACK", ignored);
    outcomes.clear();
    return false;
}

// The return value tells only whether the database worked; `found` tells whether the report was
// there. When it was not, nothing is written and the caller still has to store the arrival.
bool SqliteStore::countResend(const Arrival& arrival, bool& found, std::string& error) {
    // Needs a name of its own: it is bound without a copy and must live until the lookup has
    // stepped.
    const std::string digest = sql::digestOf(arrival.rawQuery);
    sqlite3_stmt* find = statement(sql::kFindReport, error);
    if (!find)
        return false;
    bindText(find, 1, digest);
    bindBytes(find, 2, arrival.rawQuery);
    const int step = sqlite3_step(find);
    if (step != SQLITE_ROW && step != SQLITE_DONE) {
        error = failure("cannot look a report up");
        return false;
    }
    found = step == SQLITE_ROW;
    // The id is read before the reset, after which the row's values are gone.
    const sqlite3_int64 id = found ? sqlite3_column_int64(find, 0) : 0;
    sqlite3_reset(find);
    if (!found)
        return true;
    sqlite3_stmt* count = statement(sql::kCountResend, error);
    if (!count)
        return false;
    sqlite3_bind_int64(count, 1, id);
    bindText(count, 2, arrival.receivedAt);
    if (sqlite3_step(count) != SQLITE_DONE) {
        error = failure("cannot count a resend");
        return false;
    }
    // The counter on the report and this row describe the same resend; if the insert fails, the
    // caller's rollback takes the counter back too.
    sqlite3_stmt* resend = statement(sql::kInsertResend, error);
    if (!resend)
        return false;
    sqlite3_bind_int64(resend, 1, id);
    bindText(resend, 2, arrival.receivedAt);
    bindOptional(resend, 3, arrival.resentSince);
    if (sqlite3_step(resend) != SQLITE_DONE) {
        error = failure("cannot record a resend");
        return false;
    }
    return true;
}

bool SqliteStore::insertReports(std::span<const Arrival* const> rows, std::string& error) {
    while (!rows.empty()) {
        // The last size that fits wins, so kRowsAStatement has to ascend and begin with 1, or a
        // short rest would be overrun. Were the sizes 1, 8 and 64, then 70 rows would go as one
        // statement of 64 and six of 1.
        std::size_t count = kRowsAStatement.front();
        for (std::size_t size : kRowsAStatement)
            if (size <= rows.size())
                count = size;
        if (!insertRows(rows.first(count), error))
            return false;
        rows = rows.subspan(count);
    }
    return true;
}

sqlite3_stmt* SqliteStore::insertStatement(std::size_t rows, std::string& error) {
    // A reference into the map: the first use of a row count adds a null entry, and preparing
    // fills it in place.
    sqlite3_stmt*& prepared = m_inserts[rows];
    if (prepared) {
        sqlite3_reset(prepared);
        sqlite3_clear_bindings(prepared);
        return prepared;
    }
    const std::string text = Schema::placeholders(sql::insertReports(int(rows)), Dialect::Sqlite);
    // The flag tells SQLite that the statement will be kept for long and used many times.
    if (sqlite3_prepare_v3(m_db, text.c_str(), int(text.size()), SQLITE_PREPARE_PERSISTENT,
                           &prepared, nullptr) != SQLITE_OK) {
        error = failure("cannot prepare a statement");
        // Left null, the entry makes the next call prepare the statement again.
        prepared = nullptr;
    }
    return prepared;
}

bool SqliteStore::insertRows(std::span<const Arrival* const> rows, std::string& error) {
    sqlite3_stmt* insert = insertStatement(rows.size(), error);
    if (!insert)
        return false;
    // Bound values are not copied: the digests live until the statement has run.
    std::vector<std::string> digests;
    // The reserve is needed for correctness: if the vector grew, short digests would move with
    // their characters, and the pointers already bound would dangle.
    digests.reserve(rows.size());
    // Runs on through all rows and must follow the column order of sql::insertReports. With ten
    // values each in seen and reachedAt a row takes 33 parameters, so the second row starts at 34.
    int index = 1;
    for (const Arrival* arrival : rows) {
        const Report& r = arrival->report;
        digests.push_back(sql::digestOf(arrival->rawQuery));
        bindText(insert, index++, arrival->receivedAt);
        bindText(insert, index++, arrival->path);
        bindBytes(insert, index++, arrival->rawQuery);
        bindText(insert, index++, digests.back());
        for (const std::string* text :
             {&r.userId, &r.lectureReqNum, &r.serverIp, &r.lectureCode, &r.unitCode, &r.timeText})
            bindText(insert, index++, *text);
        sqlite3_bind_int(insert, index++, r.historyFlag);
        sqlite3_bind_int(insert, index++, r.endPosition);
        for (int seen : r.seen)
            sqlite3_bind_int(insert, index++, seen);
        for (std::int32_t second : r.reachedAt)
            sqlite3_bind_int(insert, index++, second);
        bindOptional(insert, index++, arrival->resentSince);
    }
    // One step inserts all the rows; if one is refused, none of this statement's rows stays.
    if (sqlite3_step(insert) != SQLITE_DONE) {
        error = failure("cannot store a report");
        return false;
    }
    return true;
}

bool SqliteStore::storeRejection(const Rejection& rejection, std::string& error) {
    sqlite3_stmt* insert = statement(sql::kInsertRejection, error);
    if (!insert)
        return false;
    bindText(insert, 1, rejection.receivedAt);
    bindText(insert, 2, rejection.path);
    // Kept as bytes, since a refused query need not be valid text.
    bindBytes(insert, 3, rejection.rawQuery);
    bindText(insert, 4, rejection.reason);
    bindOptional(insert, 5, rejection.resentSince);
    if (sqlite3_step(insert) != SQLITE_DONE) {
        error = failure("cannot store a refused request");
        return false;
    }
    return true;
}

bool SqliteStore::forEachReport(const std::function<void(const StoredReport&)>& visit,
                                std::string& error) {
    // The statement is shared through the cache, so a visitor must not call this method again:
    // that would reset the statement it is being fed from.
    sqlite3_stmt* select = statement(sql::kSelectReports, error);
    if (!select)
        return false;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(select)) == SQLITE_ROW) {
        StoredReport row;
        row.id = sqlite3_column_int64(select, 0);
        row.receivedAt = columnText(select, 1);
        row.path = columnText(select, 2);
        row.rawQuery = columnText(select, 3);
        Report& r = row.report;
        r.userId = columnText(select, 4);
        r.lectureReqNum = columnText(select, 5);
        r.historyFlag = sqlite3_column_int(select, 6);
        r.serverIp = columnText(select, 7);
        r.lectureCode = columnText(select, 8);
        r.unitCode = columnText(select, 9);
        r.timeText = columnText(select, 10);
        r.endPosition = sqlite3_column_int(select, 11);
        // Columns 12 to 21 hold seen and 22 to 31 hold reachedAt: n = 0 reads 12 and 22, n = 9
        // reads 21 and 31. A change of the column order in the SELECT has to be followed here.
        for (int n = 0; n < kTenths; ++n) {
            r.seen[std::size_t(n)] = sqlite3_column_int(select, 12 + n);
            r.reachedAt[std::size_t(n)] = sqlite3_column_int(select, 22 + n);
        }
        row.firstFailedAt = columnOptional(select, 32);
        row.resentCount = sqlite3_column_int(select, 33);
        visit(row);
    }
    // Ends the read even after an error; an open one would hold its snapshot and keep the log from
    // being restarted.
    sqlite3_reset(select);
    if (step != SQLITE_DONE) {
        error = failure("cannot read the reports");
        return false;
    }
    return true;
}

bool SqliteStore::forEachRejection(const std::function<void(const Rejection&)>& visit,
                                   std::string& error) {
    sqlite3_stmt* select = statement(sql::kSelectRejections, error);
    if (!select)
        return false;
    int step = SQLITE_ROW;
    // The values are copied out of the row, but the Rejection is a temporary: a visitor copies
    // what it wants to keep.
    while ((step = sqlite3_step(select)) == SQLITE_ROW)
        visit({columnText(select, 0), columnText(select, 1), columnText(select, 2),
               columnText(select, 3), columnOptional(select, 4)});
    sqlite3_reset(select);
    // The loop also ends on an error, so only SQLITE_DONE means that the rows were all visited;
    // some may have been handed over before a failure.
    if (step != SQLITE_DONE) {
        error = failure("cannot read the refused requests");
        return false;
    }
    return true;
}

} // namespace kavo::collector
