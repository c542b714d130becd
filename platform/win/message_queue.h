#pragma once
// The user-interface thread's message queue: posted messages, input messages and the quit
// request. WM_PAINT and WM_TIMER are not queued; the window system generates them when
// nothing else is waiting, as Windows does.
//
// Threading: post() and postQuit() may be called from any thread; the rest belongs to the
// user-interface thread. Posting calls the wake function so a waiting loop looks again.

#include "platform/base/types.h"

#include <deque>
#include <functional>
#include <mutex>
#include <optional>

namespace kavo::win {

struct MessageFilter {
    HWND hwnd = nullptr; // null: any window (and thread messages)
    UINT min = 0;
    UINT max = 0; // 0 and 0: every message

    bool accepts(const MSG& msg) const;
    bool acceptsMessage(UINT message) const;
};

class MessageQueue {
public:
    void setWakeFunction(std::function<void()> wake);

    void post(const MSG& msg);
    // Input messages come after posted ones; consecutive mouse moves to one window merge.
    void postInput(const MSG& msg);
    void postQuit(int exitCode);

    std::optional<MSG> takePosted(const MessageFilter& filter, bool remove);
    std::optional<MSG> takeInput(const MessageFilter& filter, bool remove);
    // The pending quit request as a WM_QUIT message.
    std::optional<MSG> takeQuit(bool remove);

    bool hasPending() const;
    // Drops every queued message addressed to `hwnd`.
    void removeFor(HWND hwnd);
    void clear();

private:
    static std::optional<MSG> take(std::deque<MSG>& queue, const MessageFilter& filter,
                                   bool remove);

    mutable std::mutex m_mutex;
    std::deque<MSG> m_posted;
    std::deque<MSG> m_input;
    std::optional<int> m_quit;
    std::function<void()> m_wake;
};

} // namespace kavo::win
