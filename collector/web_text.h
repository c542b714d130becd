#pragma once
// Text from a report made safe for where it goes: HTML (text and attribute values), JSON
// string literals, CSV fields and a URL's query values. Stateless.

#include <string>
#include <string_view>

namespace kavo::collector {

class WebText {
public:
    // & < > " ' as character references.
    static std::string html(std::string_view text);
    // A JSON string literal with its quotes; control characters as \u escapes.
    static std::string json(std::string_view text);
    // A CSV field: quoted (inner quotes doubled) when it holds a comma, a quote or a line end.
    static std::string csv(std::string_view text);
    // Every byte but letters, digits and "-_.~" as %XX.
    static std::string queryValue(std::string_view text);
};

} // namespace kavo::collector
