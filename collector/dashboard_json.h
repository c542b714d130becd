#pragma once
// The dashboard's pages as JSON documents, one per page, for /kavo/api/. Each document names
// which report every figure reads ("all" of a viewer's reports of a unit, or its "latest").
// Stateless.

#include "collector/viewing_figures.h"

#include <string>
#include <vector>

namespace kavo::collector {

class DashboardJson {
public:
    static std::string lectureList(const std::vector<LectureRow>& lectures);
    static std::string lecture(const std::string& lectureCode, const std::vector<UnitRow>& units);
    static std::string unit(const UnitDetail& detail);
    static std::string viewer(const ViewerDetail& detail);
    static std::string error(const std::string& message);
};

} // namespace kavo::collector
