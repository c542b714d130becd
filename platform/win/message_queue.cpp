/*
 * Stores messages in two deques, one for posted messages and one for input, plus a single slot for
 * the quit request. Each take function returns the oldest match or nothing, and either removes it
 * or leaves it in place. The order between the three sources is up to the caller. One mutex guards
 * all of this state, and the wake function is called after that mutex is released.
 */
#include "platform/win/message_queue.h"

#include "platform/win/messages.h"

namespace kavo::win {

bool MessageFilter::acceptsMessage(UINT message) const {
    // Both limits are inclusive. A range of 0x100 to 0x102 accepts 0x102 but not 0x103.
    return (min == 0 && max == 0) || (message >= min && message <= max);
}

bool MessageFilter::accepts(const MSG& msg) const {
    return (!hwnd || msg.hwnd == hwnd) && acceptsMessage(msg.message);
}

void MessageQueue::setWakeFunction(std::function<void()> wake) {
    std::lock_guard lock(m_mutex);
    m_wake = std::move(wake);
}

void MessageQueue::post(const MSG& msg) {
    std::function<void()> wake;
    {
        std::lock_guard lock(m_mutex);
        m_posted.push_back(msg);
        // The function is copied under the lock and called outside it. The mutex is not recursive,
        // so a wake function that came back to the queue would deadlock otherwise.
        wake = m_wake;
    }
    if (wake)
        wake();
}

void MessageQueue::postInput(const MSG& msg) {
    std::lock_guard lock(m_mutex);
    // As on Windows, a move replaces the move still waiting for the same window.
    if (msg.message == WM_MOUSEMOVE && !m_input.empty() && m_input.back().message == WM_MOUSEMOVE &&
        m_input.back().hwnd == msg.hwnd) {
        // The newer move takes over the queue position of the older one. Only the last entry is
        // looked at, so move, click, move stays three messages and the click keeps its place.
        m_input.back() = msg;
        return;
    }
    m_input.push_back(msg);
}

void MessageQueue::postQuit(int exitCode) {
    std::function<void()> wake;
    {
        std::lock_guard lock(m_mutex);
        // There is one slot, so a second request before the first is taken replaces its exit code.
        m_quit = exitCode;
        wake = m_wake;
    }
    if (wake)
        wake();
}

// The caller must hold m_mutex; this function does not lock.
std::optional<MSG> MessageQueue::take(std::deque<MSG>& queue, const MessageFilter& filter,
                                      bool remove) {
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (!filter.accepts(*it))
            continue;
        MSG msg = *it;
        // Erasing invalidates the iterator, which is why the message is copied first and the loop
        // is left right after.
        if (remove)
            queue.erase(it);
        return msg;
    }
    return std::nullopt;
}

std::optional<MSG> MessageQueue::takePosted(const MessageFilter& filter, bool remove) {
    std::lock_guard lock(m_mutex);
    return take(m_posted, filter, remove);
}

std::optional<MSG> MessageQueue::takeInput(const MessageFilter& filter, bool remove) {
    std::lock_guard lock(m_mutex);
    return take(m_input, filter, remove);
}

std::optional<MSG> MessageQueue::takeQuit(bool remove) {
    std::lock_guard lock(m_mutex);
    if (!m_quit)
        return std::nullopt;
    MSG msg{};
    msg.message = WM_QUIT;
    msg.wParam = WPARAM(*m_quit);
    if (remove)
        m_quit.reset();
    return msg;
}

bool MessageQueue::hasPending() const {
    std::lock_guard lock(m_mutex);
    return !m_posted.empty() || !m_input.empty() || m_quit.has_value();
}

// A pending quit request has no window and stays.
void MessageQueue::removeFor(HWND hwnd) {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_posted, [hwnd](const MSG& m) { return m.hwnd == hwnd; });
    std::erase_if(m_input, [hwnd](const MSG& m) { return m.hwnd == hwnd; });
}

// The wake function is kept, so the queue goes on working after being emptied.
void MessageQueue::clear() {
    std::lock_guard lock(m_mutex);
    m_posted.clear();
    m_input.clear();
    m_quit.reset();
}

} // namespace kavo::win
