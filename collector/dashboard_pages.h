#pragma once
// The dashboard's pages as HTML, rendered on the server: no script, charts as inline SVG
// (DashboardCharts). Every text that came from a report passes through WebText::html.
// Stateless.

#include "collector/viewing_figures.h"

#include <string>
#include <vector>

namespace kavo::collector {

// Where the dashboard lives; every link of its pages starts with it.
constexpr char kDashboardRoot[] = "/kavo/";

class DashboardPages {
public:
    static std::string lectureList(const std::vector<LectureRow>& lectures);
    static std::string lecture(const std::string& lectureCode, const std::vector<UnitRow>& units);
    static std::string unit(const UnitDetail& detail);
    static std::string viewer(const ViewerDetail& detail);
    // A page with a heading and one paragraph (not found, refused, failed).
    static std::string message(const std::string& title, const std::string& text);

    static std::string lectureLink(const std::string& lectureCode);
    static std::string unitLink(const std::string& lectureCode, const std::string& unitCode);
    static std::string viewerLink(const std::string& userId);
};

} // namespace kavo::collector
