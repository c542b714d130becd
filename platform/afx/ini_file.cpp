/*
 * Reads and edits text files of "[section]" headers and "key=value" lines. Nothing is cached: each
 * operation takes the lock, loads the file anew as a list of lines and finds the section's span in
 * it. An edit changes that list and writes the whole file back, so lines it does not touch keep
 * their text and order, except that line ends become a bare "\n". Section and key names match
 * without regard to ASCII case.
 */
#include "platform/afx/ini_file.h"

#include "platform/base/file_read.h"
#include "platform/base/file_write.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace kavo::afx {

namespace {

// Held from the load to the end of the write, so that two threads cannot both edit the same old
// content. It is shared by all paths and is not recursive: the helpers below must not take it
// again.
std::mutex g_fileMutex;

std::string trim(const std::string& s) {
    const char* blanks = " \t\r\n\v\f";
    std::size_t first = s.find_first_not_of(blanks);
    // An all-blank string has to leave here, since substr with npos as its start would throw.
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

// Folds only a-z, whatever the locale; other bytes must match exactly.
bool equalNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}

// The most of a profile file that is read; a larger file is read up to there and never
// rewritten.
constexpr std::size_t kMaxProfileBytes = std::size_t(16) << 20;

struct ProfileLines {
    std::vector<std::string> lines;
    bool rewritable = true; // missing, or a regular file read whole
};

// The lines of the file: regular files only (a link to a device or a pipe reads as empty),
// at most kMaxProfileBytes of it.
ProfileLines readLines(const std::string& path) {
    ProfileLines result;
    FileContents file = readRegularFile(path, kMaxProfileBytes);
    // A file that was only partly read must not be written back, or its remainder would be lost.
    result.rewritable = file.kind == FileContents::Kind::Missing || file.whole;
    std::istringstream in(std::move(file.bytes));
    std::string line;
    while (std::getline(in, line)) {
        // getline removes only the "\n", so the "\r" of a CRLF file would otherwise stay in each
        // line.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        result.lines.push_back(std::move(line));
    }
    return result;
}

// The section name of a "[name]" line (a line without "]" names up to its end).
std::optional<std::string> sectionName(const std::string& line) {
    std::string t = trim(line);
    if (t.empty() || t[0] != '[')
        return std::nullopt;
    std::size_t close = t.find(']');
    // For "[ab]" the bracket is at 3, so 2 characters are taken from index 1. "[]" gives an empty
    // name, which still counts as a header.
    return trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
}

// Splits at the first "=", so "a=b=c" is key "a" with value "b=c". A header such as "[a=b]" is not
// an entry.
std::optional<std::pair<std::string, std::string>> entry(const std::string& line) {
    std::size_t eq = line.find('=');
    if (eq == std::string::npos || sectionName(line))
        return std::nullopt;
    return std::pair{trim(line.substr(0, eq)), trim(line.substr(eq + 1))};
}

// The lines of `section`: [first, last) after its header, or nothing when it is missing.
struct SectionSpan {
    std::size_t header, first, last;
};

// The first matching header wins; a later section of the same name is not looked at. For "[a]",
// "x=1", "", "[b]" the span of "a" is {0, 1, 3}: the blank line belongs to it.
std::optional<SectionSpan> findSection(const std::vector<std::string>& lines,
                                       const std::string& section) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto name = sectionName(lines[i]);
        if (!name || !equalNoCase(*name, section))
            continue;
        std::size_t end = i + 1;
        while (end < lines.size() && !sectionName(lines[end]))
            ++end;
        return SectionSpan{i, i + 1, end};
    }
    return std::nullopt;
}

bool writeLines(const std::string& path, const std::vector<std::string>& lines) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path target(path);
    if (target.has_parent_path())
        fs::create_directories(target.parent_path(), error);
    // The temporary file lies in the target's own directory. The process ID keeps processes from
    // sharing one, and the lock does the same for threads.
    fs::path temporary = target;
    temporary += ".tmp" + std::to_string(::getpid());
    std::string text;
    for (const std::string& line : lines)
        text += line + '\n';
    return kavo::replaceFileDurably(target, temporary, text);
}

} // namespace

std::optional<std::string> IniFile::read(const std::string& section, const std::string& key) const {
    std::lock_guard lock(g_fileMutex);
    const std::vector<std::string> lines = readLines(m_path).lines;
    auto span = findSection(lines, section);
    if (!span)
        return std::nullopt;
    for (std::size_t i = span->first; i < span->last; ++i) {
        auto e = entry(lines[i]);
        if (!e || !equalNoCase(e->first, key))
            continue;
        std::string value = e->second;
        // Strips one matching pair of quotes, after the trim, so blanks inside the quotes survive.
        // The size check keeps a lone quote from being taken as its own pair.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return std::nullopt;
}

// No value deletes the key, while an empty string stores "key=". Deleting what does not exist
// succeeds without writing the file.
bool IniFile::write(const std::string& section, const std::string& key,
                    const std::optional<std::string>& value) const {
    std::lock_guard lock(g_fileMutex);
    ProfileLines profile = readLines(m_path);
    if (!profile.rewritable)
        return false;
    std::vector<std::string>& lines = profile.lines;
    std::string line = key + "=" + value.value_or("");
    auto span = findSection(lines, section);
    if (!span) {
        if (!value)
            return true;
        // Sets the new section off with a blank line, unless the file is empty or already ends in
        // one.
        if (!lines.empty() && !trim(lines.back()).empty())
            lines.emplace_back();
        lines.push_back("[" + section + "]");
        lines.push_back(line);
        return writeLines(m_path, lines);
    }
    for (std::size_t i = span->first; i < span->last; ++i) {
        auto e = entry(lines[i]);
        if (!e || !equalNoCase(e->first, key))
            continue;
        if (value)
            lines[i] = line;
        else
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
        return writeLines(m_path, lines);
    }
    if (!value)
        return true;
    // A new key goes after the section's last non-blank line. With "[a]", "x=1", "", "[b]" the
    // index moves from 3 to 2, so the blank line still separates the sections.
    std::size_t at = span->last;
    while (at > span->first && trim(lines[at - 1]).empty())
        --at;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), line);
    return writeLines(m_path, lines);
}

bool IniFile::removeSection(const std::string& section) const {
    std::lock_guard lock(g_fileMutex);
    ProfileLines profile = readLines(m_path);
    if (!profile.rewritable)
        return false;
    std::vector<std::string>& lines = profile.lines;
    auto span = findSection(lines, section);
    if (!span)
        return true;
    // The span runs to the next header, so the section's comments and trailing blank lines go too.
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(span->header),
                lines.begin() + static_cast<std::ptrdiff_t>(span->last));
    return writeLines(m_path, lines);
}

// Parsing stops at the first character that is not a digit of the base: "12abc" gives 12, "-0x10"
// gives -16, and text without a leading number gives 0.
int parseProfileInt(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    unsigned base = 10;
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X'))
        base = 16, i += 2;
    unsigned value = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        unsigned digit = c >= '0' && c <= '9'                 ? unsigned(c - '0')
                         : base == 16 && c >= 'a' && c <= 'f' ? unsigned(c - 'a' + 10)
                         : base == 16 && c >= 'A' && c <= 'F' ? unsigned(c - 'A' + 10)
                                                              : 99u;
        if (digit >= base)
            break;
        value = value * base + digit; // wraps like the 32-bit original
    }
    // Negating as unsigned avoids signed overflow: "-2147483648" comes out exactly, and
    // "4294967295" becomes -1.
    return static_cast<int>(negative ? 0u - value : value);
}

} // namespace kavo::afx
