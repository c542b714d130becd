#include "collector/viewing_figures.h"

#include "collector/figures_sql.h"

namespace kavo::collector {

namespace {

using figures_sql::Filter;

UnitRow unitRow(const SqlRow& row) {
    UnitRow unit;
    unit.lectureCode = row.text(0);
    unit.unitCode = row.text(1);
    unit.viewers = row.integer(2);
    unit.reports = row.integer(3);
    unit.completed = row.integer(4);
    for (std::size_t n = 0; n < kTenths; ++n) {
        unit.reached[n] = row.integer(5 + n);
        unit.skipped[n] = row.integer(5 + kTenths + n);
    }
    return unit;
}

ViewerUnitRow viewerUnitRow(const SqlRow& row) {
    ViewerUnitRow unit;
    unit.userId = row.text(0);
    unit.lectureCode = row.text(1);
    unit.unitCode = row.text(2);
    unit.reports = row.integer(3);
    unit.completed = row.integer(4) == 1;
    unit.endPosition = row.integer(5);
    unit.lastReceived = row.text(6);
    for (std::size_t n = 0; n < kTenths; ++n)
        unit.reached[n] = row.integer(7 + n) == 1;
    return unit;
}

ViewerLectureRow viewerLectureRow(const SqlRow& row) {
    return {row.text(0), row.text(1), row.integer(2), row.integer(3), row.integer(4)};
}

} // namespace

bool ViewingFigures::lectures(std::vector<LectureRow>& rows, std::string& error) {
    rows.clear();
    return m_reader.query(
        figures_sql::lectures(), {},
        [&](const SqlRow& row) {
            rows.push_back(
                {row.text(0), row.integer(1), row.integer(2), row.integer(3), row.text(4)});
        },
        error);
}

bool ViewingFigures::units(const std::optional<std::string>& lectureCode,
                           std::vector<UnitRow>& rows, std::string& error) {
    rows.clear();
    const auto visit = [&](const SqlRow& row) { rows.push_back(unitRow(row)); };
    if (lectureCode)
        return m_reader.query(figures_sql::units(Filter::Lecture), {*lectureCode}, visit, error);
    return m_reader.query(figures_sql::units(Filter::All), {}, visit, error);
}

bool ViewingFigures::unit(const std::string& lectureCode, const std::string& unitCode,
                          UnitDetail& detail, std::string& error) {
    detail = {};
    error.clear();
    bool found = false;
    if (!m_reader.query(
            figures_sql::units(Filter::Unit), {lectureCode, unitCode},
            [&](const SqlRow& row) {
                detail.row = unitRow(row);
                found = true;
            },
            error))
        return false;
    if (!found)
        return false;
    if (!medians(lectureCode, unitCode, detail, error) ||
        !stops(lectureCode, unitCode, detail, error))
        return false;
    return m_reader.query(
        figures_sql::viewerUnits(Filter::Unit, kViewersListed + 1), {lectureCode, unitCode},
        [&](const SqlRow& row) {
            if (detail.viewers.size() < std::size_t(kViewersListed))
                detail.viewers.push_back(viewerUnitRow(row));
            else
                detail.viewersCut = true;
        },
        error);
}

bool ViewingFigures::medians(const std::string& lectureCode, const std::string& unitCode,
                             UnitDetail& detail, std::string& error) {
    return m_reader.query(
        figures_sql::medians(m_reader.dialect()), {lectureCode, unitCode},
        [&](const SqlRow& row) {
            const std::int64_t n = row.integer(0);
            if (n >= 1 && n <= kTenths && !row.isNull(1))
                detail.medianSeconds[std::size_t(n - 1)] = row.real(1);
        },
        error);
}

bool ViewingFigures::stops(const std::string& lectureCode, const std::string& unitCode,
                           UnitDetail& detail, std::string& error) {
    return m_reader.query(
        figures_sql::stops(), {lectureCode, unitCode},
        [&](const SqlRow& row) {
            const std::int64_t tenth = row.integer(0);
            detail.length = row.integer(2);
            if (tenth < 0)
                detail.stopsUnknown += row.integer(1);
            else if (tenth < kTenths)
                detail.stops[std::size_t(tenth)] += row.integer(1);
        },
        error);
}

bool ViewingFigures::viewer(const std::string& userId, ViewerDetail& detail, std::string& error) {
    detail = {};
    detail.userId = userId;
    error.clear();
    if (!m_reader.query(
            figures_sql::viewerLectures(Filter::User), {userId},
            [&](const SqlRow& row) { detail.lectures.push_back(viewerLectureRow(row)); }, error) ||
        !m_reader.query(
            figures_sql::viewerUnits(Filter::User), {userId},
            [&](const SqlRow& row) { detail.units.push_back(viewerUnitRow(row)); }, error))
        return false;
    return !detail.lectures.empty();
}

bool ViewingFigures::viewerLectures(std::vector<ViewerLectureRow>& rows, std::string& error) {
    rows.clear();
    return m_reader.query(
        figures_sql::viewerLectures(Filter::All), {},
        [&](const SqlRow& row) { rows.push_back(viewerLectureRow(row)); }, error);
}

bool ViewingFigures::viewerUnits(std::vector<ViewerUnitRow>& rows, std::string& error) {
    rows.clear();
    return m_reader.query(
        figures_sql::viewerUnits(Filter::All), {},
        [&](const SqlRow& row) { rows.push_back(viewerUnitRow(row)); }, error);
}

} // namespace kavo::collector
