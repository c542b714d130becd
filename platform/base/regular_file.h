#pragma once
// A file opened for reading only when it is a regular file. The check is made on the open
// descriptor (fstat), and the open itself does not wait: a pipe without a writer, a device or
// a folder named by the path (directly or through a link) is reported as NotRegular and never
// read. Once open, reads block as usual.
//
// Ownership: the object owns the descriptor and closes it. Not thread-safe.

#include <cstdint>
#include <string>

namespace kavo {

class RegularFile {
public:
    enum class Kind { Missing, NotRegular, Regular };

    // Missing also stands for a file that cannot be opened.
    static RegularFile open(const std::string& path);

    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    ~RegularFile();

    Kind kind() const { return m_kind; }
    // The open descriptor, or -1 unless the kind is Regular.
    int fd() const { return m_fd; }
    // The file's length when it was opened.
    std::uint64_t size() const { return m_size; }

private:
    RegularFile() = default;
    void close();

    Kind m_kind = Kind::Missing;
    int m_fd = -1;
    std::uint64_t m_size = 0;
};

} // namespace kavo
