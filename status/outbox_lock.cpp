/*
 * Takes an exclusive flock on one file in the outbox folder, polling until a deadline. The open
 * descriptor is the object's whole state: closing it in the destructor gives the lock up.
 */
#include "status/outbox_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <thread>

namespace kavo::status {

namespace {

constexpr char kLockFile[] = "lock";
constexpr std::chrono::milliseconds kRetryPeriod{20};

} // namespace

OutboxLock::OutboxLock(const std::filesystem::path& folder, std::chrono::milliseconds wait) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const int descriptor = ::open((folder / kLockFile).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        // LOCK_NB returns at once when another holder has the lock, so the deadline is decided
        // here; even a zero wait gets one attempt.
        if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
            m_descriptor = descriptor;
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR)
            break;
        if (std::chrono::steady_clock::now() >= deadline)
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
