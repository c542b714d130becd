#pragma once
// The dashboard's small charts as inline SVG: the heat strip of a unit's tenths and a bar
// chart of ten values. Every label passes through WebText::html. Stateless.

#include "collector/report.h"

#include <array>
#include <optional>
#include <string>

namespace kavo::collector {

class DashboardCharts {
public:
    // Ten cells, each shaded by the share (0..1) of viewers that reached that tenth; nothing
    // for a unit without viewers. `label` names the strip for screen readers.
    static std::string heatStrip(const std::array<double, kTenths>& shares,
                                 const std::string& label);
    // Ten marks, one per reached tenth, for one viewer.
    static std::string markStrip(const std::array<bool, kTenths>& reached);
    // Ten bars scaled to `top`; a missing value draws no bar. `unit` follows each value in its
    // tooltip ("%" or " s").
    static std::string bars(const std::array<std::optional<double>, kTenths>& values, double top,
                            const std::string& title, const std::string& unit);
    // The fill of a cell for a share from 0 (pale) to 1 (dark).
    static std::string shade(double share);
};

} // namespace kavo::collector
