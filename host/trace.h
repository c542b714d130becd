#pragma once
// The trace: one observable per line, the clock time in seconds first ("12.500 call ...").
// Lines go to a file, to standard output ("-") or nowhere. User-interface thread only.

#include <cstdio>
#include <string>

struct VARIANT;

namespace kavo::host {

class Trace {
public:
    Trace() = default;
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;
    ~Trace();

    // "-" is standard output; false when the file cannot be written.
    bool open(const std::string& path);
    // Writes "<seconds> <text>".
    void line(const std::string& text);

private:
    std::FILE* m_file = nullptr;
    bool m_owned = false;
};

// The value as script would show it: strings quoted, numbers as JavaScript prints them,
// true/false, undefined, null, [object] for objects.
std::string formatVariant(const VARIANT& value);

} // namespace kavo::host
