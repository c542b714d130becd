#pragma once
// Reading a file whole with a bound, regular files only: a path that names a device, a pipe
// or a folder (directly or through a link) is not read, so that no such file can block the
// reader or feed it without end.

#include <cstddef>
#include <string>

namespace kavo {

struct FileContents {
    enum class Kind { Missing, NotRegular, Regular };
    Kind kind = Kind::Missing;
    std::string bytes;  // at most the limit
    bool whole = false; // the file ended within the limit
};

// Missing also stands for a file that cannot be opened.
FileContents readRegularFile(const std::string& path, std::size_t limit);

} // namespace kavo
