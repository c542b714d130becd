#pragma once
// The figures as plain tables (a header row and rows of text), by name: what CSV export and
// `kavo-collect export --table` write.
//
//   lectures      one row per lecture
//   units         one row per unit of a lecture (or of every lecture)
//   tenths        one row per tenth of a unit (or of every unit)
//   viewers       one row per viewer and lecture
//   viewer-units  one row per viewer and unit

#include "collector/viewing_figures.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavo::collector {

struct FigureTable {
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
};

// Narrows a table to one lecture, one unit of it or one viewer; empty means every one.
struct TableFilter {
    std::optional<std::string> lectureCode;
    std::optional<std::string> unitCode;
    std::optional<std::string> userId;
};

class FigureTables {
public:
    static const std::vector<std::string_view>& names();
    static bool isName(std::string_view name);
    // False with `error` when the name is unknown or the database fails.
    static bool make(ViewingFigures& figures, std::string_view name, const TableFilter& filter,
                     FigureTable& table, std::string& error);
    // UTF-8, a header row, lines ended by CR LF.
    static std::string csv(const FigureTable& table);
    // A share of viewers as text with three decimals ("0.500"); "" when there are none.
    static std::string share(std::int64_t part, std::int64_t whole);
    // The tenths reached as ten "1"/"0" characters.
    static std::string tenthMarks(const std::array<bool, kTenths>& reached);
};

} // namespace kavo::collector
