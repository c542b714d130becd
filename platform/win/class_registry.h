#pragma once
// Registered window classes. A class is found by name (case-insensitive, as on Windows)
// together with the instance that registered it; global and system classes are found for
// any instance.
//
// Ownership: the registry owns the classes; a class stays alive while windows of it exist
// (unregistering such a class fails, as on Windows). User-interface thread only.

#include "platform/win/window.h"

#include <memory>
#include <vector>

namespace kavo::win {

class ClassRegistry {
public:
    // Returns the class atom, or 0 when a class of that name is already registered for the
    // instance or the description is incomplete.
    ATOM add(const WNDCLASSEX& description, bool system = false);
    WindowClass* find(LPCSTR name, HINSTANCE instance) const;
    // Fails when windows of the class exist (`inUse`) or it is not registered.
    bool remove(LPCSTR name, HINSTANCE instance, bool inUse);
    // Removes every class the platform did not register itself.
    void removeApplicationClasses();

private:
    WindowClass* findExact(const std::string& name, HINSTANCE instance) const;
    std::vector<std::unique_ptr<WindowClass>> m_classes;
    ATOM m_nextAtom = 0xC000;
};

// Compares class names as Windows does (ASCII case-insensitive).
bool sameClassName(const std::string& a, const std::string& b);

} // namespace kavo::win
