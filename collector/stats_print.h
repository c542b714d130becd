#pragma once
// The lecture and unit tables for a terminal (`kavo-collect stats`): plain columns in UTF-8,
// the heat strip of a unit as ten shaded cells (" ░▒▓█" by the share of viewers that reached
// each tenth). Stateless.

#include "collector/viewing_figures.h"

#include <string>
#include <vector>

namespace kavo::collector {

class StatsPrint {
public:
    static std::string lectures(const std::vector<LectureRow>& lectures);
    // The units of one lecture under a heading naming it.
    static std::string units(const std::string& lectureCode, const std::vector<UnitRow>& units);
    // One cell of a strip for a share from 0 to 1.
    static std::string shadeCell(double share);
    // Every lecture, then each lecture's units; false with `error` when the database fails.
    static bool everything(ViewingFigures& figures, std::string& out, std::string& error);
};

} // namespace kavo::collector
