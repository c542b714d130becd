/*
 * Stores reports and rejections in PostgreSQL and reads them back. open() brings the schema up to
 * date in one transaction. commit() sends a small batch of new reports as a single prepared insert
 * and anything else through inTransaction(), where resent reports are first locked by digest and
 * looked up. Both ways end in insertRows(), which sends one array a column. The session and the
 * flag m_insertPrepared belong together: connected() clears the flag whenever a new session
 * begins.
 */
#include "collector/postgres_store.h"

#include "collector/array_literal.h"
#include "collector/arrival_runs.h"
#include "collector/postgres_session.h"
#include "collector/schema.h"
#include "collector/store_sql.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cstdlib>
#include <set>

namespace kavo::collector {

namespace {

// The advisory lock under which one collector at a time migrates the schema.
constexpr std::int64_t kSchemaLock = 0x6b61766f2d636f6cll;
// Despite its name it also takes the schema lock. The lock belongs to the transaction, so COMMIT
// or ROLLBACK releases it and no unlock is needed.
constexpr std::string_view kLockDigest = "SELECT pg_advisory_xact_lock($1)";
// The name of the prepared insert (insertFromArrays) in each session.
constexpr char kInsertStatement[] = "kavo_insert_reports";
// Rows a statement inserts at most (PostgreSQL binds at most 65535 parameters).
constexpr std::size_t kRowsAStatement = 1000;

// The reports of a batch go in as one array a column (unnest), so the statement is the same
// for any number of rows: the server parses a short statement, not one with a tuple a row.
const std::string& insertFromArrays() {
    // Built once, from the part of the shared insert before VALUES, followed by "SELECT * FROM
    // unnest($1::text[], $2::text[], $3::bytea[], $4::text[], …)". The types must match the order
    // in which insertRows() fills its columns.
    static const std::string statement = [] {
        std::string text(sql::kInsertReportsHead.substr(0, sql::kInsertReportsHead.find("VALUES")));
        text += "SELECT * FROM unnest(";
        for (int parameter = 1; parameter <= sql::kInsertReportParameters; ++parameter) {
            // Raw query as bytes, the texts (received_at … raw_digest, ID … TM, first_failed_at),
            // the numbers (LHF, ET, B1..B10, T1..T10).
            const char* type = parameter == 3 ? "bytea[]"
                               : parameter <= 10 || parameter == sql::kInsertReportParameters
                                   ? "text[]"
                                   : "integer[]";
            text += (parameter > 1 ? ", $" : "$") + std::to_string(parameter) + "::" + type;
        }
        return text + ")";
    }();
    return statement;
}

// Takes the length from libpq instead of searching for the end of the string.
std::string text(pg_result* result, int row, int column) {
    return std::string(PQgetvalue(result, row, column),
                       std::size_t(PQgetlength(result, row, column)));
}

std::optional<std::string> optionalText(pg_result* result, int row, int column) {
    if (PQgetisnull(result, row, column))
        return std::nullopt;
    return text(result, row, column);
}

// Results arrive as text, where a bytea looks like "\x6b61" for two bytes. libpq allocates the
// decoded copy, which PQfreemem must release; the length is carried along so that zero bytes
// survive. Empty if libpq runs out of memory.
std::string bytes(pg_result* result, int row, int column) {
    std::size_t length = 0;
    unsigned char* raw = PQunescapeBytea(
        reinterpret_cast<const unsigned char*>(PQgetvalue(result, row, column)), &length);
    if (!raw)
        return {};
    std::string out(reinterpret_cast<const char*>(raw), length);
    PQfreemem(raw);
    return out;
}

// A null field reads as empty text and so gives 0.
int number(pg_result* result, int row, int column) {
    return std::atoi(PQgetvalue(result, row, column));
}

} // namespace

// Owns one libpq result and clears it at the end of its scope. Copying is forbidden because two
// owners would clear it twice.
class PostgresStore::Result {
public:
    explicit Result(pg_result* result) : m_result(result) {}
    ~Result() { PQclear(m_result); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    pg_result* get() const { return m_result; }

private:
    pg_result* m_result;
};

PostgresStore::PostgresStore(std::string address) : m_address(std::move(address)) {}

PostgresStore::~PostgresStore() {
    if (m_connection)
        PQfinish(m_connection);
}

// Must come before any use of the session; run() itself does not connect.
bool PostgresStore::connected(std::string& error) {
    bool reopened = false;
    const bool usable = keepConnected(m_connection, m_address, reopened, error);
    if (reopened)
        m_insertPrepared = false; // a new session has no prepared statements
    return usable;
}

// Runs one statement on the open session. Returns null with error set on failure, and a result
// both for statements that return rows and for those that do not.
std::unique_ptr<PostgresStore::Result> PostgresStore::run(std::string_view sql,
                                                          const std::vector<Parameter>& parameters,
                                                          std::string& error) {
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    for (const Parameter& parameter : parameters) {
        // The pointers borrow from parameters, and a null pointer is how libpq takes an SQL null.
        // Format 1 sends the value as raw bytes, for which the length is needed; for text libpq
        // ignores it.
        values.push_back(parameter.null ? nullptr : parameter.value.c_str());
        lengths.push_back(int(parameter.value.size()));
        formats.push_back(parameter.bytes ? 1 : 0);
    }
    // A string_view need not end in a zero byte, which libpq expects.
    const std::string statement(sql);
    auto result = std::make_unique<Result>(
        PQexecParams(m_connection, statement.c_str(), int(parameters.size()), nullptr,
                     values.data(), lengths.data(), formats.data(), 0));
    const ExecStatusType status = PQresultStatus(result->get());
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
        return result;
    error = postgresError(m_connection);
    return nullptr;
}

bool PostgresStore::execute(std::string_view sql, std::string& error) {
    return run(sql, {}, error) != nullptr;
}

// Runs work between BEGIN and COMMIT and rolls back if either work or COMMIT fails. It connects
// only once, before BEGIN: reconnecting in the middle would carry on in a new session outside the
// transaction.
bool PostgresStore::inTransaction(const std::function<bool(std::string&)>& work,
                                  std::string& error) {
    if (!connected(error))
        return false;
    if (!execute("BEGIN", error))
        return false;
    if (work(error) && execute("COMMIT", error))
        return true;
    // A string of its own, so that a failing ROLLBACK does not replace the error that caused it.
    // On a lost connection there is nothing to send: the server drops the open transaction itself.
    std::string ignored;
    if (PQstatus(m_connection) == CONNECTION_OK)
        execute("ROLLBACK", ignored);
    return false;
}

bool PostgresStore::open(std::string& error) {
    // PostgreSQL can roll back schema changes, so a step that fails leaves the database at its old
    // version.
    return inTransaction([this](std::string& failure) { return migrate(failure); }, error);
}

bool PostgresStore::migrate(std::string& error) {
    // The lock comes before the version is read: a second collector waits here, then sees the
    // version the first one wrote and finds nothing left to do.
    if (!run(kLockDigest, {{std::to_string(kSchemaLock)}}, error) ||
        !execute(sql::kCreateVersionTable, error))
        return false;
    const auto read = run(sql::kReadVersion, {}, error);
    if (!read)
        return false;
    // A null version means that none has been recorded yet and counts as 0.
    const int version = PQgetisnull(read->get(), 0, 0) ? 0 : number(read->get(), 0, 0);
    // Refused, because this collector does not know what a later schema looks like.
    if (version > Schema::currentVersion()) {
        error = "the database has schema version " + std::to_string(version) +
                ", newer than this collector's " + std::to_string(Schema::currentVersion());
        return false;
    }
    if (version == Schema::currentVersion())
        return true;
    for (const std::string& step : Schema::stepsFrom(version, Dialect::Postgres))
        if (!execute(step, error))
            return false;
    // Cleared and then written, so that one version remains. Being in the same transaction as the
    // steps, it never runs ahead of the tables.
    return execute(sql::kClearVersion, error) &&
           run(sql::kWriteVersion, {{std::to_string(Schema::currentVersion())}}, error);
}

bool PostgresStore::commit(std::span<const Arrival> arrivals, std::span<const Rejection> rejections,
                           std::vector<Stored>& outcomes, std::string& error) {
    // Whatever an earlier batch left must not be taken for this one's outcomes. They are also
    // empty after a failure.
    outcomes.clear();
    // Only new reports, few enough for one statement: that statement is its own transaction,
    // one round trip instead of three.
    const bool oneStatement =
        rejections.empty() && arrivals.size() <= kRowsAStatement &&
        std::none_of(arrivals.begin(), arrivals.end(),
                     [](const Arrival& arrival) { return bool(arrival.resentSince); });
    // The limit of kRowsAStatement matters here: a larger batch would take several inserts, and
    // without a transaction a failure could leave the first of them stored.
    if (oneStatement) {
        std::vector<const Arrival*> rows;
        for (const Arrival& arrival : arrivals)
            rows.push_back(&arrival);
        if (!connected(error) || !insertReports(rows, error))
            return false;
        // Filled in only once the insert has succeeded; there are no resent reports on this path,
        // so each arrival was added.
        outcomes.assign(arrivals.size(), Stored::Added);
        return true;
    }
    const bool ok = inTransaction(
        [&](std::string& failure) {
            // Resent reports are looked up under a lock on their digest, taken in one order by
            // every collector, so two collectors never both add the same one.
            std::set<std::int64_t> locks;
            // The digest is read as a hexadecimal number and reinterpreted as signed, because the
            // lock function takes a signed 64-bit key: sixteen f's become -1. The set drops
            // duplicates and sorts, so of two batches that both need keys 5 and 9, each asks for 5
            // first and neither can hold one while waiting for the other.
            for (const Arrival& arrival : arrivals)
                if (arrival.resentSince)
                    locks.insert(std::int64_t(
                        std::strtoull(sql::digestOf(arrival.rawQuery).c_str(), nullptr, 16)));
            // All locks are taken before the first lookup and held until the transaction ends, so
            // another collector's lookup of the same report waits until this one's insert is
            // visible.
            for (std::int64_t lock : locks)
                if (!run(kLockDigest, {{std::to_string(lock)}}, failure))
                    return false;
            if (!storeInOrder(
                    arrivals, outcomes,
                    [this](std::span<const Arrival* const> rows, std::string& why) {
                        return insertReports(rows, why);
                    },
                    [this](const Arrival& arrival, bool& found, std::string& why) {
                        return countResend(arrival, found, why);
                    },
                    failure))
                return false;
            for (const Rejection& rejection : rejections)
                if (!storeRejection(rejection, failure))
                    return false;
            // Trims to kRejectedKept only when this batch added rejections, after they are in.
            return rejections.empty() ||
                   run(sql::kTrimRejections, {{std::to_string(kRejectedKept)}}, failure);
        },
        error);
    // The rollback undid the whole batch, so outcomes noted along the way no longer hold.
    if (!ok)
        outcomes.clear();
    return ok;
}

// Looks a resent report up and, if it is stored, counts the resend and records it in a row of its
// own. Expects commit() to hold the lock on the report's digest; otherwise another collector could
// add the report right after the lookup.
bool PostgresStore::countResend(const Arrival& arrival, bool& found, std::string& error) {
    const auto row =
        run(sql::kFindReport, {{sql::digestOf(arrival.rawQuery)}, {arrival.rawQuery, false, true}},
            error);
    if (!row)
        return false;
    found = PQntuples(row->get()) > 0;
    // Not a failure: found is false and nothing has been written, which leaves it to the caller to
    // add the report.
    if (!found)
        return true;
    // Kept as text, since it goes straight back as a parameter.
    const std::string id = text(row->get(), 0, 0);
    return run(sql::kCountResend, {{id}, {arrival.receivedAt}}, error) &&
           run(sql::kInsertResend,
               {{id},
                {arrival.receivedAt},
                {arrival.resentSince.value_or(""), !arrival.resentSince}},
               error);
}

// Splits the rows into statements: 2500 rows go in as 1000, 1000 and 500. Several statements are
// all or nothing only inside a transaction, which commit() provides for larger batches. No rows is
// a success without a statement.
bool PostgresStore::insertReports(std::span<const Arrival* const> rows, std::string& error) {
    while (!rows.empty()) {
        const std::size_t count = std::min(rows.size(), kRowsAStatement);
        if (!insertRows(rows.first(count), error))
            return false;
        rows = rows.subspan(count);
    }
    return true;
}

bool PostgresStore::insertRows(std::span<const Arrival* const> rows, std::string& error) {
    // One array a column, in the insert's column order.
    std::vector<ArrayLiteral> columns(std::size_t(sql::kInsertReportParameters));
    // Each report must add exactly one value to each column: unnest fills shorter arrays up with
    // nulls, so a skipped column would shift later reports' values into the wrong rows.
    for (const Arrival* arrival : rows) {
        const Report& r = arrival->report;
        // Walks the columns in step with the insert; a new field has to go to the same place here,
        // in the insert's column list and in the types of insertFromArrays().
        auto column = columns.begin();
        (column++)->addText(arrival->receivedAt);
        (column++)->addText(arrival->path);
        (column++)->addBytes(arrival->rawQuery);
        (column++)->addText(sql::digestOf(arrival->rawQuery));
        for (const std::string* text :
             {&r.userId, &r.lectureReqNum, &r.serverIp, &r.lectureCode, &r.unitCode, &r.timeText})
            (column++)->addText(*text);
        (column++)->addNumber(r.historyFlag);
        (column++)->addNumber(r.endPosition);
        for (int seen : r.seen)
            (column++)->addNumber(seen);
        for (std::int32_t second : r.reachedAt)
            (column++)->addNumber(second);
        (column++)->addOptionalText(arrival->resentSince);
    }
    // Prepared at the first insert of each session. A prepared statement outlives a rollback, so
    // the flag stays true when the transaction around it fails; if preparing fails, the flag stays
    // false and the next insert tries again. No types are passed, as the casts in the statement
    // give them.
    if (!m_insertPrepared) {
        const Result prepared(
            PQprepare(m_connection, kInsertStatement, insertFromArrays().c_str(), 0, nullptr));
        if (PQresultStatus(prepared.get()) != PGRES_COMMAND_OK) {
            error = postgresError(m_connection);
            return false;
        }
        m_insertPrepared = true;
    }
    std::vector<std::string> literals;
    std::vector<const char*> values;
    // Without the reserve, a growing vector would move its strings, and pointers already in values
    // to short ones, which are held inside the string object, would dangle.
    literals.reserve(columns.size());
    for (ArrayLiteral& column : columns)
        values.push_back(literals.emplace_back(column.finish()).c_str());
    // No lengths or formats: all parameters are array literals sent as zero-terminated text.
    const Result inserted(PQexecPrepared(m_connection, kInsertStatement, int(values.size()),
                                         values.data(), nullptr, nullptr, 0));
    if (PQresultStatus(inserted.get()) == PGRES_COMMAND_OK)
        return true;
    error = postgresError(m_connection);
    return false;
}

// The raw query goes as bytes, since it was refused and need not be valid text; a missing
// resentSince is stored as null, not as empty text.
bool PostgresStore::storeRejection(const Rejection& rejection, std::string& error) {
    return run(sql::kInsertRejection,
               {{rejection.receivedAt},
                {rejection.path},
                {rejection.rawQuery, false, true},
                {rejection.reason},
                {rejection.resentSince.value_or(""), !rejection.resentSince}},
               error) != nullptr;
}

// Reads the stored reports one by one from a result that libpq holds in memory as a whole, so a
// failed query visits nothing. The column numbers below depend on the order in kSelectReports.
bool PostgresStore::forEachReport(const std::function<void(const StoredReport&)>& visit,
                                  std::string& error) {
    if (!connected(error))
        return false;
    const auto result = run(sql::kSelectReports, {}, error);
    if (!result)
        return false;
    pg_result* rows = result->get();
    for (int row = 0; row < PQntuples(rows); ++row) {
        StoredReport stored;
        stored.id = std::atoll(PQgetvalue(rows, row, 0));
        stored.receivedAt = text(rows, row, 1);
        stored.path = text(rows, row, 2);
        stored.rawQuery = bytes(rows, row, 3);
        Report& r = stored.report;
        r.userId = text(rows, row, 4);
        r.lectureReqNum = text(rows, row, 5);
        r.historyFlag = number(rows, row, 6);
        r.serverIp = text(rows, row, 7);
        r.lectureCode = text(rows, row, 8);
        r.unitCode = text(rows, row, 9);
        r.timeText = text(rows, row, 10);
        r.endPosition = number(rows, row, 11);
        // The two groups lie one after the other: n = 3 reads columns 15 and 25, and for ten
        // entries they end at 21 and 31, just before firstFailedAt at 32.
        for (int n = 0; n < kTenths; ++n) {
            r.seen[std::size_t(n)] = number(rows, row, 12 + n);
            r.reachedAt[std::size_t(n)] = number(rows, row, 22 + n);
        }
        stored.firstFailedAt = optionalText(rows, row, 32);
        stored.resentCount = number(rows, row, 33);
        // The report lives only for this pass, so a visitor must copy what it wants to keep.
        visit(stored);
    }
    return true;
}

// Works like forEachReport(), with its column numbers bound to the order in kSelectRejections.
bool PostgresStore::forEachRejection(const std::function<void(const Rejection&)>& visit,
                                     std::string& error) {
    if (!connected(error))
        return false;
    const auto result = run(sql::kSelectRejections, {}, error);
    if (!result)
        return false;
    pg_result* rows = result->get();
    for (int row = 0; row < PQntuples(rows); ++row)
        visit({text(rows, row, 0), text(rows, row, 1), bytes(rows, row, 2), text(rows, row, 3),
               optionalText(rows, row, 4)});
    return true;
}

} // namespace kavo::collector
