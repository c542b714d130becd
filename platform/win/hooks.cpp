/*
 * Keeps the installed hooks newest first and shows each recorded event to the front one. Older
 * hooks are reached only when a procedure calls callNext with its own handle.
 */
#include "platform/win/hooks.h"

#include <algorithm>

namespace kavo::win {

HHOOK HookChain::add(int type, HOOKPROC proc) {
    if (type != WH_JOURNALRECORD || !proc)
        return nullptr;
    // The counter only goes up, even after clear, so a removed hook's handle is not given to a
    // later one.
    m_next += 4;
    HHOOK handle = reinterpret_cast<HHOOK>(m_next);
    m_hooks.insert(m_hooks.begin(), Hook{handle, type, proc});
    return handle;
}

bool HookChain::remove(HHOOK hook) {
    return std::erase_if(m_hooks, [hook](const Hook& h) { return h.handle == hook; }) > 0;
}

void HookChain::clear() {
    m_hooks.clear();
}

void HookChain::record(EVENTMSG event) {
    if (m_hooks.empty())
        return;
    // Copied, because the procedure may remove its own hook while it runs.
    Hook first = m_hooks.front();
    first.proc(HC_ACTION, 0, reinterpret_cast<LPARAM>(&event));
}

LRESULT HookChain::callNext(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
    auto it = std::find_if(m_hooks.begin(), m_hooks.end(),
                           [hook](const Hook& h) { return h.handle == hook; });
    // An unknown handle and the oldest hook both end the chain with 0.
    if (it == m_hooks.end() || ++it == m_hooks.end())
        return 0;
    HOOKPROC next = it->proc;
    return next(code, wParam, lParam);
}

} // namespace kavo::win
