/*
 * Streams the rows of a ReportStore to a C stream as a CSV table or a JSON array. The column names
 * are built once; then the store calls back for each row, which is flattened to strings, joined
 * into one line and written out before the callback returns. Names and values are matched by index
 * alone, so columns() and valuesOf() must keep the same order and length.
 */
#include "collector/report_export.h"

#include <vector>

namespace kavo::collector {

namespace {

// The values of a row in the order of kReportKeys: texts and numbers as text, and which are
// numbers.
std::vector<std::pair<std::string, bool>> valuesOf(const StoredReport& row) {
    const Report& r = row.report;
    // The flag marks numbers, which JSON writes bare; CSV ignores it. Eight values here, ten seen,
    // ten reachedAt and two from the stored row make 30, matching the 28 keys and two extra names
    // of columns().
    std::vector<std::pair<std::string, bool>> values = {{r.userId, false},
                                                        {r.lectureReqNum, false},
                                                        {std::to_string(r.historyFlag), true},
                                                        {r.serverIp, false},
                                                        {r.lectureCode, false},
                                                        {r.unitCode, false},
                                                        {r.timeText, false},
                                                        {std::to_string(r.endPosition), true}};
    for (int seen : r.seen)
        values.emplace_back(std::to_string(seen), true);
    for (std::int32_t second : r.reachedAt)
        values.emplace_back(std::to_string(second), true);
    values.emplace_back(row.receivedAt, false);
    values.emplace_back(std::to_string(row.resentCount), true);
    return values;
}

std::vector<std::string> columns() {
    std::vector<std::string> names(kReportKeys.begin(), kReportKeys.end());
    names.push_back("received");
    names.push_back("resent");
    return names;
}

} // namespace

std::string ReportExport::csvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string out = "\"";
    // Each inner quote becomes two, so a"b leaves as "a""b"; line ends stay as they are inside the
    // quotes.
    for (char c : text)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

std::string ReportExport::jsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        // Through unsigned char, since a plain char may be signed: a UTF-8 byte such as 0xC3 would
        // then be negative, count as below 0x20 and be escaped instead of copied.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", byte);
            out += escaped;
        } else if (c == '<') {
            out += "\\u003C"; // safe inside a page's script as well
        } else {
            out += c;
        }
    }
    return out + "\"";
}

bool ReportExport::write(ReportStore& store, ExportFormat format, std::FILE* out,
                         std::string& error) {
    const std::vector<std::string> names = columns();
    bool first = true;
    if (format == ExportFormat::Csv) {
        for (std::size_t i = 0; i < names.size(); ++i)
            std::fprintf(out, "%s%s", i ? "," : "", names[i].c_str());
        std::fprintf(out, "\r\n");
    } else {
        std::fprintf(out, "[");
    }
    const bool ok = store.forEachReport(
        [&](const StoredReport& row) {
            const auto values = valuesOf(row);
            std::string line;
            if (format == ExportFormat::Csv) {
                for (std::size_t i = 0; i < values.size(); ++i)
                    line += (i ? "," : "") + csvField(values[i].first);
                line += "\r\n";
            } else {
                // The separator goes before each object except the first, so none trails,
                // whichever row turns out to be the last.
                line = first ? "\n  {" : ",\n  {";
                for (std::size_t i = 0; i < values.size(); ++i)
                    line += (i ? ", " : "") + jsonString(names[i]) + ": " +
                            (values[i].second ? values[i].first : jsonString(values[i].first));
                line += "}";
            }
            first = false;
            std::fwrite(line.data(), 1, line.size(), out);
        },
        error);
    // The array is closed even when the walk failed, so only the returned value tells that rows
    // are missing. With no rows the output is "[]".
    if (format == ExportFormat::Json)
        std::fprintf(out, first ? "]\n" : "\n]\n");
    std::fflush(out);
    return ok;
}

} // namespace kavo::collector
