#pragma once
// The table behind window handles. A handle is a number handed out once and never reused,
// so a stale handle is refused by find() instead of being dereferenced.
//
// Ownership: the table owns every window. Threading: contains() may be called from any
// thread (PostMessage checks its target with it); everything else belongs to the
// user-interface thread. add() and remove() hold the mutex against contains(); find() reads
// without it, as nothing changes the table while the user-interface thread reads it.

#include "platform/win/window.h"

#include <memory>
#include <mutex>
#include <unordered_map>

namespace kavo::win {

class WindowTable {
public:
    HWND add(std::unique_ptr<Window> window);
    Window* find(HWND hwnd) const;
    bool contains(HWND hwnd) const;
    void remove(HWND hwnd);
    // Every handle in the table, in creation order.
    std::vector<HWND> handles() const;
    std::size_t size() const;

private:
    mutable std::mutex m_mutex;
    std::unordered_map<HWND, std::unique_ptr<Window>> m_windows;
    std::uintptr_t m_next = 0x10000;
};

} // namespace kavo::win
