#pragma once
// Text from a report made safe for where it goes in a page: HTML (text and attribute values)
// and a URL's query values (JSON and CSV: ReportExport). Stateless.

#include <string>
#include <string_view>

namespace kavo::collector {

class WebText {
public:
    // & < > " ' as character references.
    static std::string html(std::string_view text);
    // Every byte but letters, digits and "-_.~" as %XX.
    static std::string queryValue(std::string_view text);
};

} // namespace kavo::collector
