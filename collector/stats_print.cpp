#include "collector/stats_print.h"

#include <algorithm>
#include <cstdio>

namespace kavo::collector {

namespace {

constexpr const char* kShades[] = {" ", "░", "▒", "▓", "█"};

// Columns on a terminal: a UTF-8 character is one column (Hangul takes two).
std::size_t columnsOf(const std::string& text) {
    std::size_t columns = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const bool wide = length == 3 && lead >= 0xEA && lead <= 0xED; // Hangul syllables
        columns += wide ? 2 : 1;
        i += length;
    }
    return columns;
}

std::string padded(const std::string& text, std::size_t width, bool right = false) {
    const std::size_t used = columnsOf(text);
    const std::string fill(width > used ? width - used : 0, ' ');
    return right ? fill + text : text + fill;
}

std::string percent(std::int64_t part, std::int64_t whole) {
    if (whole <= 0)
        return "-";
    char text[16];
    std::snprintf(text, sizeof text, "%.0f%%", 100.0 * double(part) / double(whole));
    return text;
}

std::size_t widest(const std::vector<std::string>& texts, std::size_t least) {
    std::size_t width = least;
    for (const std::string& text : texts)
        width = std::max(width, columnsOf(text));
    return width;
}

} // namespace

std::string StatsPrint::shadeCell(double share) {
    const int level = share <= 0 ? 0 : std::clamp(int(share * 4 + 0.999), 1, 4);
    return kShades[level];
}

std::string StatsPrint::lectures(const std::vector<LectureRow>& lectures) {
    std::vector<std::string> codes;
    for (const LectureRow& row : lectures)
        codes.push_back(row.lectureCode);
    const std::size_t width = widest(codes, 7);
    std::string out = padded("lecture", width) + "  units  viewers  reports  last report\n";
    for (const LectureRow& row : lectures)
        out += padded(row.lectureCode, width) + "  " + padded(std::to_string(row.units), 5, true) +
               "  " + padded(std::to_string(row.viewers), 7, true) + "  " +
               padded(std::to_string(row.reports), 7, true) + "  " + row.lastReceived + "\n";
    return out;
}

std::string StatsPrint::units(const std::string& lectureCode, const std::vector<UnitRow>& units) {
    std::vector<std::string> codes;
    for (const UnitRow& row : units)
        codes.push_back(row.unitCode);
    const std::size_t width = widest(codes, 4);
    std::string out = "lecture " + lectureCode + "\n" + padded("unit", width) +
                      "  viewers  reports  completed  reached 1..10\n";
    for (const UnitRow& row : units) {
        std::string strip = "|";
        for (std::size_t n = 0; n < kTenths; ++n)
            strip +=
                shadeCell(row.viewers > 0 ? double(row.reached[n]) / double(row.viewers) : 0.0);
        out += padded(row.unitCode, width) + "  " + padded(std::to_string(row.viewers), 7, true) +
               "  " + padded(std::to_string(row.reports), 7, true) + "  " +
               padded(percent(row.completed, row.viewers), 9, true) + "  " + strip + "|\n";
    }
    return out;
}

bool StatsPrint::everything(ViewingFigures& figures, std::string& out, std::string& error) {
    std::vector<LectureRow> rows;
    if (!figures.lectures(rows, error))
        return false;
    out = lectures(rows);
    for (const LectureRow& row : rows) {
        std::vector<UnitRow> units;
        if (!figures.units(row.lectureCode, units, error))
            return false;
        out += "\n" + StatsPrint::units(row.lectureCode, units);
    }
    if (rows.empty())
        out += "(no reports yet)\n";
    else
        out += "\nreached: share of viewers that reached the tenth in any report:"
               " \" \" none, ░ up to 25 %, ▒ 50 %, ▓ 75 %, █ all\n";
    return true;
}

} // namespace kavo::collector
