#include "platform/base/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace kavo {

RegularFile RegularFile::open(const std::string& path) {
    RegularFile file;
    // Without O_NONBLOCK, opening a pipe with no writer would wait for one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return file;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        file.m_kind = Kind::NotRegular;
        ::close(fd);
        return file;
    }
    // A regular file never blocks; the flag goes so that later reads behave as usual.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    file.m_kind = Kind::Regular;
    file.m_fd = fd;
    file.m_size = std::uint64_t(info.st_size);
    return file;
}

RegularFile::RegularFile(RegularFile&& other) noexcept
    : m_kind(other.m_kind), m_fd(std::exchange(other.m_fd, -1)), m_size(other.m_size) {
    other.m_kind = Kind::Missing;
}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
    if (this != &other) {
        close();
        m_kind = std::exchange(other.m_kind, Kind::Missing);
        m_fd = std::exchange(other.m_fd, -1);
        m_size = other.m_size;
    }
    return *this;
}

RegularFile::~RegularFile() {
    close();
}

void RegularFile::close() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

} // namespace kavo
