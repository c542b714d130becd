/*
 * Records what is presented so that it can be read back, and lets wake() end a wait() from another
 * thread through a flag under the mutex.
 */
#include "platform/display/headless_display.h"

#include <chrono>

namespace kavo::display {

HeadlessDisplay::HeadlessDisplay(int width, int height) : m_screen(width, height) {}

void HeadlessDisplay::present(const Overlay& overlay, std::span<const RECT> changed) {
    m_overlay = overlay;
    m_changed.insert(m_changed.end(), changed.begin(), changed.end());
}

void HeadlessDisplay::wait(int timeoutMs) {
    std::unique_lock lock(m_mutex);
    // The flag lets a wake() that came before the wait still count, and guards against spurious
    // wake-ups.
    auto woken = [this] { return m_wakePending; };
    if (timeoutMs < 0)
        m_woken.wait(lock, woken);
    else
        m_woken.wait_for(lock, std::chrono::milliseconds(timeoutMs), woken);
    m_wakePending = false;
}

void HeadlessDisplay::wake() {
    {
        std::lock_guard lock(m_mutex);
        m_wakePending = true;
    }
    m_woken.notify_all();
}

} // namespace kavo::display
