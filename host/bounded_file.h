#pragma once
// Reading a file the container was pointed at (a page, a script, an input file): regular files
// only, and never more than a bound, checked while reading, so that a device or an endless
// file cannot make the container grow.

#include <cstddef>
#include <string>

namespace kavo::host {

// The most any one page, script or input file may hold.
constexpr std::size_t kMaxFileBytes = 16 * 1024 * 1024;

// Reads the whole file into `bytes`; false with `error` ("PATH: is not a regular file",
// "PATH: larger than N bytes", "PATH: cannot be read") otherwise.
bool readBoundedFile(const std::string& path, std::size_t maxBytes, std::string& bytes,
                     std::string& error);

} // namespace kavo::host
