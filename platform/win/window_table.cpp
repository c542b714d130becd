/*
 * Numbers new windows, maps each handle to the window record the table owns, and looks records up
 * or drops them, with the mutex held in every method but find().
 */
#include "platform/win/window_table.h"

#include <algorithm>

namespace kavo::win {

HWND WindowTable::add(std::unique_ptr<Window> window) {
    std::lock_guard lock(m_mutex);
    m_next += 2; // even values stay clear of HWND_BOTTOM, HWND_TOPMOST and HWND_NOTOPMOST
    HWND handle = reinterpret_cast<HWND>(m_next);
    // The record gets its handle before it moves into the map, so `window` must not be null.
    window->handle = handle;
    m_windows.emplace(handle, std::move(window));
    return handle;
}

Window* WindowTable::find(HWND hwnd) const {
    // Only the user-interface thread changes the table, so its own reads need no lock.
    if (!hwnd)
        return nullptr;
    auto it = m_windows.find(hwnd);
    return it == m_windows.end() ? nullptr : it->second.get();
}

bool WindowTable::contains(HWND hwnd) const {
    if (!hwnd)
        return false;
    std::lock_guard lock(m_mutex);
    return m_windows.count(hwnd) != 0;
}

void WindowTable::remove(HWND hwnd) {
    // Declared outside the locked block so that the window's destructor runs after the mutex is
    // released; the mutex is not recursive, and a destructor calling contains() would otherwise
    // deadlock.
    std::unique_ptr<Window> doomed;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_windows.find(hwnd);
        if (it == m_windows.end())
            return;
        doomed = std::move(it->second);
        m_windows.erase(it);
    }
}

std::size_t WindowTable::size() const {
    std::lock_guard lock(m_mutex);
    return m_windows.size();
}

std::vector<HWND> WindowTable::handles() const {
    std::vector<HWND> result;
    {
        std::lock_guard lock(m_mutex);
        for (const auto& entry : m_windows)
            result.push_back(entry.first);
    }
    // Handles only grow, so sorting the unordered keys gives creation order.
    std::sort(result.begin(), result.end());
    return result;
}

} // namespace kavo::win
