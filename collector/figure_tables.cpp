/*
 * Turns the figures read through ViewingFigures into tables of text cells, and a finished table
 * into CSV. make() picks a builder by table name; the builder runs its query, applies what the
 * query leaves of the filter, sets the header and appends rows whose cells follow the header's
 * order. A failed query ends the builder with false and the error text. Nothing is kept between
 * calls but the constant list of names, and csv() works from the table alone.
 */
#include "collector/figure_tables.h"

#include "collector/report_export.h"

#include <cstdio>

namespace kavo::collector {

namespace {

std::string number(std::int64_t value) {
    return std::to_string(value);
}

// The suffix counts from 1, so "reached_" gives reached_1 up to reached_10, while the arrays that
// fill these columns are indexed from 0.
std::vector<std::string> numberedColumns(const std::string& stem) {
    std::vector<std::string> columns;
    for (int n = 1; n <= kTenths; ++n)
        columns.push_back(stem + std::to_string(n));
    return columns;
}

// Takes no filter: a lecture, unit or viewer given to make() does not narrow this table.
bool lectureTable(ViewingFigures& figures, FigureTable& table, std::string& error) {
    std::vector<LectureRow> rows;
    if (!figures.lectures(rows, error))
        return false;
    table.columns = {"lecture", "units", "viewers", "reports", "last_received"};
    for (const LectureRow& row : rows)
        table.rows.push_back({row.lectureCode, number(row.units), number(row.viewers),
                              number(row.reports), row.lastReceived});
    return true;
}

bool unitTable(ViewingFigures& figures, const TableFilter& filter, FigureTable& table,
               std::string& error) {
    std::vector<UnitRow> rows;
    if (!figures.units(filter.lectureCode, rows, error))
        return false;
    table.columns = {"lecture", "unit", "viewers", "reports", "completed", "completion"};
    // Header and cells are built apart and must keep one order: six fixed columns, the reached
    // tenths, then the skipped ones. A column added here needs its cell at the same place below,
    // since nothing compares the widths.
    for (const char* stem : {"reached_", "skipped_"})
        for (std::string& column : numberedColumns(stem))
            table.columns.push_back(std::move(column));
    for (const UnitRow& row : rows) {
        // The query narrows by lecture only, so the unit is matched here. Without a lecture in the
        // filter, the unit code is kept in every lecture that has it.
        if (filter.unitCode && row.unitCode != *filter.unitCode)
            continue;
        std::vector<std::string> cells = {
            row.lectureCode,       row.unitCode,
            number(row.viewers),   number(row.reports),
            number(row.completed), FigureTables::share(row.completed, row.viewers)};
        for (std::int64_t count : row.reached)
            cells.push_back(number(count));
        for (std::int64_t count : row.skipped)
            cells.push_back(number(count));
        table.rows.push_back(std::move(cells));
    }
    return true;
}

// A missing value becomes an empty cell, which keeps "no median" apart from a median of 0.0. One
// decimal is kept: 12.34 gives "12.3".
std::string seconds(const std::optional<double>& value) {
    if (!value)
        return "";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", *value);
    return text;
}

// Lists the units first, then asks for the detail of each one the filter keeps, so the cost grows
// by one call per unit. Medians, stops and length come from the detail, the counts from the list.
bool tenthTable(ViewingFigures& figures, const TableFilter& filter, FigureTable& table,
                std::string& error) {
    std::vector<UnitRow> units;
    if (!figures.units(filter.lectureCode, units, error))
        return false;
    table.columns = {"lecture",       "unit",           "tenth",   "viewers", "reached",
                     "reached_share", "median_seconds", "skipped", "stopped", "length_seconds"};
    for (const UnitRow& unit : units) {
        if (filter.unitCode && unit.unitCode != *filter.unitCode)
            continue;
        UnitDetail detail;
        // False has two meanings: with an error text the read failed and the table is given up,
        // without one the unit is left out. This needs `error` to be empty unless the call failed.
        if (!figures.unit(unit.lectureCode, unit.unitCode, detail, error)) {
            if (!error.empty())
                return false;
            continue; // gone since the list was read
        }
        // The index counts from 0 and the shown tenth from 1. With 8 viewers of whom 6 reached the
        // first tenth, n = 0 gives tenth 1, viewers 8, reached 6 and share "0.750".
        for (std::size_t n = 0; n < kTenths; ++n)
            table.rows.push_back({unit.lectureCode, unit.unitCode, number(std::int64_t(n + 1)),
                                  number(unit.viewers), number(unit.reached[n]),
                                  FigureTables::share(unit.reached[n], unit.viewers),
                                  seconds(detail.medianSeconds[n]), number(unit.skipped[n]),
                                  number(detail.stops[n]), number(detail.length)});
    }
    return true;
}

bool viewerTable(ViewingFigures& figures, const TableFilter& filter, FigureTable& table,
                 std::string& error) {
    std::vector<ViewerLectureRow> rows;
    if (filter.userId) {
        ViewerDetail detail;
        // False without an error text is no failure here: the table is still made, from what the
        // call left in `detail`.
        if (!figures.viewer(*filter.userId, detail, error) && !error.empty())
            return false;
        rows = detail.lectures;
    } else if (!figures.viewerLectures(rows, error)) {
        return false;
    }
    table.columns = {"viewer", "lecture", "units_opened", "units_completed", "reports"};
    // The lecture is matched here for both sources of rows. A unit code in the filter has no
    // effect, as a row sums up a viewer's units of a lecture.
    for (const ViewerLectureRow& row : rows)
        if (!filter.lectureCode || row.lectureCode == *filter.lectureCode)
            table.rows.push_back({row.userId, row.lectureCode, number(row.unitsOpened),
                                  number(row.unitsCompleted), number(row.reports)});
    return true;
}

bool viewerUnitTable(ViewingFigures& figures, const TableFilter& filter, FigureTable& table,
                     std::string& error) {
    std::vector<ViewerUnitRow> rows;
    if (filter.userId) {
        ViewerDetail detail;
        if (!figures.viewer(*filter.userId, detail, error) && !error.empty())
            return false;
        rows = detail.units;
    } else if (!figures.viewerUnits(rows, error)) {
        return false;
    }
    table.columns = {"viewer",    "lecture",      "unit",          "reports",
                     "completed", "end_position", "last_received", "tenths_reached"};
    for (const ViewerUnitRow& row : rows) {
        // Neither source of rows was given the lecture or unit, so both are matched here,
        // independently of each other.
        if ((filter.lectureCode && row.lectureCode != *filter.lectureCode) ||
            (filter.unitCode && row.unitCode != *filter.unitCode))
            continue;
        table.rows.push_back({row.userId, row.lectureCode, row.unitCode, number(row.reports),
                              row.completed ? "1" : "0", number(row.endPosition), row.lastReceived,
                              FigureTables::tenthMarks(row.reached)});
    }
    return true;
}

} // namespace

const std::vector<std::string_view>& FigureTables::names() {
    // The views point at string literals and so stay valid. A name added here needs its branch in
    // make() too; otherwise isName() accepts what make() refuses.
    static const std::vector<std::string_view> all = {"lectures", "units", "tenths", "viewers",
                                                      "viewer-units"};
    return all;
}

bool FigureTables::isName(std::string_view name) {
    for (std::string_view known : names())
        if (known == name)
            return true;
    return false;
}

bool FigureTables::make(ViewingFigures& figures, std::string_view name, const TableFilter& filter,
                        FigureTable& table, std::string& error) {
    // Emptied first, so that a reused table carries no old rows over. After false its contents
    // must not be used: "tenths" can fail at a later unit with the rows of earlier ones already in
    // place.
    table = {};
    if (name == "lectures")
        return lectureTable(figures, table, error);
    if (name == "units")
        return unitTable(figures, filter, table, error);
    if (name == "tenths")
        return tenthTable(figures, filter, table, error);
    if (name == "viewers")
        return viewerTable(figures, filter, table, error);
    if (name == "viewer-units")
        return viewerUnitTable(figures, filter, table, error);
    error = "no table \"" + std::string(name) + "\"";
    return false;
}

std::string FigureTables::csv(const FigureTable& table) {
    std::string out;
    // The comma goes before each cell but the first, and the last row gets its line end too. A
    // table without rows gives the header line alone.
    const auto line = [&out](const std::vector<std::string>& cells) {
        for (std::size_t i = 0; i < cells.size(); ++i)
            out += (i ? "," : "") + ReportExport::csvField(cells[i]);
        out += "\r\n";
    };
    line(table.columns);
    for (const std::vector<std::string>& row : table.rows)
        line(row);
    return out;
}

std::string FigureTables::share(std::int64_t part, std::int64_t whole) {
    // Keeps the division from a zero count and gives an empty cell instead of a share of 0.
    // Otherwise 1 of 3 gives "0.333" and 2 of 3 "0.667".
    if (whole <= 0)
        return "";
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", double(part) / double(whole));
    return text;
}

std::string FigureTables::tenthMarks(const std::array<bool, kTenths>& reached) {
    std::string marks;
    // The first character stands for tenth 1: a viewer who reached only the first three gives
    // "1110000000".
    for (bool mark : reached)
        marks += mark ? '1' : '0';
    return marks;
}

} // namespace kavo::collector
