/*
 * Builds SVG text for two chart shapes from arrays of kTenths values. markStrip() turns its flags
 * into shares of 0 or 1 and leaves the drawing to heatStrip(), which takes its colours from
 * shade(). bars() draws on its own, with heights measured up from a base line. Sizes come from the
 * pixel constants below, and the result is markup to be put into a page as it stands.
 */
#include "collector/dashboard_charts.h"

#include "collector/web_text.h"

#include <algorithm>
#include <cstdio>

namespace kavo::collector {

namespace {

constexpr int kCellWidth = 22;
constexpr int kCellHeight = 18;
constexpr int kBarWidth = 20;
constexpr int kBarGap = 4;
constexpr int kChartHeight = 80;
constexpr int kLabelHeight = 14;

// The pattern must hold exactly one conversion for a double; output beyond 63 characters is cut.
std::string format(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

} // namespace

std::string DashboardCharts::shade(double share) {
    // From the panel's light tone to a deep blue.
    const double s = std::clamp(share, 0.0, 1.0);
    // Moves each channel linearly and rounds by adding 0.5 before the cut to int. A share of 0.5
    // gives red 241 - 106 = 135, green 159 and blue 183, so "#879fb7".
    const auto mix = [s](int from, int to) { return int(from + (to - from) * s + 0.5); };
    // Exactly "#", six hex digits and the closing zero; mix() stays within 0..255 because s is
    // clamped.
    char colour[8];
    std::snprintf(colour, sizeof colour, "#%02x%02x%02x", mix(0xf1, 0x1d), mix(0xf0, 0x4e),
                  mix(0xe4, 0x89));
    return colour;
}

std::string DashboardCharts::heatStrip(const std::array<double, kTenths>& shares,
                                       const std::string& label) {
    std::string svg = "<svg class=\"strip\" xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                      std::to_string(kCellWidth * kTenths) + "\" height=\"" +
                      std::to_string(kCellHeight) + "\" role=\"img\" aria-label=\"" +
                      WebText::html(label) + "\">";
    for (int n = 0; n < kTenths; ++n) {
        const double share = shares[std::size_t(n)];
        // One pixel narrower than its step, which leaves a gap between neighbouring cells.
        svg += "<rect x=\"" + std::to_string(n * kCellWidth) + "\" y=\"0\" width=\"" +
               std::to_string(kCellWidth - 1) + "\" height=\"" + std::to_string(kCellHeight) +
               "\" fill=\"" + shade(share) + "\" data-tenth=\"" + std::to_string(n + 1) +
               "\" data-share=\"" + format("%.3f", share) + "\"><title>" + std::to_string(n + 1) +
               "/10: " + format("%.0f%%", share * 100) + "</title></rect>";
    }
    return svg + "</svg>";
}

std::string DashboardCharts::markStrip(const std::array<bool, kTenths>& reached) {
    // Full or empty shares make the cells take the two end colours of shade().
    std::array<double, kTenths> shares{};
    for (std::size_t n = 0; n < kTenths; ++n)
        shares[n] = reached[n] ? 1.0 : 0.0;
    return heatStrip(shares, "tenths reached");
}

std::string DashboardCharts::bars(const std::array<std::optional<double>, kTenths>& values,
                                  double top, const std::string& title, const std::string& unit) {
    const int width = kTenths * (kBarWidth + kBarGap);
    std::string svg = "<figure class=\"chart\"><figcaption>" + WebText::html(title) +
                      "</figcaption><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                      std::to_string(width) + "\" height=\"" +
                      std::to_string(kChartHeight + kLabelHeight) +
                      "\" role=\"img\" aria-label=\"" + WebText::html(title) + "\">";
    svg += "<line x1=\"0\" y1=\"" + std::to_string(kChartHeight) + "\" x2=\"" +
           std::to_string(width) + "\" y2=\"" + std::to_string(kChartHeight) +
           "\" stroke=\"#888\"/>";
    for (int n = 0; n < kTenths; ++n) {
        const int x = n * (kBarWidth + kBarGap);
        const std::optional<double>& value = values[std::size_t(n)];
        if (value) {
            // Guards the division when top is 0. Values above top are drawn at full height, while
            // the tooltip still shows the real number.
            const double share = top > 0 ? std::clamp(*value / top, 0.0, 1.0) : 0.0;
            // 25 of 100 gives int(20.5) = 20 pixels. A small positive value such as 0.3 of 100
            // would round to 0, so it is raised to 1 pixel to stay visible; zero itself keeps
            // height 0.
            const int height = std::max(*value > 0.0 ? 1 : 0, int(share * kChartHeight + 0.5));
            svg += "<rect x=\"" + std::to_string(x) + "\" y=\"" +
                   std::to_string(kChartHeight - height) + "\" width=\"" +
                   std::to_string(kBarWidth) + "\" height=\"" + std::to_string(height) +
                   "\" fill=\"#2f5f8f\"><title>" + std::to_string(n + 1) +
                   "/10: " + format("%.1f", *value) + WebText::html(unit) + "</title></rect>";
        }
        // Written for missing values too, so the axis shows every tenth.
        svg += "<text x=\"" + std::to_string(x + kBarWidth / 2) + "\" y=\"" +
               std::to_string(kChartHeight + kLabelHeight - 2) +
               "\" font-size=\"10\" text-anchor=\"middle\">" + std::to_string(n + 1) + "</text>";
    }
    return svg + "</svg></figure>";
}

} // namespace kavo::collector
