/*
 * Opens, checks and then reads one file in blocks through a single descriptor, so the file whose
 * type is checked is the file that is read. The size is counted from the bytes received, not taken
 * from the file's status.
 */
#include "host/bounded_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavo::host {

namespace {

// Closes the descriptor when the read is done.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0)
            close(m_fd);
    }
    // A copy would close the same descriptor twice.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

bool readBoundedFile(const std::string& path, std::size_t maxBytes, std::string& bytes,
                     std::string& error) {
    // Non-blocking, so that opening a FIFO does not wait for a writer before the type check.
    FileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (file.get() < 0 || fstat(file.get(), &info) != 0) {
        error = path + (errno == EISDIR ? ": is a folder, not a file" : ": cannot be read");
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        error = path + ": is a folder, not a file";
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = path + ": is not a regular file";
        return false;
    }
    // Earlier failures leave the caller's `bytes` alone; a failure from here on may leave part of
    // the file in it.
    bytes.clear();
    char buffer[64 * 1024];
    for (;;) {
        ssize_t got = read(file.get(), buffer, sizeof buffer);
        // A signal interrupted the call before any data came, so it is repeated.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = path + ": cannot be read";
            return false;
        }
        if (got == 0)
            return true;
        // Tested before appending: a file of exactly maxBytes passes, and `bytes` never exceeds
        // the limit.
        if (bytes.size() + std::size_t(got) > maxBytes) {
            error = path + ": larger than " + std::to_string(maxBytes) + " bytes";
            return false;
        }
        bytes.append(buffer, std::size_t(got));
    }
}

} // namespace kavo::host
