#include "platform/base/file_read.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavo {

FileContents readRegularFile(const std::string& path, std::size_t limit) {
    FileContents contents;
    // Without O_NONBLOCK, opening a pipe with no writer would wait for one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return contents;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        contents.kind = FileContents::Kind::NotRegular;
        ::close(fd);
        return contents;
    }
    contents.kind = FileContents::Kind::Regular;
    char buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            contents.whole = n == 0;
            break;
        }
        const std::size_t room = limit - contents.bytes.size();
        contents.bytes.append(buffer, std::min(std::size_t(n), room));
        if (std::size_t(n) > room)
            break; // more than the limit: the rest is not read
    }
    ::close(fd);
    return contents;
}

} // namespace kavo
