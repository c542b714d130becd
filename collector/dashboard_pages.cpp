/*
 * Writes the dashboard's HTML pages as strings. Each public page function builds its tables from
 * already computed rows, adds links to the JSON and CSV forms of the same data and passes the body
 * to page(), which adds the head, style, navigation and heading. Escaping happens in html() and
 * link(); cell() and page() insert their markup arguments unchanged, so text has to be escaped
 * before it reaches them. The link functions use the paths and query keys that the dashboard's
 * routing reads.
 */
#include "collector/dashboard_pages.h"

#include "collector/dashboard_charts.h"
#include "collector/web_text.h"

#include <algorithm>
#include <cstdio>

namespace kavo::collector {

namespace {

// Placed inline in each page, so no second request for a style sheet is needed. The class names
// match those written below and in DashboardCharts: n for number columns, strip and chart for the
// SVG.
constexpr const char* kStyle =
    "body{font-family:\"Noto Sans KR\",\"Noto Sans CJK KR\",\"NanumGothic\",\"Nanum Gothic\","
    "\"Malgun Gothic\",\"Apple SD Gothic Neo\",sans-serif;margin:24px;color:#222;"
    "background:#fbfaf6}"
    "h1{font-size:22px;margin:0 0 12px}h2{font-size:17px;margin:20px 0 8px}"
    "nav{margin-bottom:14px;font-size:14px}nav a{margin-right:6px}"
    "table{border-collapse:collapse;font-size:14px}"
    "th,td{padding:4px 10px;border-bottom:1px solid #ddd;text-align:left}"
    "td.n,th.n{text-align:right;font-variant-numeric:tabular-nums}"
    "svg.strip{vertical-align:middle}"
    ".charts{display:flex;flex-wrap:wrap;gap:18px}"
    "figure.chart{margin:0}figcaption{font-size:13px;margin-bottom:4px}"
    ".note{font-size:12px;color:#666}.links{font-size:13px;margin-top:14px}";

std::string html(const std::string& text) {
    return WebText::html(text);
}

// Takes both arguments unescaped and escapes them itself; passing text that went through html()
// already would escape it twice. The "&" between query keys is therefore written plainly by
// callers.
std::string link(const std::string& address, const std::string& text) {
    return "<a href=\"" + html(address) + "\">" + html(text) + "</a>";
}

// Whole percents: 2 of 3 gives "67%". With nobody to count the result is a dash, so an empty unit
// does not look like one that scored 0%.
std::string percent(std::int64_t part, std::int64_t whole) {
    if (whole <= 0)
        return "–";
    char text[16];
    std::snprintf(text, sizeof text, "%.0f%%", 100.0 * double(part) / double(whole));
    return text;
}

// Inserts text as markup, because many cells hold links or charts. Plain text from the data must
// go through html() first.
std::string cell(const std::string& text, bool number = false) {
    return std::string(number ? "<td class=\"n\">" : "<td>") + text + "</td>";
}

// The title is escaped here and used twice, in the head and as the heading. navigation and body
// are markup; navigation follows the "Lectures" link, so it brings its own separator.
std::string page(const std::string& title, const std::string& navigation, const std::string& body) {
    return "<!DOCTYPE html>\n<html lang=\"ko\"><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width\"><title>" +
           html(title) + " – kavo</title><style>" + kStyle + "</style></head><body><nav>" +
           link(kDashboardRoot, "Lectures") + navigation + "</nav><h1>" + html(title) + "</h1>" +
           body + "</body></html>\n";
}

// Gives fractions from 0 to 1 for heatStrip(), not percents. A unit without viewers gets zeros,
// which avoids a division by zero and draws the palest cells.
std::array<double, kTenths> reachShares(const UnitRow& unit) {
    std::array<double, kTenths> shares{};
    for (std::size_t n = 0; n < kTenths; ++n)
        shares[n] = unit.viewers > 0 ? double(unit.reached[n]) / double(unit.viewers) : 0.0;
    return shares;
}

std::string apiLinks(const std::string& json, const std::string& csv) {
    return "<p class=\"links\">" + link(json, "JSON") + " · " + link(csv, "CSV") + "</p>";
}

// Only the value is encoded, so key has to be a plain literal. Encoding keeps an "&" or "=" inside
// a code from being read as a separator when the link is followed.
std::string query(const std::string& key, const std::string& value) {
    return key + "=" + WebText::queryValue(value);
}

} // namespace

// Must stay in step with Dashboard::route(), which looks for the page "lecture" and the key lcd;
// the two functions below depend on it in the same way.
std::string DashboardPages::lectureLink(const std::string& lectureCode) {
    return std::string(kDashboardRoot) + "lecture?" + query("lcd", lectureCode);
}

std::string DashboardPages::unitLink(const std::string& lectureCode, const std::string& unitCode) {
    return std::string(kDashboardRoot) + "unit?" + query("lcd", lectureCode) + "&" +
           query("ucd", unitCode);
}

std::string DashboardPages::viewerLink(const std::string& userId) {
    return std::string(kDashboardRoot) + "viewer?" + query("id", userId);
}

std::string DashboardPages::lectureList(const std::vector<LectureRow>& lectures) {
    std::string body = "<table id=\"lectures\"><thead><tr><th>Lecture</th><th class=\"n\">Units"
                       "</th><th class=\"n\">Viewers</th><th class=\"n\">Reports</th><th>Last "
                       "report</th></tr></thead><tbody>";
    for (const LectureRow& row : lectures)
        body += "<tr>" + cell(link(lectureLink(row.lectureCode), row.lectureCode)) +
                cell(std::to_string(row.units), true) + cell(std::to_string(row.viewers), true) +
                cell(std::to_string(row.reports), true) + cell(html(row.lastReceived)) + "</tr>";
    body += "</tbody></table>";
    // The table head is written even without rows, and the note follows it.
    if (lectures.empty())
        body += "<p>No reports yet.</p>";
    // These addresses carry no query, since the list covers all lectures.
    const std::string root(kDashboardRoot);
    body += "<p class=\"links\">" + link(root + "api/lectures", "JSON") + " · " +
            link(root + "csv/lectures.csv", "CSV") + " · " +
            link(root + "csv/reports.csv", "every report (CSV)") + "</p>";
    return page("Lectures", "", body);
}

// The codes of the links come from lectureCode, not from the rows, so units has to hold rows of
// that lecture only.
std::string DashboardPages::lecture(const std::string& lectureCode,
                                    const std::vector<UnitRow>& units) {
    std::string body =
        "<table id=\"units\"><thead><tr><th>Unit</th><th class=\"n\">Viewers</th><th "
        "class=\"n\">Reports</th><th class=\"n\">Completed</th><th>Reached, by tenth</th></tr>"
        "</thead><tbody>";
    for (const UnitRow& row : units) {
        body += "<tr>" + cell(link(unitLink(lectureCode, row.unitCode), row.unitCode)) +
                cell(std::to_string(row.viewers), true) + cell(std::to_string(row.reports), true) +
                cell(percent(row.completed, row.viewers), true) +
                cell(DashboardCharts::heatStrip(reachShares(row),
                                                "reached by tenth, " + row.unitCode)) +
                "</tr>";
    }
    body += "</tbody></table><p class=\"note\">Viewers: distinct IDs. Completed: the viewer's "
            "latest report reached the last tenth. Reached: in any of the viewer's reports.</p>";
    // One query for both links, so the JSON and the CSV are asked for the same lecture as the
    // page.
    const std::string q = query("lcd", lectureCode);
    body += apiLinks(std::string(kDashboardRoot) + "api/lecture?" + q,
                     std::string(kDashboardRoot) + "csv/units.csv?" + q);
    return page("Lecture " + lectureCode, "", body);
}

// Shows the same figures twice, as bar charts and as a table, then lists the viewers. The charts
// need percents prepared in arrays first, while the table formats the counts directly.
std::string DashboardPages::unit(const UnitDetail& detail) {
    const UnitRow& row = detail.row;
    // All start without a value. Where the denominator is 0 they stay so, and bars() leaves out
    // the bar instead of drawing a zero.
    std::array<std::optional<double>, kTenths> reach, skipped, stops;
    double latest = 0;
    std::int64_t stopped = 0;
    // The whole for the stop shares is the sum of the counted stops, not the number of viewers, so
    // stopsUnknown has no part in it. Counts of 1 and 3 give 25% and 75%.
    for (std::int64_t count : detail.stops)
        stopped += count;
    for (std::size_t n = 0; n < kTenths; ++n) {
        if (row.viewers > 0) {
            reach[n] = 100.0 * double(row.reached[n]) / double(row.viewers);
            skipped[n] = 100.0 * double(row.skipped[n]) / double(row.viewers);
        }
        if (stopped > 0)
            stops[n] = 100.0 * double(detail.stops[n]) / double(stopped);
        // The largest median becomes the top of its chart, so its bar is full height. With no
        // medians it stays 0, which bars() accepts as top.
        latest = std::max(latest, detail.medianSeconds[n].value_or(0.0));
    }
    // A negative length is shown as 0 here; the JSON passes it on unchanged.
    std::string body = "<p id=\"summary\">" + std::to_string(row.viewers) + " viewers, " +
                       std::to_string(row.reports) + " reports, " +
                       percent(row.completed, row.viewers) + " completed. Length taken as " +
                       std::to_string(std::max<std::int64_t>(detail.length, 0)) +
                       " s (the furthest stop reported).</p>";
    body += "<div class=\"charts\">" +
            DashboardCharts::bars(reach, 100, "Reached (% of viewers, any report)", "%") +
            DashboardCharts::bars(detail.medianSeconds, latest,
                                  "Median second after opening (latest report)", " s") +
            DashboardCharts::bars(skipped, 100, "Skipped (% of viewers, any report)", "%") +
            DashboardCharts::bars(stops, 100, "Stopped in (% of latest reports)", "%") + "</div>";
    body += "<h2>By tenth</h2><table id=\"tenths\"><thead><tr><th class=\"n\">Tenth</th><th "
            "class=\"n\">Reached</th><th class=\"n\">Median second</th><th "
            "class=\"n\">Skipped</th><th class=\"n\">Stopped</th></tr></thead><tbody>";
    for (std::size_t n = 0; n < kTenths; ++n) {
        // The dash stays when the tenth has no median. The array also has room for the formatted
        // number that may replace it.
        char median[32] = "–";
        if (detail.medianSeconds[n])
            std::snprintf(median, sizeof median, "%.1f", *detail.medianSeconds[n]);
        // The stop column holds the plain count, where the chart above shows its share.
        body += "<tr>" + cell(std::to_string(n + 1), true) +
                cell(percent(row.reached[n], row.viewers), true) + cell(median, true) +
                cell(percent(row.skipped[n], row.viewers), true) +
                cell(std::to_string(detail.stops[n]), true) + "</tr>";
    }
    body += "</tbody></table>";
    // Explains why the stop counts can add up to less than the number of viewers.
    if (detail.stopsUnknown > 0)
        body += "<p class=\"note\">" + std::to_string(detail.stopsUnknown) +
                " latest reports had no player (ET −1).</p>";
    body += "<h2>Viewers</h2><table id=\"viewers\"><thead><tr><th>ID</th><th "
            "class=\"n\">Reports</th><th>Completed</th><th class=\"n\">Stopped at</th><th>"
            "Tenths reached</th></tr></thead><tbody>";
    // A negative stop position is shown as a dash; 0 is a real position and reads "0 s".
    for (const ViewerUnitRow& viewer : detail.viewers)
        body +=
            "<tr>" + cell(link(viewerLink(viewer.userId), viewer.userId)) +
            cell(std::to_string(viewer.reports), true) + cell(viewer.completed ? "yes" : "no") +
            cell(viewer.endPosition < 0 ? "–" : std::to_string(viewer.endPosition) + " s", true) +
            cell(DashboardCharts::markStrip(viewer.reached)) + "</tr>";
    body += "</tbody></table>";
    // The list arrives already shortened; this only tells the reader so.
    if (detail.viewersCut)
        body += "<p class=\"note\">The first " + std::to_string(kViewersListed) +
                " viewers by ID; the CSV holds them all.</p>";
    // Both codes are needed, because the unit page and its API answer 400 when either is missing.
    const std::string q = query("lcd", row.lectureCode) + "&" + query("ucd", row.unitCode);
    body += apiLinks(std::string(kDashboardRoot) + "api/unit?" + q,
                     std::string(kDashboardRoot) + "csv/tenths.csv?" + q);
    // The only page with a second step in its navigation, leading back to the lecture that holds
    // the unit.
    return page("Unit " + row.unitCode,
                " › " + link(lectureLink(row.lectureCode), "Lecture " + row.lectureCode), body);
}

// Two tables for one viewer: totals by lecture, then a row per unit. The rows come in the order
// given by detail and are not sorted here.
std::string DashboardPages::viewer(const ViewerDetail& detail) {
    std::string body = "<table id=\"viewer-lectures\"><thead><tr><th>Lecture</th><th "
                       "class=\"n\">Units opened</th><th class=\"n\">Units completed</th><th "
                       "class=\"n\">Reports</th></tr></thead><tbody>";
    for (const ViewerLectureRow& row : detail.lectures)
        body += "<tr>" + cell(link(lectureLink(row.lectureCode), row.lectureCode)) +
                cell(std::to_string(row.unitsOpened), true) +
                cell(std::to_string(row.unitsCompleted), true) +
                cell(std::to_string(row.reports), true) + "</tr>";
    body += "</tbody></table><h2>Units</h2><table id=\"viewer-units\"><thead><tr><th>Lecture"
            "</th><th>Unit</th><th class=\"n\">Reports</th><th>Completed</th><th "
            "class=\"n\">Stopped at</th><th>Tenths reached</th></tr></thead><tbody>";
    // The lecture code is plain text in this table, so it is escaped by hand; the unit code beside
    // it is escaped by link(). The unit link takes both codes from the row, since one viewer's
    // units can belong to different lectures.
    for (const ViewerUnitRow& row : detail.units)
        body += "<tr>" + cell(html(row.lectureCode)) +
                cell(link(unitLink(row.lectureCode, row.unitCode), row.unitCode)) +
                cell(std::to_string(row.reports), true) + cell(row.completed ? "yes" : "no") +
                cell(row.endPosition < 0 ? "–" : std::to_string(row.endPosition) + " s", true) +
                cell(DashboardCharts::markStrip(row.reached)) + "</tr>";
    body += "</tbody></table>";
    const std::string q = query("id", detail.userId);
    body += apiLinks(std::string(kDashboardRoot) + "api/viewer?" + q,
                     std::string(kDashboardRoot) + "csv/viewer-units.csv?" + q);
    return page("Viewer " + detail.userId, "", body);
}

// Serves sign-in refusals and errors alike. text is escaped, so a database message or a code taken
// from the address can be passed in as it is, but markup in it would show as text.
std::string DashboardPages::message(const std::string& title, const std::string& text) {
    return page(title, "", "<p>" + html(text) + "</p>");
}

} // namespace kavo::collector
