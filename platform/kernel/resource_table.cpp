/*
 * Keeps the packed resource arrays of the process by module handle and searches them in order
 * under one mutex. Only pointers to the arrays are stored, so an entry's address serves as its
 * identity for isRegisteredEntry. A lookup first turns the caller's type and name into ResourceKey
 * values, then compares them with each entry through matches.
 */
#include "platform/kernel/resource_table.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <mutex>
#include <span>
#include <vector>

namespace kavo::kernel {

namespace {

struct Table {
    const ResourceEntry* entries;
    std::size_t count;
};

class ResourceTable {
public:
    void add(HINSTANCE module, const ResourceEntry* entries, std::size_t count) {
        std::lock_guard lock(m_mutex);
        // A module may register several arrays; they are searched in the order they were added.
        m_tables[module].push_back({entries, count});
    }

    void remove(HINSTANCE module, const ResourceEntry* entries) {
        std::lock_guard lock(m_mutex);
        auto it = m_tables.find(module);
        if (it == m_tables.end())
            return;
        // Arrays are told apart by address, so a module's other arrays stay. Once the last one
        // goes the module is erased too, which makes later lookups report NoResources and not
        // TypeNotFound.
        std::erase_if(it->second, [&](const Table& t) { return t.entries == entries; });
        if (it->second.empty())
            m_tables.erase(it);
    }

    // The mutex is held during the whole walk, so the callback must not call back into the table.
    // The walk cannot be stopped early; callbacks ignore entries once they have their answer.
    // False means the module has no arrays.
    template <typename Visit> bool visit(HINSTANCE module, Visit&& visit) const {
        std::lock_guard lock(m_mutex);
        auto it = m_tables.find(module);
        if (it == m_tables.end())
            return false;
        for (const Table& table : it->second)
            for (const ResourceEntry& entry : std::span(table.entries, table.count))
                visit(entry);
        return true;
    }

private:
    mutable std::mutex m_mutex;
    std::map<HINSTANCE, std::vector<Table>> m_tables;
};

// Never destroyed: modules unregister from their static destructors, which may run after the
// platform library's own.
ResourceTable& table() {
    static ResourceTable* instance = new ResourceTable;
    return *instance;
}

bool equalNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// A numeric key needs an entry without a name: named entries carry number 0 and would otherwise
// match key 0. A text key never matches a numbered entry.
bool matches(const char* entryName, WORD entryId, const ResourceKey& key) {
    if (key.name.empty())
        return !entryName && entryId == key.id;
    return entryName && equalNoCase(entryName, key.name);
}

} // namespace

// The key's name is a view of the caller's string, which must outlive the key. "#123" becomes
// number 123, while "#12x" and "#70000", which is above 0xFFFF, remain names.
ResourceKey ResourceKey::from(LPCSTR value) {
    if (IS_INTRESOURCE(value))
        return {{}, static_cast<WORD>(reinterpret_cast<ULONG_PTR>(value))};
    std::string_view text(value);
    if (text.size() > 1 && text[0] == '#') {
        char* end = nullptr;
        unsigned long number = std::strtoul(value + 1, &end, 10);
        if (end && *end == '\0' && number <= 0xFFFF)
            return {{}, static_cast<WORD>(number)};
    }
    return {text, 0};
}

const ResourceEntry* findResourceEntry(HINSTANCE module, ResourceKey type, ResourceKey name,
                                       LookupError& error) {
    const ResourceEntry* found = nullptr;
    bool typeSeen = false;
    bool any = table().visit(module, [&](const ResourceEntry& entry) {
        // The first entry that matches both type and name wins; later duplicates are passed over.
        if (found || !matches(entry.typeName, entry.typeId, type))
            return;
        typeSeen = true;
        if (matches(entry.name, entry.id, name))
            found = &entry;
    });
    // The reasons are tested from the widest to the narrowest, so NameNotFound means that the type
    // exists in this module.
    error = found       ? LookupError::None
            : !any      ? LookupError::NoResources
            : !typeSeen ? LookupError::TypeNotFound
                        : LookupError::NameNotFound;
    return found;
}

bool isRegisteredEntry(HINSTANCE module, const ResourceEntry* entry) {
    bool found = false;
    table().visit(module, [&](const ResourceEntry& e) { found = found || &e == entry; });
    return found;
}

void registerResources(HINSTANCE module, const ResourceEntry* entries, std::size_t count) {
    // A null module is dropped, since lookups replace a null handle with the main program's and
    // would not reach it.
    if (module && entries)
        table().add(module, entries, count);
}

void unregisterResources(HINSTANCE module, const ResourceEntry* entries) {
    table().remove(module, entries);
}

} // namespace kavo::kernel
