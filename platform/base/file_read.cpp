/*
 * Reads a regular file in blocks of up to 64 KiB until it ends, fails or exceeds the limit. The
 * RegularFile object closes the descriptor on each return.
 */
#include "platform/base/file_read.h"
#include "platform/base/regular_file.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace kavo {

FileContents readRegularFile(const std::string& path, std::size_t limit) {
    FileContents contents;
    const RegularFile file = RegularFile::open(path);
    if (file.kind() == RegularFile::Kind::Missing)
        return contents;
    if (file.kind() == RegularFile::Kind::NotRegular) {
        contents.kind = FileContents::Kind::NotRegular;
        return contents;
    }
    const int fd = file.fd();
    contents.kind = FileContents::Kind::Regular;
    char buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Only a read of 0 is the end of the file; after an error the bytes read so far stay,
            // with whole false.
            contents.whole = n == 0;
            break;
        }
        // Cannot wrap, since bytes never grows past the limit. With limit 100 and 60 bytes held, a
        // read of 50 adds 40 and stops.
        const std::size_t room = limit - contents.bytes.size();
        contents.bytes.append(buffer, std::min(std::size_t(n), room));
        if (std::size_t(n) > room)
            break; // more than the limit: the rest is not read
    }
    return contents;
}

} // namespace kavo
