/*
 * Turns one dashboard request into one Page. answer() checks access, redirects the bare root, then
 * takes the mutex and hands the rest of the path to route(), which reads the query, makes sure the
 * shared connection is open and picks the CSV, JSON or HTML form of the figures. Callers ask
 * owns() first, because answer() cuts the root off the path without checking that it is there. The
 * lock is held for the whole of route(), so m_reader has one user at a time.
 */
#include "collector/dashboard.h"

#include "collector/dashboard_json.h"
#include "collector/dashboard_pages.h"
#include "collector/figure_tables.h"
#include "collector/text_decoding.h"

#include <map>

namespace kavo::collector {

namespace {

constexpr const char* kHtml = "text/html; charset=utf-8";
constexpr const char* kJson = "application/json; charset=utf-8";
constexpr const char* kCsv = "text/csv; charset=utf-8";
// Compared with the path after the dashboard root is cut off, hence no leading slash.
constexpr std::string_view kApi = "api/";
constexpr std::string_view kCsvFolder = "csv/";

using Parameters = std::map<std::string, std::string, std::less<>>;

// The query's values, decoded as the report's texts are; nothing when one cannot be decoded.
std::optional<Parameters> parameters(std::string_view query) {
    // For "lcd=A&&lcd=B&ucd" the empty pair is skipped, lcd stays A because emplace keeps the
    // first of two equal keys, and ucd, having no equals sign, is decoded from an empty text.
    Parameters values;
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        // The last pair has no "&" after it and leaves an empty view, which ends the loop.
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (pair.empty())
            continue;
        const std::size_t equals = pair.find('=');
        const DecodedText key = TextDecoding::decodeValue(pair.substr(0, equals));
        const DecodedText value = TextDecoding::decodeValue(
            equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1));
        if (!key.utf8 || !value.utf8)
            return std::nullopt;
        values.emplace(*key.utf8, *value.utf8);
    }
    return values;
}

// A key that is present with an empty value counts as missing, so "lcd=" gets the same answer as
// no lcd at all and callers test one case.
std::optional<std::string> value(const Parameters& values, std::string_view key) {
    const auto found = values.find(key);
    if (found == values.end() || found->second.empty())
        return std::nullopt;
    return found->second;
}

Page answerWith(int status, const char* type, std::string body) {
    return {status, type, std::move(body), {}};
}

// A failure in the form the asker reads: a page, or JSON for the API.
Page failure(bool api, int status, const std::string& title, const std::string& text) {
    // JSON carries only the text; the title is used by the HTML page alone.
    if (api)
        return answerWith(status, kJson, DashboardJson::error(text));
    return answerWith(status, kHtml, DashboardPages::message(title, text));
}

} // namespace

Dashboard::Dashboard(std::string database, AdminAccess access, ReportsCsv reportsCsv)
    : m_database(std::move(database)), m_access(std::move(access)),
      m_reportsCsv(std::move(reportsCsv)) {}

bool Dashboard::owns(std::string_view path) {
    return path == "/kavo" || path.starts_with(kDashboardRoot);
}

Page Dashboard::answer(const DashboardRequest& request) {
    // Access comes before everything else, so even the redirect below is given only to an admitted
    // request.
    if (!m_access.admits(request.authorization)) {
        Page refused =
            answerWith(401, kHtml, DashboardPages::message("Sign in", m_access.refusal()));
        refused.headers.emplace_back("WWW-Authenticate", AdminAccess::challenge());
        return refused;
    }
    if (request.path == "/kavo") {
        Page moved = answerWith(301, kHtml, "");
        moved.headers.emplace_back("Location", kDashboardRoot);
        return moved;
    }
    // Held until the page is built: the figures are read through m_reader, which reader() may also
    // be creating during this call.
    std::lock_guard lock(m_mutex);
    Page answer =
        route(request.path.substr(std::string_view(kDashboardRoot).size()), request.query);
    // Added here rather than in route(), so they go on whatever it returns, error pages included.
    answer.headers.emplace_back("Cache-Control", "no-store");
    answer.headers.emplace_back("X-Content-Type-Options", "nosniff");
    return answer;
}

// Opens the connection on the first request that needs it and keeps it for later ones. m_reader is
// set only after open() succeeds, so a failed open is tried again on the next request. Call it
// with m_mutex held.
bool Dashboard::reader(std::string& error) {
    if (m_reader)
        return true;
    std::unique_ptr<SqlReader> opened = makeSqlReader(m_database);
    if (!opened->open(error))
        return false;
    m_reader = std::move(opened);
    return true;
}

