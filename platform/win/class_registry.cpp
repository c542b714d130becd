/*
 * Owns the registered window classes and resolves names or atoms to them. Adding refuses a
 * clashing name before the next atom is handed out; finding widens from the exact instance to
 * shared classes and then to any instance, and removing acts on whatever finding returns. Entries
 * sit behind unique_ptr, so a WindowClass pointer stays valid while the vector grows, until that
 * class is erased.
 */
#include "platform/win/class_registry.h"

#include <algorithm>
#include <cctype>

namespace kavo::win {

namespace {

// A class name given as MAKEINTATOM(atom).
std::string nameOf(LPCSTR name, const std::vector<std::unique_ptr<WindowClass>>& classes) {
    if (!name)
        return {};
    // An atom is turned back into a name, not straight into an entry, so find applies the same
    // instance preference to both forms. An unknown atom gives an empty name, which find treats as
    // no match.
    if (IS_INTRESOURCE(name)) {
        ATOM atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name));
        for (const auto& c : classes)
            if (c->atom == atom)
                return c->name;
        return {};
    }
    return name;
}

} // namespace

bool sameClassName(const std::string& a, const std::string& b) {
    // The sizes must match first because std::equal reads as many characters from b as a has. The
    // casts matter for bytes above 127, since tolower is undefined for negative values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

ATOM ClassRegistry::add(const WNDCLASSEX& d, bool system) {
    // The sign checks also protect the conversion of cbClsExtra to size_t below, where a negative
    // count would become a huge allocation.
    if (!d.lpszClassName || !d.lpfnWndProc || IS_INTRESOURCE(d.lpszClassName) ||
        !*d.lpszClassName || d.cbWndExtra < 0 || d.cbClsExtra < 0)
        return 0;
    std::string name = d.lpszClassName;
    bool global = system || (d.style & CS_GLOBALCLASS);
    // Two instances may each have a private class of one name. Once either side is global or
    // system the name must be unique, because such a class answers for any instance.
    for (const auto& c : m_classes)
        if (sameClassName(c->name, name) &&
            (c->instance == d.hInstance || global || c->system || (c->style & CS_GLOBALCLASS)))
            return 0;
    auto c = std::make_unique<WindowClass>();
    c->name = name;
    c->atom = m_nextAtom++;
    c->style = d.style;
    c->proc = d.lpfnWndProc;
    c->classExtraBytes = d.cbClsExtra;
    c->windowExtraBytes = d.cbWndExtra;
    c->instance = d.hInstance;
    c->icon = d.hIcon;
    c->cursor = d.hCursor;
    c->background = d.hbrBackground;
    if (d.lpszMenuName && !IS_INTRESOURCE(d.lpszMenuName))
        c->menuName = d.lpszMenuName;
    c->system = system;
    c->extra.assign(std::size_t(d.cbClsExtra), 0);
    // Read before the move below, which leaves c empty.
    ATOM atom = c->atom;
    m_classes.push_back(std::move(c));
    return atom;
}

WindowClass* ClassRegistry::findExact(const std::string& name, HINSTANCE instance) const {
    for (const auto& c : m_classes)
        if (c->instance == instance && sameClassName(c->name, name))
            return c.get();
    return nullptr;
}

WindowClass* ClassRegistry::find(LPCSTR className, HINSTANCE instance) const {
    std::string name = nameOf(className, m_classes);
    if (name.empty())
        return nullptr;
    // The exact instance goes first so that, of several private classes sharing a name, the caller
    // gets its own.
    if (WindowClass* c = findExact(name, instance))
        return c;
    for (const auto& c : m_classes)
        if ((c->system || (c->style & CS_GLOBALCLASS)) && sameClassName(c->name, name))
            return c.get();
    // Modules loaded into the process are told apart by their instance handles only loosely
    // here, so a class registered by another instance still answers its name.
    for (const auto& c : m_classes)
        if (sameClassName(c->name, name))
            return c.get();
    return nullptr;
}

bool ClassRegistry::remove(LPCSTR className, HINSTANCE instance, bool inUse) {
    WindowClass* c = find(className, instance);
    // Erasing destroys the entry, so inUse must have been worked out for the same class that find
    // returns here; a window left behind would point at freed memory.
    if (!c || c->system || inUse)
        return false;
    std::erase_if(m_classes, [c](const auto& p) { return p.get() == c; });
    return true;
}

// Checks no windows, so those of application classes must be gone before this is called.
void ClassRegistry::removeApplicationClasses() {
    std::erase_if(m_classes, [](const auto& p) { return !p->system; });
}

} // namespace kavo::win
