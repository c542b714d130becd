#pragma once
// Installed hooks. Only journal-record hooks exist: every input event is shown to the newest
// one as an EVENTMSG before it is delivered, and each hook passes it on with CallNextHookEx.
// As on Windows, the hooks' answers do not stop the input.
//
// User-interface thread only (the hook procedures run on it).

#include "platform/win/user.h"

#include <vector>

namespace kavo::win {

class HookChain {
public:
    HHOOK add(int type, HOOKPROC proc);
    bool remove(HHOOK hook);
    void clear();
    bool empty() const { return m_hooks.empty(); }

    // Calls the newest journal-record hook with the event.
    void record(EVENTMSG event);
    // Calls the hook after `hook` in the chain; 0 when there is none.
    LRESULT callNext(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);

private:
    struct Hook {
        HHOOK handle;
        int type;
        HOOKPROC proc;
    };
    std::vector<Hook> m_hooks; // newest first
    std::uintptr_t m_next = 0x20000;
};

} // namespace kavo::win