// Picks the answer by the path below the root. The query is checked before the database is opened,
// so a malformed address gets 400 even when the database is down. Errors take the form that was
// asked for: JSON under "api/", a page elsewhere.
Page Dashboard::route(std::string_view path, std::string_view query) {
    const bool api = path.starts_with(kApi);
    const std::optional<Parameters> values = parameters(query);
    if (!values)
        return failure(api, 400, "Bad address", "The address's query cannot be read.");
    std::string error;
    if (!reader(error))
        return failure(api, 503, "Database unavailable", error);
    ViewingFigures figures(*m_reader);
    // With the prefix gone, "api/unit" and "unit" share one branch below and differ only in how
    // the result is written.
    const std::string_view page = api ? path.substr(kApi.size()) : path;

    // Tests path, not page, so "api/csv/..." does not come in here.
    if (path.starts_with(kCsvFolder)) {
        std::string_view name = path.substr(kCsvFolder.size());
        if (!name.ends_with(".csv"))
            return failure(false, 404, "Not found", "No such table.");
        name.remove_suffix(4);
        // Served by the callback given to the constructor, not by FigureTables. Without a callback
        // the name goes on to the isName() check like any other.
        if (name == "reports" && m_reportsCsv) {
            std::string out;
            if (!m_reportsCsv(out, error))
                return failure(false, 503, "Database unavailable", error);
            return answerWith(200, kCsv, std::move(out));
        }
        if (!FigureTables::isName(name))
            return failure(false, 404, "Not found", "No such table.");
        FigureTable table;
        const TableFilter filter{value(*values, "lcd"), value(*values, "ucd"),
                                 value(*values, "id")};
        if (!FigureTables::make(figures, name, filter, table, error))
            return failure(false, 503, "Database unavailable", error);
        return answerWith(200, kCsv, FigureTables::csv(table));
    }

    if (page.empty() || page == "lectures") {
        // The empty path is the HTML front page; the API has no such document and names "lectures"
        // in full.
        if (page.empty() && api)
            return failure(true, 404, "Not found", "No such page.");
        std::vector<LectureRow> rows;
        if (!figures.lectures(rows, error))
            return failure(api, 503, "Database unavailable", error);
        return api ? answerWith(200, kJson, DashboardJson::lectureList(rows))
                   : answerWith(200, kHtml, DashboardPages::lectureList(rows));
    }
    if (page == "lecture") {
        const std::optional<std::string> lecture = value(*values, "lcd");
        if (!lecture)
            return failure(api, 400, "Bad address", "Which lecture? Give lcd=CODE.");
        std::vector<UnitRow> rows;
        if (!figures.units(*lecture, rows, error))
            return failure(api, 503, "Database unavailable", error);
        // A lecture without rows is answered as not found, not as an empty table.
        if (rows.empty())
            return failure(api, 404, "Not found", "No reports of lecture " + *lecture + ".");
        return api ? answerWith(200, kJson, DashboardJson::lecture(*lecture, rows))
                   : answerWith(200, kHtml, DashboardPages::lecture(*lecture, rows));
    }
    if (page == "unit") {
        const std::optional<std::string> lecture = value(*values, "lcd");
        const std::optional<std::string> unit = value(*values, "ucd");
        if (!lecture || !unit)
            return failure(api, 400, "Bad address", "Which unit? Give lcd=CODE&ucd=CODE.");
        UnitDetail detail;
        // false covers two cases, told apart by the text: error still empty means there is nothing
        // for these codes (404), a filled one means the read failed (503). This relies on error
        // being empty up to here.
        if (!figures.unit(*lecture, *unit, detail, error))
            return error.empty()
                       ? failure(api, 404, "Not found", "No reports of unit " + *unit + ".")
                       : failure(api, 503, "Database unavailable", error);
        return api ? answerWith(200, kJson, DashboardJson::unit(detail))
                   : answerWith(200, kHtml, DashboardPages::unit(detail));
    }
    if (page == "viewer") {
        const std::optional<std::string> user = value(*values, "id");
        if (!user)
            return failure(api, 400, "Bad address", "Which viewer? Give id=ID.");
        ViewerDetail detail;
        if (!figures.viewer(*user, detail, error))
            return error.empty()
                       ? failure(api, 404, "Not found", "No reports of viewer " + *user + ".")
                       : failure(api, 503, "Database unavailable", error);
        return api ? answerWith(200, kJson, DashboardJson::viewer(detail))
                   : answerWith(200, kHtml, DashboardPages::viewer(detail));
    }
    return failure(api, 404, "Not found", "No such page.");
}

} // namespace kavo::collector
