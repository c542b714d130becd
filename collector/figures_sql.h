#pragma once
// The statements of the viewing figures, with "$n" placeholders. They are put together from
// fixed pieces only; every value (a lecture, unit or viewer) is a bound parameter.

#include "collector/schema.h"

#include <string>

namespace kavo::collector::figures_sql {

// Which reports a statement reads, and the parameters it then takes.
enum class Filter {
    All,     // no parameters
    Lecture, // $1 lecture code
    Unit,    // $1 lecture code, $2 unit code
    User,    // $1 user id
};

// lecture_code, units, viewers, reports, last received_at; by lecture code.
std::string lectures();
// lecture_code, unit_code, viewers, reports, completed, reached 1..10, skipped 1..10.
std::string units(Filter filter);
// user_id, lecture_code, unit_code, reports, latest b10, latest end_position, latest
// received_at, reached 1..10; by user, lecture and unit; at most `limit` rows when not 0.
std::string viewerUnits(Filter filter, int limit = 0);
// user_id, lecture_code, units opened, units completed, reports; by user and lecture.
std::string viewerLectures(Filter filter);
// Filter::Unit: tenth (1..10), median T of the latest reports that reached it.
std::string medians(Dialect dialect);
// Filter::Unit: stop tenth (0..9, -1 for no player), viewers, the unit's length.
std::string stops();

} // namespace kavo::collector::figures_sql
