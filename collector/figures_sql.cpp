#include "collector/figures_sql.h"

#include "collector/report.h"

namespace kavo::collector::figures_sql {

namespace {

std::string where(Filter filter) {
    switch (filter) {
    case Filter::All:
        return "";
    case Filter::Lecture:
        return " WHERE lecture_code = $1";
    case Filter::Unit:
        return " WHERE lecture_code = $1 AND unit_code = $2";
    case Filter::User:
        return " WHERE user_id = $1";
    }
    return "";
}

std::string tenthList(const std::string& pattern) {
    std::string out;
    for (int n = 1; n <= kTenths; ++n) {
        std::string item = pattern;
        for (std::size_t at = item.find('#'); at != std::string::npos; at = item.find('#'))
            item.replace(at, 1, std::to_string(n));
        out += (n > 1 ? ", " : "") + item;
    }
    return out;
}

// One row per viewer and unit over every report: how many, the latest (by arrival), whether
// the latest reached the last tenth and the tenths reached in any of them. The latest's B10
// rides on its id (id·2 + B10, whose maximum is the latest's), so that no report needs to be
// looked up for it.
std::string viewings(Filter filter) {
    return "WITH v AS (SELECT lecture_code, unit_code, user_id, COUNT(*) AS reports,"
           " MAX(id) AS latest, MAX(id * 2 + b10) % 2 AS completed, " +
           tenthList("MAX(b#) AS r#") + " FROM reports" + where(filter) +
           " GROUP BY lecture_code, unit_code, user_id) ";
}

// Tenth n skipped: not reached, a later one reached.
std::string skippedSums() {
    std::string out;
    for (int n = 1; n <= kTenths; ++n) {
        std::string later;
        for (int k = n + 1; k <= kTenths; ++k)
            later += (k > n + 1 ? " + " : "") + ("v.r" + std::to_string(k));
        out += ", ";
        out += n == kTenths ? std::string("0")
                            : "SUM(CASE WHEN v.r" + std::to_string(n) + " = 0 AND " + later +
                                  " > 0 THEN 1 ELSE 0 END)";
    }
    return out;
}

// The latest report of each viewer of the unit $1, $2.
constexpr const char* kLatestOfUnit =
    "latest AS (SELECT r.* FROM reports r JOIN (SELECT MAX(id) AS id FROM reports"
    " WHERE lecture_code = $1 AND unit_code = $2 GROUP BY user_id) m ON r.id = m.id)";

std::string tenthCase(const char* column) {
    std::string out = "CASE tenths.n";
    for (int n = 1; n <= kTenths; ++n)
        out += " WHEN " + std::to_string(n) + " THEN l." + column + std::to_string(n);
    return out + " END";
}

} // namespace

std::string lectures() {
    // Each part reads one index in its order; the last report is looked up by its id.
    return "SELECT l.lecture_code, l.units, w.viewers, l.reports, r.received_at FROM"
           " (SELECT lecture_code, COUNT(DISTINCT unit_code) AS units, COUNT(*) AS reports,"
           " MAX(id) AS last FROM reports GROUP BY lecture_code) l"
           " JOIN (SELECT lecture_code, COUNT(*) AS viewers FROM (SELECT DISTINCT lecture_code,"
           " user_id FROM reports) d GROUP BY lecture_code) w ON w.lecture_code = l.lecture_code"
           " JOIN reports r ON r.id = l.last ORDER BY l.lecture_code";
}

std::string units(Filter filter) {
    return viewings(filter) +
           "SELECT v.lecture_code, v.unit_code, COUNT(*), SUM(v.reports), SUM(v.completed), " +
           tenthList("SUM(v.r#)") + skippedSums() +
           " FROM v GROUP BY v.lecture_code, v.unit_code"
           " ORDER BY v.lecture_code, v.unit_code";
}

std::string viewerUnits(Filter filter, int limit) {
    return viewings(filter) +
           "SELECT v.user_id, v.lecture_code, v.unit_code, v.reports, l.b10, l.end_position,"
           " l.received_at, " +
           tenthList("v.r#") +
           " FROM v JOIN reports l ON l.id = v.latest"
           " ORDER BY v.user_id, v.lecture_code, v.unit_code" +
           (limit > 0 ? " LIMIT " + std::to_string(limit) : "");
}

std::string viewerLectures(Filter filter) {
    return viewings(filter) +
           "SELECT v.user_id, v.lecture_code, COUNT(*), SUM(v.completed), SUM(v.reports)"
           " FROM v GROUP BY v.user_id, v.lecture_code"
           " ORDER BY v.user_id, v.lecture_code";
}

std::string medians(Dialect dialect) {
    std::string values;
    for (int n = 1; n <= kTenths; ++n)
        values += (n > 1 ? ", (" : "(") + std::to_string(n) + ")";
    const std::string times = std::string("WITH ") + kLatestOfUnit + ", tenths (n) AS (VALUES " +
                              values + "), times AS (SELECT tenths.n AS n, " + tenthCase("t") +
                              " AS t FROM latest l CROSS JOIN tenths WHERE " + tenthCase("b") +
                              " = 1) ";
    if (dialect == Dialect::Postgres)
        return times + "SELECT n, percentile_cont(0.5) WITHIN GROUP (ORDER BY t) FROM times"
                       " GROUP BY n ORDER BY n";
    // SQLite has no percentile: the middle one, or the mean of the middle two, by rank.
    return times + ", ranked AS (SELECT n, t, ROW_NUMBER() OVER (PARTITION BY n ORDER BY t) AS k,"
                   " COUNT(*) OVER (PARTITION BY n) AS c FROM times)"
                   " SELECT n, AVG(t) FROM ranked WHERE k = (c + 1) / 2 OR k = (c + 2) / 2"
                   " GROUP BY n ORDER BY n";
}

std::string stops() {
    const std::string share = "CAST(l.end_position AS BIGINT) * 10 / s.len";
    return std::string("WITH ") + kLatestOfUnit +
           ", span AS (SELECT MAX(end_position) AS len FROM reports"
           " WHERE lecture_code = $1 AND unit_code = $2)"
           " SELECT CASE WHEN l.end_position < 0 THEN -1 WHEN s.len <= 0 THEN 0 WHEN " +
           share + " >= 9 THEN 9 ELSE " + share +
           " END AS tenth, COUNT(*), MAX(s.len) FROM latest l CROSS JOIN span s"
           " GROUP BY 1 ORDER BY 1";
}

} // namespace kavo::collector::figures_sql
