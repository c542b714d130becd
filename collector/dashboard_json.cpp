/*
 * Builds each JSON document by joining strings; no tree is kept in between. The public functions
 * write the outer object and its arrays, and the helpers write single values and the row objects
 * that several documents share. Texts go through str(), which quotes and escapes them, while
 * numbers, flags and null are written bare. Commas are placed by hand: each loop puts one before
 * every element but the first.
 */
#include "collector/dashboard_json.h"

#include "collector/report_export.h"

#include <cstdio>

namespace kavo::collector {

namespace {

// A ready-made member without commas around it; callers add them. It describes how the figures are
// counted elsewhere, so it has to change together with them.
constexpr const char* kUnitReads =
    "\"reads\":{\"viewers\":\"all\",\"reports\":\"all\",\"completed\":\"latest\","
    "\"reached\":\"all\",\"skipped\":\"all\",\"median_seconds\":\"latest\","
    "\"stopped\":\"latest\"}";
constexpr const char* kViewerReads =
    "\"reads\":{\"reports\":\"all\",\"completed\":\"latest\",\"end_position\":\"latest\","
    "\"reached\":\"all\"}";

std::string str(const std::string& text) {
    return ReportExport::jsonString(text);
}

std::string num(std::int64_t value) {
    return std::to_string(value);
}

// Ten significant digits without trailing zeros: 12.5 stays "12.5" and 7.0 becomes "7".
std::string real(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

// A fraction from 0 to 1 when part is within whole, with four decimals: 3 of 8 gives 0.3750.
// Without a whole there is no share, and null keeps that apart from a true 0.
std::string shareOf(std::int64_t part, std::int64_t whole) {
    if (whole <= 0)
        return "null";
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", double(part) / double(whole));
    return text;
}

std::string counts(const TenthCounts& values) {
    std::string out = "[";
    for (std::size_t n = 0; n < values.size(); ++n)
        out += (n ? "," : "") + num(values[n]);
    return out + "]";
}

// Shares keep the order of the counts, and with whole at 0 every entry is null, so the array
// length does not change.
std::string shares(const TenthCounts& values, std::int64_t whole) {
    std::string out = "[";
    for (std::size_t n = 0; n < values.size(); ++n)
        out += (n ? "," : "") + shareOf(values[n], whole);
    return out + "]";
}

std::string marks(const std::array<bool, kTenths>& reached) {
    std::string out = "[";
    // The explicit std::string is needed because both operands would otherwise be plain character
    // pointers, which cannot be added.
    for (std::size_t n = 0; n < reached.size(); ++n)
        out += std::string(n ? "," : "") + (reached[n] ? "true" : "false");
    return out + "]";
}

// Used for the rows of a lecture and for the summary of a unit, so a new field appears in both. It
// leaves out the lecture code, which the surrounding document states. Counts stand beside their
// shares, and the shares are all taken of row.viewers.
std::string unitObject(const UnitRow& row) {
    return "{\"unit\":" + str(row.unitCode) + ",\"viewers\":" + num(row.viewers) +
           ",\"reports\":" + num(row.reports) + ",\"completed\":" + num(row.completed) +
           ",\"completion\":" + shareOf(row.completed, row.viewers) +
           ",\"reached\":" + counts(row.reached) +
           ",\"reached_share\":" + shares(row.reached, row.viewers) +
           ",\"skipped\":" + counts(row.skipped) +
           ",\"skipped_share\":" + shares(row.skipped, row.viewers) + "}";
}

// Carries viewer, lecture and unit together because it serves both the viewers of one unit and the
// units of one viewer. A negative end_position is passed on as it is, where the HTML pages show a
// dash.
std::string viewerUnitObject(const ViewerUnitRow& row) {
    return "{\"viewer\":" + str(row.userId) + ",\"lecture\":" + str(row.lectureCode) +
           ",\"unit\":" + str(row.unitCode) + ",\"reports\":" + num(row.reports) +
           ",\"completed\":" + (row.completed ? "true" : "false") +
           ",\"end_position\":" + num(row.endPosition) +
           ",\"last_received\":" + str(row.lastReceived) + ",\"reached\":" + marks(row.reached) +
           "}";
}

} // namespace

std::string DashboardJson::lectureList(const std::vector<LectureRow>& lectures) {
    std::string out = "{\"lectures\":[";
    for (std::size_t i = 0; i < lectures.size(); ++i) {
        const LectureRow& row = lectures[i];
        out += std::string(i ? "," : "") + "{\"lecture\":" + str(row.lectureCode) +
               ",\"units\":" + num(row.units) + ",\"viewers\":" + num(row.viewers) +
               ",\"reports\":" + num(row.reports) + ",\"last_received\":" + str(row.lastReceived) +
               "}";
    }
    return out + "]}\n";
}

std::string DashboardJson::lecture(const std::string& lectureCode,
                                   const std::vector<UnitRow>& units) {
    // kUnitReads stands between two members, so the commas on both sides are written here.
    std::string out = "{\"lecture\":" + str(lectureCode) + "," + kUnitReads + ",\"units\":[";
    for (std::size_t i = 0; i < units.size(); ++i)
        out += (i ? "," : "") + unitObject(units[i]);
    return out + "]}\n";
}

std::string DashboardJson::unit(const UnitDetail& detail) {
    const UnitRow& row = detail.row;
    std::string out = "{\"lecture\":" + str(row.lectureCode) + "," + kUnitReads +
                      ",\"summary\":" + unitObject(row) +
                      ",\"length_seconds\":" + num(detail.length) +
                      ",\"stops_without_player\":" + num(detail.stopsUnknown) + ",\"tenths\":[";
    // Gathers the parallel arrays into one object per tenth, numbered from 1 although the arrays
    // start at 0. A tenth without a median gets null, which a reader can tell from a median of 0
    // seconds.
    for (std::size_t n = 0; n < kTenths; ++n) {
        const std::optional<double>& median = detail.medianSeconds[n];
        out += std::string(n ? "," : "") + "{\"tenth\":" + num(std::int64_t(n + 1)) +
               ",\"reached\":" + num(row.reached[n]) +
               ",\"median_seconds\":" + (median ? real(*median) : "null") +
               ",\"skipped\":" + num(row.skipped[n]) + ",\"stopped\":" + num(detail.stops[n]) + "}";
    }
    out += "],\"viewers\":[";
    for (std::size_t i = 0; i < detail.viewers.size(); ++i)
        out += (i ? "," : "") + viewerUnitObject(detail.viewers[i]);
    // Tells the reader whether the viewers array is only part of the list.
    return out + "],\"viewers_cut\":" + (detail.viewersCut ? "true" : "false") + "}\n";
}

std::string DashboardJson::viewer(const ViewerDetail& detail) {
    // Uses the viewer's own set of "reads", since these documents hold no skipped, median or stop
    // figures.
    std::string out = "{\"viewer\":" + str(detail.userId) + "," + kViewerReads + ",\"lectures\":[";
    for (std::size_t i = 0; i < detail.lectures.size(); ++i) {
        const ViewerLectureRow& row = detail.lectures[i];
        out += std::string(i ? "," : "") + "{\"lecture\":" + str(row.lectureCode) +
               ",\"units_opened\":" + num(row.unitsOpened) +
               ",\"units_completed\":" + num(row.unitsCompleted) +
               ",\"reports\":" + num(row.reports) + "}";
    }
    out += "],\"units\":[";
    for (std::size_t i = 0; i < detail.units.size(); ++i)
        out += (i ? "," : "") + viewerUnitObject(detail.units[i]);
    return out + "]}\n";
}

std::string DashboardJson::error(const std::string& message) {
    return "{\"error\":" + str(message) + "}\n";
}

} // namespace kavo::collector
