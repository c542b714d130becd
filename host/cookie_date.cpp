#include "host/cookie_date.h"

#include <array>
#include <cctype>
#include <string>
#include <vector>

namespace kavo::host {

namespace {

bool isDelimiter(char c) {
    auto u = static_cast<unsigned char>(c);
    return u == 0x09 || (u >= 0x20 && u <= 0x2F) || (u >= 0x3B && u <= 0x40) ||
           (u >= 0x5B && u <= 0x60) || (u >= 0x7B && u <= 0x7E);
}

bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The leading 1..`most` digits of `token` (at least `least`), when what follows is no digit.
std::optional<int> leadingNumber(std::string_view token, std::size_t least, std::size_t most,
                                 std::size_t& used) {
    used = 0;
    while (used < token.size() && isDigit(token[used]))
        ++used;
    if (used < least || used > most)
        return std::nullopt;
    int value = 0;
    for (std::size_t i = 0; i < used; ++i)
        value = value * 10 + (token[i] - '0');
    return value;
}

// hh:mm:ss with one or two digits each.
bool readTime(std::string_view token, int& h, int& m, int& s) {
    int* parts[] = {&h, &m, &s};
    std::size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        std::size_t used = 0;
        auto n = leadingNumber(token.substr(at), 1, 2, used);
        if (!n)
            return false;
        *parts[i] = *n;
        at += used;
        if (i < 2) {
            if (at >= token.size() || token[at] != ':')
                return false;
            ++at;
        }
    }
    return true;
}

std::optional<int> readMonth(std::string_view token) {
    static constexpr std::array<const char*, 12> names = {"jan", "feb", "mar", "apr", "may", "jun",
                                                          "jul", "aug", "sep", "oct", "nov", "dec"};
    if (token.size() < 3)
        return std::nullopt;
    std::string lower;
    for (char c : token.substr(0, 3))
        lower += char(std::tolower(static_cast<unsigned char>(c)));
    for (int i = 0; i < 12; ++i)
        if (lower == names[std::size_t(i)])
            return i + 1;
    return std::nullopt;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
    y -= m <= 2;
    std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    std::int64_t yoe = y - era * 400;
    std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

} // namespace

std::optional<std::int64_t> parseCookieDate(std::string_view text) {
    std::vector<std::string_view> tokens;
    for (std::size_t i = 0; i < text.size();) {
        while (i < text.size() && isDelimiter(text[i]))
            ++i;
        std::size_t start = i;
        while (i < text.size() && !isDelimiter(text[i]))
            ++i;
        if (i > start)
            tokens.push_back(text.substr(start, i - start));
    }
    std::optional<int> day, month, year;
    bool haveTime = false;
    int h = 0, m = 0, s = 0;
    for (std::string_view token : tokens) {
        std::size_t used = 0;
        if (!haveTime && readTime(token, h, m, s)) {
            haveTime = true;
        } else if (!day && (day = leadingNumber(token, 1, 2, used))) {
        } else if (!month && (month = readMonth(token))) {
        } else if (!year) {
            year = leadingNumber(token, 2, 4, used);
        }
    }
    if (!day || !month || !year || !haveTime)
        return std::nullopt;
    int y = *year;
    if (y >= 70 && y <= 99)
        y += 1900;
    else if (y >= 0 && y <= 69)
        y += 2000;
    if (*day < 1 || *day > 31 || y < 1601 || h > 23 || m > 59 || s > 59)
        return std::nullopt;
    std::int64_t days = daysFromCivil(y, *month, *day);
    return ((days * 24 + h) * 60 + m) * std::int64_t(60000) + s * std::int64_t(1000);
}

} // namespace kavo::host
