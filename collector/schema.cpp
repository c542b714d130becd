/*
 * Holds the tables as an ordered list of migration steps and turns a version number into the SQL
 * still to be run. The list's length is the current version, so appending a step raises it with no
 * other edit. The statements are kept with markers, which are filled in for the dialect each time
 * they are asked for. Only text is produced here: running it and recording the new version is the
 * caller's part.
 */
#include "collector/schema.h"

namespace kavo::collector {

namespace {

// Step n brings a database from version n to n + 1. A step is never changed once released:
// a change of the tables is a new step.
const std::vector<std::vector<std::string_view>>& steps() {
    // Order matters within a step: a table comes before its indexes, and reports before resends,
    // which refers to it.
    static const std::vector<std::vector<std::string_view>> all = {
        {
            "CREATE TABLE reports ("
            " id {id},"
            " received_at TEXT NOT NULL,"
            " request_path TEXT NOT NULL,"
            " raw_query {bytes} NOT NULL,"
            " raw_digest TEXT NOT NULL,"
            " user_id TEXT NOT NULL,"
            " lecture_req_num TEXT NOT NULL,"
            " history_flag INTEGER NOT NULL,"
            " server_ip TEXT NOT NULL,"
            " lecture_code TEXT NOT NULL,"
            " unit_code TEXT NOT NULL,"
            " time_text TEXT NOT NULL,"
            " end_position INTEGER NOT NULL,"
            " b1 INTEGER NOT NULL, b2 INTEGER NOT NULL, b3 INTEGER NOT NULL,"
            " b4 INTEGER NOT NULL, b5 INTEGER NOT NULL, b6 INTEGER NOT NULL,"
            " b7 INTEGER NOT NULL, b8 INTEGER NOT NULL, b9 INTEGER NOT NULL,"
            " b10 INTEGER NOT NULL,"
            " t1 INTEGER NOT NULL, t2 INTEGER NOT NULL, t3 INTEGER NOT NULL,"
            " t4 INTEGER NOT NULL, t5 INTEGER NOT NULL, t6 INTEGER NOT NULL,"
            " t7 INTEGER NOT NULL, t8 INTEGER NOT NULL, t9 INTEGER NOT NULL,"
            " t10 INTEGER NOT NULL,"
            " first_failed_at TEXT,"
            " resent_count INTEGER NOT NULL DEFAULT 0,"
            " last_resent_at TEXT)",
            "CREATE INDEX reports_raw_digest ON reports (raw_digest)",
            "CREATE INDEX reports_lecture_unit ON reports (lecture_code, unit_code)",
            "CREATE INDEX reports_user ON reports (user_id)",
            "CREATE TABLE resends ("
            " id {id},"
            " report_id BIGINT NOT NULL REFERENCES reports (id),"
            " received_at TEXT NOT NULL,"
            " failed_since TEXT)",
            "CREATE INDEX resends_report ON resends (report_id)",
            "CREATE TABLE rejected ("
            " id {id},"
            " received_at TEXT NOT NULL,"
            " request_path TEXT NOT NULL,"
            " raw_query {bytes} NOT NULL,"
            " reason TEXT NOT NULL,"
            " resent_since TEXT)",
        },
        {
            // The viewing figures: a viewer's reports of a unit lie together, with what the
            // figures read, so that a lecture's figures are read from the index alone.
            "CREATE INDEX reports_viewing ON reports (lecture_code, unit_code, user_id, id, b1,"
            " b2, b3, b4, b5, b6, b7, b8, b9, b10)",
            "CREATE INDEX reports_lecture_user ON reports (lecture_code, user_id)",
            // Its first columns are the new index's.
            "DROP INDEX reports_lecture_unit",
        },
    };
    return all;
}

std::string replaced(std::string text, std::string_view marker, std::string_view with) {
    // The search goes on behind the inserted text, so a replacement that itself held the marker
    // could not make the loop run for ever.
    for (std::size_t at = text.find(marker); at != std::string::npos;
         at = text.find(marker, at + with.size()))
        text.replace(at, marker.size(), with);
    return text;
}

} // namespace

int Schema::currentVersion() {
    // With two steps this is 2, the version a database has once both have run.
    return int(steps().size());
}

std::vector<std::string> Schema::stepsFrom(int version, Dialect dialect) {
    const bool sqlite = dialect == Dialect::Sqlite;
    std::vector<std::string> statements;
    // The version is also the index of the first step to run: 0 gives both steps, 1 only the
    // second, and 2 or more an empty list. A negative version counts as 0.
    for (int step = version < 0 ? 0 : version; step < currentVersion(); ++step)
        for (std::string_view statement : steps()[std::size_t(step)]) {
            std::string text(statement);
            text = replaced(text, "{id}",
                            sqlite ? "INTEGER PRIMARY KEY AUTOINCREMENT"
                                   : "BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY");
            text = replaced(text, "{bytes}", sqlite ? "BLOB" : "BYTEA");
            statements.push_back(std::move(text));
        }
    return statements;
}

std::string Schema::placeholders(std::string_view sql, Dialect dialect) {
    std::string text(sql);
    // PostgreSQL takes the text as it is. For SQLite "$2" becomes "?2", which keeps its number, so
    // a parameter used twice is still bound once. Each "$" is changed, even inside a quoted
    // string, so a statement may use it for placeholders only.
    if (dialect == Dialect::Sqlite)
        for (char& c : text)
            if (c == '$')
                c = '?';
    return text;
}

} // namespace kavo::collector
