#include "collector/store_sql.h"

namespace kavo::collector::sql {

std::string insertReports(int rows) {
    std::string statement(kInsertReportsHead);
    int parameter = 0;
    for (int row = 0; row < rows; ++row) {
        statement += row ? ", (" : "(";
        for (int column = 0; column < kInsertReportParameters; ++column)
            statement += (column ? ", $" : "$") + std::to_string(++parameter);
        statement += ")";
    }
    return statement;
}

std::string digestOf(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    constexpr char kHex[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int digit = 15; digit >= 0; --digit, hash >>= 4)
        text[std::size_t(digit)] = kHex[hash & 0xf];
    return text;
}

} // namespace kavo::collector::sql
