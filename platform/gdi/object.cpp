/*
 * Keeps one process-wide map from handle to owned object, locking it for each registration, lookup
 * and removal.
 */
#include "platform/gdi/object.h"

#include <mutex>
#include <unordered_map>

namespace kavo::gdi {

namespace {

struct Table {
    std::mutex mutex;
    std::unordered_map<HGDIOBJ, std::unique_ptr<GdiObject>> objects;
};

Table& table() {
    static Table* instance = new Table; // never destroyed: handles may outlive static teardown
    return *instance;
}

} // namespace

HGDIOBJ registerObject(std::unique_ptr<GdiObject> object) {
    if (!object)
        return nullptr;
    // Read the address before the move below empties `object`.
    HGDIOBJ handle = object.get();
    std::lock_guard lock(table().mutex);
    table().objects.emplace(handle, std::move(object));
    return handle;
}

// The lock ends on return, so the pointer stays valid only until the object is unregistered and
// destroyed.
GdiObject* lookupObject(HGDIOBJ handle) {
    if (!handle)
        return nullptr;
    std::lock_guard lock(table().mutex);
    auto it = table().objects.find(handle);
    return it == table().objects.end() ? nullptr : it->second.get();
}

std::unique_ptr<GdiObject> unregisterObject(HGDIOBJ handle) {
    std::lock_guard lock(table().mutex);
    auto it = table().objects.find(handle);
    if (it == table().objects.end())
        return nullptr;
    // Moving the object out before the erase lets it be destroyed by the caller, after the lock is
    // released.
    auto object = std::move(it->second);
    table().objects.erase(it);
    return object;
}

} // namespace kavo::gdi
