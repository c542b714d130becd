#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace kavo::bench {

// The owner's side of an engine's wake: the streaming threads call wake(), the owning thread
// waits until woken or until `poll` has passed, then processes the engine's events.
class EngineWaker {
public:
    explicit EngineWaker(std::chrono::milliseconds poll) : m_poll(poll) {}

    void wake() {
        std::lock_guard lock(m_mutex);
        m_woken = true;
        m_cv.notify_one();
    }
    void wait() {
        std::unique_lock lock(m_mutex);
        m_cv.wait_for(lock, m_poll, [&] { return m_woken; });
        m_woken = false;
    }

private:
    const std::chrono::milliseconds m_poll;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_woken = false;
};

} // namespace kavo::bench
