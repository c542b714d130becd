#pragma once
// A profile file in the INI layout: "[section]" lines and "key=value" lines below them.
// Section and key names compare without regard to ASCII case; the first match counts.
// Reading never fails: a missing file is empty, and damaged content (binary bytes, lines
// without "=", a section line without its "]", very long lines) is read as far as it makes
// sense and otherwise passed over. Only regular files are read (what is not one, such as a
// link to a device, reads as empty), and at most their first 16 MiB. Writing keeps every
// other line as it was and replaces the file atomically (a temporary file beside it, then a
// rename); it fails, leaving the path as it is, when that is not a regular file or is larger
// than what is read.
// Each call reads the file again, so several objects and processes see each other's
// writes. Thread-safe.

#include <optional>
#include <string>

namespace kavo::afx {

class IniFile {
public:
    explicit IniFile(std::string path) : m_path(std::move(path)) {}

    const std::string& path() const { return m_path; }
    // The value with its blanks trimmed and one pair of enclosing quotes removed.
    std::optional<std::string> read(const std::string& section, const std::string& key) const;
    // Sets the value, or with std::nullopt removes the entry. false when the file cannot be
    // written (the old file then stays as it was).
    bool write(const std::string& section, const std::string& key,
               const std::optional<std::string>& value) const;
    bool removeSection(const std::string& section) const;

private:
    std::string m_path;
};

// Windows' reading of a profile integer: blanks, an optional sign, then decimal digits or
// "0x" and hexadecimal digits, up to the first other character; no digits give 0.
int parseProfileInt(const std::string& text);

} // namespace kavo::afx
