/*
 * Builds the array text in m_text, which holds the opening brace from the start; each add method
 * calls next() for the comma before it appends its element, and finish() closes the literal.
 */
#include "collector/array_literal.h"

namespace kavo::collector {

void ArrayLiteral::next() {
    // A size of 1 means only the brace is there, so the first element gets no comma.
    if (m_text.size() > 1)
        m_text += ',';
}

void ArrayLiteral::addText(std::string_view text) {
    next();
    m_text += '"';
    for (char c : text) {
        if (c == '"' || c == '\\')
            m_text += '\\';
        m_text += c;
    }
    m_text += '"';
}

void ArrayLiteral::addOptionalText(const std::optional<std::string>& text) {
    if (text) {
        addText(*text);
        return;
    }
    next();
    m_text += "NULL";
}

void ArrayLiteral::addBytes(std::string_view bytes) {
    constexpr char kHex[] = "0123456789abcdef";
    next();
    // "\\x…": the array's escape leaves bytea's own "\x" prefix.
    m_text += "\"\\\\x";
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        m_text += kHex[byte >> 4];
        m_text += kHex[byte & 0xf];
    }
    m_text += '"';
}

void ArrayLiteral::addNumber(std::int64_t number) {
    next();
    m_text += std::to_string(number);
}

std::string ArrayLiteral::finish() {
    std::string literal;
    // The swap leaves m_text empty; the brace pushed below makes the builder ready for another
    // array.
    literal.swap(m_text);
    literal += '}';
    m_text.push_back('{');
    return literal;
}

} // namespace kavo::collector
