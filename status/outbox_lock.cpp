#include "status/outbox_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace kavo::status {

namespace {

constexpr char kLockFile[] = "lock";
constexpr std::chrono::milliseconds kRetryPeriod{20};

// Opens the lock file itself: never through a link, never anything but a regular file (a
// pipe opened without blocking is seen and refused). -1 when the entry is missing or bad.
int openRegular(const std::filesystem::path& file, int extraFlags) {
    const int descriptor =
        ::open(file.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | extraFlags, 0600);
    if (descriptor < 0)
        return -1;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

// The lock file of `folder`, made when it is missing; an entry of that name that is not a
// regular file (a folder, a link, a pipe) is removed and a new file put in its place.
int openLockFile(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / kLockFile;
    int descriptor = openRegular(file, O_CREAT);
    if (descriptor >= 0)
        return descriptor;
    std::error_code error;
    const auto status = std::filesystem::symlink_status(file, error);
    if (error || !std::filesystem::exists(status))
        return -1;                            // the folder cannot be written
    std::filesystem::remove_all(file, error); // does not follow links
    descriptor = openRegular(file, O_CREAT | O_EXCL);
    // Another process may have put the new file in place first.
    return descriptor >= 0 ? descriptor : openRegular(file, 0);
}

} // namespace

OutboxLock::OutboxLock(const std::filesystem::path& folder, std::chrono::milliseconds wait,
                       const std::atomic<bool>* stop) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const int descriptor = openLockFile(folder);
    if (descriptor < 0)
        return;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
            m_descriptor = descriptor;
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR)
            break;
        if (std::chrono::steady_clock::now() >= deadline || (stop && stop->load()))
            break;
        std::this_thread::sleep_for(kRetryPeriod);
    }
    ::close(descriptor);
}

OutboxLock::~OutboxLock() {
    if (m_descriptor >= 0)
        ::close(m_descriptor); // releases the lock
}

} // namespace kavo::status
