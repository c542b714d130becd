#pragma once
// The lock of an outbox folder, shared by every control of every process that uses the
// folder: an exclusive lock on the file "lock" in it, held while the object lives. A lock
// is taken by one holder at a time, also by two holders in one process. The file is opened
// without following links; an entry "lock" that is not a regular file is replaced by one.

#include <atomic>
#include <chrono>
#include <filesystem>

namespace kavo::status {

class OutboxLock {
public:
    // Waits up to `wait` for the lock (creating the folder and the file when they are
    // missing); `held()` tells whether it was taken.
    // A set `stop` ends the wait early.
    OutboxLock(const std::filesystem::path& folder, std::chrono::milliseconds wait,
               const std::atomic<bool>* stop = nullptr);
    ~OutboxLock();
    OutboxLock(const OutboxLock&) = delete;
    OutboxLock& operator=(const OutboxLock&) = delete;

    bool held() const { return m_descriptor >= 0; }

private:
    int m_descriptor = -1;
};

} // namespace kavo::status
