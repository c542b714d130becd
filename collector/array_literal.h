#pragma once
// PostgreSQL's text form of a one-dimensional array ("{"a","b",NULL}"), built element by
// element. Every text element is quoted and escaped, so any value is taken as data; the literal
// is only ever bound as a parameter.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kavo::collector {

class ArrayLiteral {
public:
    void addText(std::string_view text);
    void addOptionalText(const std::optional<std::string>& text);
    // Bytes for a bytea[] element (hexadecimal form).
    void addBytes(std::string_view bytes);
    void addNumber(std::int64_t number);
    // The literal; the builder is empty afterwards.
    std::string finish();

private:
    void next();

    std::string m_text = "{";
};

} // namespace kavo::collector
