#pragma once
// The viewing figures a lecture site reads from the stored reports, computed in SQL, the same on
// SQLite and PostgreSQL.
//
// A viewer is an ID. A viewer's reports of one unit (several viewings) count as one viewer:
// - "all" figures read every report of the viewer and unit: the number of reports, the tenths
//   reached (reached in any viewing) and the tenths skipped (not reached in any viewing while
//   a later tenth was);
// - "latest" figures read the viewer's latest report of the unit (the last to arrive):
//   completion (B10 = 1), the second after opening at which each tenth was reached (its
//   median over the viewers whose latest report reached it) and where the viewer stopped (ET).
// A report carries no length of its unit; a unit's length is taken as the furthest position
// (ET) any of its reports stopped at, and stop positions are tenths of that length.

#include "collector/report.h"
#include "collector/sql_reader.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kavo::collector {

using TenthCounts = std::array<std::int64_t, kTenths>;

struct LectureRow {
    std::string lectureCode;
    std::int64_t units = 0;
    std::int64_t viewers = 0;
    std::int64_t reports = 0;
    std::string lastReceived;
};

struct UnitRow {
    std::string lectureCode;
    std::string unitCode;
    std::int64_t viewers = 0;
    std::int64_t reports = 0;   // all
    std::int64_t completed = 0; // latest: viewers whose latest report has B10 = 1
    TenthCounts reached{};      // all: viewers that reached tenth n in any viewing
    TenthCounts skipped{};      // all: viewers that reached a later tenth but never this one
};

struct ViewerUnitRow {
    std::string userId;
    std::string lectureCode;
    std::string unitCode;
    std::int64_t reports = 0;
    bool completed = false;              // latest
    std::int64_t endPosition = 0;        // latest ET, seconds; -1 when the control had no player
    std::string lastReceived;            // latest
    std::array<bool, kTenths> reached{}; // all
};

struct ViewerLectureRow {
    std::string userId;
    std::string lectureCode;
    std::int64_t unitsOpened = 0;
    std::int64_t unitsCompleted = 0; // latest report of the unit has B10 = 1
    std::int64_t reports = 0;
};

struct UnitDetail {
    UnitRow row;
    std::array<std::optional<double>, kTenths>
        medianSeconds{};     // latest, among those that reached it
    std::int64_t length = 0; // seconds: the furthest ET of the unit's reports
    TenthCounts
        stops{}; // latest: viewers whose ET lies in tenth n of the length (the last takes the end)
    std::int64_t stopsUnknown = 0;      // latest reports with ET = -1
    std::vector<ViewerUnitRow> viewers; // the first kViewersListed by ID
    bool viewersCut = false;
};

struct ViewerDetail {
    std::string userId;
    std::vector<ViewerLectureRow> lectures;
    std::vector<ViewerUnitRow> units;
};

// How many viewers a unit's detail lists.
constexpr int kViewersListed = 200;

// Reads the figures through one reader; every call runs on the reader's thread.
class ViewingFigures {
public:
    explicit ViewingFigures(SqlReader& reader) : m_reader(reader) {}

    bool lectures(std::vector<LectureRow>& rows, std::string& error);
    // The units of one lecture, or of every lecture when `lectureCode` is nothing.
    bool units(const std::optional<std::string>& lectureCode, std::vector<UnitRow>& rows,
               std::string& error);
    // False with an empty `error` when the unit has no reports.
    bool unit(const std::string& lectureCode, const std::string& unitCode, UnitDetail& detail,
              std::string& error);
    // False with an empty `error` when the viewer has no reports.
    bool viewer(const std::string& userId, ViewerDetail& detail, std::string& error);
    // Every viewer and lecture, or every viewer and unit.
    bool viewerLectures(std::vector<ViewerLectureRow>& rows, std::string& error);
    bool viewerUnits(std::vector<ViewerUnitRow>& rows, std::string& error);

private:
    bool medians(const std::string& lectureCode, const std::string& unitCode, UnitDetail& detail,
                 std::string& error);
    bool stops(const std::string& lectureCode, const std::string& unitCode, UnitDetail& detail,
               std::string& error);

    SqlReader& m_reader;
};

} // namespace kavo::collector
