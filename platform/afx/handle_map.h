#pragma once
// The maps from handles to the class library's wrapper objects (windows, device contexts,
// GDI objects). A permanent wrapper is one that Attach bound to its handle; its owner keeps
// it alive and it leaves the map on Detach. A temporary wrapper is made by FromHandle for a
// handle that has no permanent one; the map owns it.
//
// Temporaries are released only at a safe point: when a message loop takes its next message
// while no window procedure of the class library is running (kavo::afx::releaseTemporaries,
// called by the pump hook). So a temporary stays valid for the whole handler that obtained
// it, nested messages and modal loops included. A temporary whose handle gets a permanent
// wrapper is retired, not freed, and freed at the same safe point.
//
// User-interface thread only.

#include <memory>
#include <unordered_map>
#include <vector>

namespace kavo::afx {

template <class Handle, class Object> class HandleMap {
public:
    Object* permanent(Handle h) const {
        auto it = m_permanent.find(h);
        return it == m_permanent.end() ? nullptr : it->second;
    }

    Object* temporary(Handle h) const {
        auto it = m_temporary.find(h);
        return it == m_temporary.end() ? nullptr : it->second.get();
    }

    void attach(Handle h, Object* object) {
        retire(h);
        m_permanent[h] = object;
    }

    void detach(Handle h, const Object* object) {
        auto it = m_permanent.find(h);
        if (it != m_permanent.end() && it->second == object)
            m_permanent.erase(it);
    }

    // Takes ownership of a new temporary for `h`.
    Object* addTemporary(Handle h, std::unique_ptr<Object> object) {
        retire(h);
        Object* raw = object.get();
        m_temporary[h] = std::move(object);
        return raw;
    }

    // Forgets the temporary of `h` (it is freed at the next release).
    void retire(Handle h) {
        auto it = m_temporary.find(h);
        if (it == m_temporary.end())
            return;
        m_retired.push_back(std::move(it->second));
        m_temporary.erase(it);
    }

    void releaseTemporaries() {
        // Wrappers may detach themselves while they are destroyed: free outside the maps.
        auto temporary = std::move(m_temporary);
        auto retired = std::move(m_retired);
        m_temporary.clear();
        m_retired.clear();
        for (auto& [handle, object] : temporary)
            object->releaseTemporaryHandle();
        for (auto& object : retired)
            object->releaseTemporaryHandle();
    }

    std::size_t temporaryCount() const { return m_temporary.size() + m_retired.size(); }
    bool empty() const { return m_permanent.empty(); }

private:
    std::unordered_map<Handle, Object*> m_permanent;
    std::unordered_map<Handle, std::unique_ptr<Object>> m_temporary;
    std::vector<std::unique_ptr<Object>> m_retired;
};

} // namespace kavo::afx
