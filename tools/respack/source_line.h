#pragma once
// The text resource files are read line by line; a line is a list of tokens: words, numbers,
// quoted strings, "#number" ordinals and "|". Commas separate like blanks; "#" followed by
// a blank, ";" or "//" outside a string starts a comment.

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace kavo::respack {

// A fault in a resource file, with "file:line: " in front of the message.
class SourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Token {
    enum class Kind { Word, Number, String, Ordinal, Bar };
    Kind kind;
    std::string text;    // the word, or the string's bytes after escapes
    long long value = 0; // numbers and ordinals
};

class SourceLine {
public:
    SourceLine(std::string where, std::vector<Token> tokens)
        : m_where(std::move(where)), m_tokens(std::move(tokens)) {}

    bool done() const { return m_next == m_tokens.size(); }
    bool nextIs(Token::Kind kind) const { return !done() && m_tokens[m_next].kind == kind; }
    // The next word in lower case, consumed.
    std::string keyword();
    std::string word();
    std::string string();
    long long number();
    // Numbers and names of `symbols` joined by "|".
    long long expression(const std::map<std::string, long long>& symbols);
    const Token& take();
    void expectEnd();
    [[noreturn]] void fail(const std::string& message) const;

private:
    std::string m_where;
    std::vector<Token> m_tokens;
    std::size_t m_next = 0;
};

// Splits a file into its lines with tokens; blank and comment-only lines are left out.
std::vector<SourceLine> readSourceLines(const std::string& text, const std::string& fileName);

} // namespace kavo::respack
