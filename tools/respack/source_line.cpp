/*
 * Splits resource text into lines of tokens and lets a reader consume them from left to right.
 * readSourceLines cuts the text, runs a LineScanner over each line and keeps the lines that have
 * tokens. A reader then calls the typed getters of SourceLine, which check the next token's kind
 * before moving m_next past it, and ends with expectEnd. Both stages report faults as SourceError,
 * prefixed with the file and line.
 */
#include "tools/respack/source_line.h"

#include <algorithm>
#include <cctype>

namespace kavo::respack {

namespace {

bool isWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
}

// Scans one line once: m_pos only moves forward. The line is held by reference and must outlive
// the scanner.
class LineScanner {
public:
    LineScanner(const std::string& line, std::string where)
        : m_line(line), m_where(std::move(where)) {}

    std::vector<Token> tokens() {
        std::vector<Token> out;
        while (skipBlanks()) {
            // The order of the tests matters: isWordChar also accepts digits, so numbers have to
            // be recognised before words.
            char c = m_line[m_pos];
            if (c == '"')
                out.push_back({Token::Kind::String, quoted()});
            else if (c == '|')
                ++m_pos, out.push_back({Token::Kind::Bar, "|"});
            else if (c == '#' && m_pos + 1 < m_line.size() &&
                     std::isdigit(static_cast<unsigned char>(m_line[m_pos + 1])))
                ++m_pos, out.push_back(numberToken(Token::Kind::Ordinal));
            else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-')
                out.push_back(numberToken(Token::Kind::Number));
            else if (isWordChar(c))
                out.push_back({Token::Kind::Word, wordText()});
            else
                throw SourceError(m_where + ": unexpected character '" + std::string(1, c) + "'");
        }
        return out;
    }

private:
    // Moves to the next token; false at the end of the line or at a comment.
    bool skipBlanks() {
        while (m_pos < m_line.size() &&
               (std::isspace(static_cast<unsigned char>(m_line[m_pos])) || m_line[m_pos] == ','))
            ++m_pos;
        if (m_pos >= m_line.size())
            return false;
        char c = m_line[m_pos];
        char d = m_pos + 1 < m_line.size() ? m_line[m_pos + 1] : '\0';
        // "#5" is an ordinal, while "#" before anything but a digit, or at the end of the line,
        // starts a comment. A single "/" is no comment and is refused as an unexpected character.
        return !(c == ';' || (c == '/' && d == '/') ||
                 (c == '#' && !std::isdigit(static_cast<unsigned char>(d))));
    }

    std::string wordText() {
        std::size_t start = m_pos;
        while (m_pos < m_line.size() && isWordChar(m_line[m_pos]))
            ++m_pos;
        return m_line.substr(start, m_pos - start);
    }

    Token numberToken(Token::Kind kind) {
        std::size_t start = m_pos;
        if (m_line[m_pos] == '-')
            ++m_pos;
        // Taking all word characters makes "12ab" one faulty number instead of a number followed
        // by a word.
        std::string digits = wordText();
        std::string text = m_line.substr(start, m_pos - start);
        // Only "0x" selects base 16; a leading zero does not mean octal, so "010" is 10. A bare
        // "0x" stays in base 10 and fails on its "x".
        int base = digits.size() > 2 && (digits[1] == 'x' || digits[1] == 'X') && digits[0] == '0'
                       ? 16
                       : 10;
        std::string body = base == 16 ? digits.substr(2) : digits;
        bool valid = !body.empty() && std::all_of(body.begin(), body.end(), [&](char c) {
            return base == 16 ? std::isxdigit(static_cast<unsigned char>(c))
                              : std::isdigit(static_cast<unsigned char>(c));
        });
        // Fifteen digits, even hexadecimal ones, fit in a long long, so neither std::stoll nor the
        // change of sign can overflow.
        if (!valid || body.size() > 15)
            throw SourceError(m_where + ": not a number: " + text);
        long long value = std::stoll(body, nullptr, base);
        return {kind, text, text[0] == '-' ? -value : value};
    }

    // Starts on the opening quote and ends after the closing one. Comment marks and commas inside
    // are plain text, because skipBlanks runs only between tokens.
    std::string quoted() {
        std::string text;
        ++m_pos;
        while (m_pos < m_line.size() && m_line[m_pos] != '"') {
            char c = m_line[m_pos++];
            if (c != '\\') {
                text.push_back(c);
                continue;
            }
            // A backslash as the last character leaves the loop and is reported below as a missing
            // closing quote.
            if (m_pos >= m_line.size())
                break;
            switch (char e = m_line[m_pos++]) {
            case 'n':
                text.push_back('\n');
                break;
            case 'r':
                text.push_back('\r');
                break;
            case 't':
                text.push_back('\t');
                break;
            case '\\':
                text.push_back('\\');
                break;
            case '"':
                text.push_back('"');
                break;
            default:
                throw SourceError(m_where + ": unknown escape \\" + std::string(1, e));
            }
        }
        if (m_pos >= m_line.size())
            throw SourceError(m_where + ": string without its closing quote");
        ++m_pos;
        return text;
    }

    const std::string& m_line;
    std::string m_where;
    std::size_t m_pos = 0;
};

} // namespace

std::string SourceLine::keyword() {
    std::string w = word();
    std::transform(w.begin(), w.end(), w.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return w;
}

// The reference points into m_tokens, so it holds only as long as this line does.
const Token& SourceLine::take() {
    if (done())
        fail("the line ends too early");
    return m_tokens[m_next++];
}

std::string SourceLine::word() {
    // Checked apart from the kind because nextIs is also false at the end, and a short line
    // deserves its own message.
    if (done())
        fail("the line ends too early");
    if (!nextIs(Token::Kind::Word))
        fail("a word is expected");
    return take().text;
}

std::string SourceLine::string() {
    if (done())
        fail("the line ends too early");
    if (!nextIs(Token::Kind::String))
        fail("a quoted string is expected");
    return take().text;
}

long long SourceLine::number() {
    if (done())
        fail("the line ends too early");
    if (!nextIs(Token::Kind::Number))
        fail("a number is expected");
    return take().value;
}

// Combines the operands with bitwise or: "1 | 4" gives 5. Names must match in case. After a "|"
// another operand is required, so a trailing bar fails.
long long SourceLine::expression(const std::map<std::string, long long>& symbols) {
    long long value = 0;
    for (;;) {
        if (nextIs(Token::Kind::Number)) {
            value |= take().value;
        } else if (nextIs(Token::Kind::Word)) {
            std::string name = take().text;
            auto it = symbols.find(name);
            if (it == symbols.end())
                fail("unknown name " + name);
            value |= it->second;
        } else {
            fail("a number or a name is expected");
        }
        if (!nextIs(Token::Kind::Bar))
            return value;
        take();
    }
}

void SourceLine::expectEnd() {
    if (!done())
        fail("unexpected '" + m_tokens[m_next].text + "' at the end of the line");
}

void SourceLine::fail(const std::string& message) const {
    throw SourceError(m_where + ": " + message);
}

std::vector<SourceLine> readSourceLines(const std::string& text, const std::string& fileName) {
    std::vector<SourceLine> lines;
    std::size_t start = 0;
    int number = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Blank and comment lines are counted too, which keeps the reported number equal to the
        // one an editor shows.
        std::string where = fileName + ":" + std::to_string(++number);
        std::vector<Token> tokens = LineScanner(line, where).tokens();
        if (!tokens.empty())
            lines.emplace_back(where, std::move(tokens));
        start = end + 1;
    }
    return lines;
}

} // namespace kavo::respack
