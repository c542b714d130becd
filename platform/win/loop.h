#pragma once
// The message loop that the container, modal UI and tests run. All loops share the one
// queue of the user-interface thread, so loops nest: a modal loop started from inside a
// message handler runs on the same thread and the same queue, as on Windows.
//
// Each handled message goes through the message filter (the class library's
// pre-translation), the container's filter, then TranslateMessage and DispatchMessage.

#include "platform/win/user.h"

#include <functional>

namespace kavo::win {

class MessageLoop {
public:
    // Runs until WM_QUIT and returns its exit code.
    int run();
    // A modal loop: runs until `finished` holds (checked before each wait) and returns true,
    // or until WM_QUIT, which it posts again for the loops outside it and returns false.
    bool runUntil(const std::function<bool()>& finished);
    // Handles one message if one is ready (posted, input, paint or timer) without waiting;
    // returns false when there was none. WM_QUIT is left pending for run().
    bool step();
    // Handles messages until none is ready, then presents the screen; returns how many were
    // handled.
    int pump();
    // Any thread: wakes a loop that waits for messages.
    static void wake();
};

// Handles `msg` as a loop does: filter, translate, dispatch.
void handleMessage(MSG& msg);

// The message filter sees every message a loop takes before it is translated and
// dispatched; returning true means it was handled (pre-translated) and is not dispatched.
using MessageFilterFunction = std::function<bool(MSG&)>;
void setMessageFilter(MessageFilterFunction filter);
bool filterMessage(MSG& msg);
// The container's filter sees what the message filter left, before it is translated: a
// browser keeps some keys for itself once the control's pre-translation has seen them.
// Returning true means the container took the message and it is not dispatched.
void setContainerFilter(MessageFilterFunction filter);

// Called when a loop is about to sleep because nothing is ready. Returning true means the
// handler made something happen (posted input or messages) and the loop looks again.
// The test desktop uses it to answer modal UI under the virtual clock.
using IdleHandler = std::function<bool()>;
void setIdleHandler(IdleHandler handler);

} // namespace kavo::win
