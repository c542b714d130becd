/*
 * Carries out the Reg* calls on the key tree held by RegistryStore. Each call that touches the
 * tree opens a RegistryStore::Access, turns the handle into a root and a list of names through
 * HandleTable, and walks down by name; calls that change something then commit through the same
 * access. A handle holds names and no pointer, so it can outlive its key, which resolve reports as
 * ERROR_KEY_DELETED. RegistryTransaction brackets several such calls, and the text helpers at the
 * end are built on the Reg* calls themselves.
 */
#include "platform/ole/registry.h"

#include "platform/ole/registry_store.h"

#include <cstring>
#include <map>
#include <optional>
#include <vector>

using kavo::ole::RegistryKey;
using kavo::ole::RegistryStore;

namespace {

// An open key: which root and the names below it. Keys are found again by name on each call,
// because the tree is rebuilt whenever the file is read again.
struct OpenKey {
    // Index of the root, the handle value less 0x80000000: HKEY_CURRENT_USER, 0x80000001, gives 1.
    int root;
    // Names from the root downwards; empty for the root itself.
    std::vector<std::string> path;
};

// Maps the handles given out to their keys. It has its own mutex, apart from the store's access,
// and each RegCreateKeyExA or RegOpenKeyExA that succeeds adds an entry that stays until
// RegCloseKey.
class HandleTable {
public:
    static HandleTable& instance() {
        static HandleTable table;
        return table;
    }
    std::optional<OpenKey> find(HKEY key) {
        auto value = reinterpret_cast<ULONG_PTR>(key);
        // The predefined roots are recognised by value and have no entry in the table, so they are
        // open at all times.
        if (value >= 0x80000000 && value < 0x80000000 + RegistryStore::kRootCount)
            return OpenKey{int(value - 0x80000000), {}};
        std::lock_guard lock(m_mutex);
        auto it = m_open.find(value);
        if (it == m_open.end())
            return std::nullopt;
        // Returned as a copy, because another thread may close the handle once the lock is
        // released.
        return it->second;
    }
    HKEY add(OpenKey key) {
        std::lock_guard lock(m_mutex);
        // Numbers only count up, so a closed handle is not mistaken for a key opened later.
        ULONG_PTR value = m_next++;
        m_open[value] = std::move(key);
        return reinterpret_cast<HKEY>(value);
    }
    bool remove(HKEY key) {
        std::lock_guard lock(m_mutex);
        // False for a handle that is not open, such as one closed twice.
        return m_open.erase(reinterpret_cast<ULONG_PTR>(key)) == 1;
    }

private:
    std::mutex m_mutex;
    std::map<ULONG_PTR, OpenKey> m_open;
    ULONG_PTR m_next = 0x1000;
};

// Splits "A\\B\\C" into names; false for an empty name inside the path or a name longer
// than a key name can be.
bool splitPath(LPCSTR subKey, std::vector<std::string>& names) {
    // No subkey adds no names, so the path stays that of the open key.
    if (!subKey)
        return true;
    std::string path = subKey;
    size_t start = 0;
    // The comparison includes the end of the text, so a trailing backslash yields one last empty
    // name. "A\\B\\" gives A, B and that empty name, which is accepted and dropped; "\\A" and
    // "A\\\\B" have an empty name before the end and fail.
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string::npos)
            end = path.size();
        std::string name = path.substr(start, end - start);
        if ((name.empty() && end != path.size()) || name.size() > kavo::ole::kMaxKeyNameLength)
            return false;
        if (!name.empty())
            names.push_back(name);
        start = end + 1;
    }
    return true;
}

// Follows the first `count` names of the path; nullptr as soon as one is missing, the root itself
// for a count of 0. deleteKey passes one less than the full length to reach the parent.
RegistryKey* walk(RegistryKey& root, const std::vector<std::string>& path, size_t count) {
    RegistryKey* key = &root;
    for (size_t i = 0; i < count && key; ++i) {
        auto it = key->subkeys.find(path[i]);
        key = it == key->subkeys.end() ? nullptr : it->second.get();
    }
    return key;
}

// Resolves an open key (and optional subkey) inside one access to the store.
LSTATUS resolve(RegistryStore::Access& access, HKEY handle, LPCSTR subKey, OpenKey& out,
                RegistryKey*& key) {
    // On ERROR_FILE_NOT_FOUND `out` already holds the full path, which RegCreateKeyExA uses to
    // build the missing keys. The key pointer is for use within this access only, since the tree
    // may be rebuilt later.
    auto open = HandleTable::instance().find(handle);
    if (!open)
        return ERROR_INVALID_HANDLE;
    out = *open;
    RegistryKey& root = access.root(out.root);
    // The open key is checked before the subkey's names are added, to tell a deleted key from a
    // subkey that does not exist.
    if (!walk(root, out.path, out.path.size()))
        return ERROR_KEY_DELETED;
    if (!splitPath(subKey, out.path))
        return ERROR_BADKEY;
    key = walk(root, out.path, out.path.size());
    return key ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

LSTATUS commitOrFail(RegistryStore::Access& access) {
    return access.commit() ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

} // namespace

LSTATUS RegCreateKeyExA(HKEY handle, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM, void*,
                        PHKEY result, LPDWORD disposition) {
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    RegistryStore::Access access(RegistryStore::instance());
    OpenKey open;
    RegistryKey* key = nullptr;
    LSTATUS status = resolve(access, handle, subKey, open, key);
    // ERROR_FILE_NOT_FOUND is let through: it leaves `key` null, which here means that the key is
    // to be created.
    if (status == ERROR_INVALID_HANDLE || status == ERROR_KEY_DELETED || status == ERROR_BADKEY)
        return status;
    bool created = !key;
    // Depth counts from the root, not from the handle: 512 names pass, 513 fail.
    if (created && open.path.size() > kavo::ole::kMaxKeyDepth)
        return ERROR_BADKEY;
    if (created) {
        key = &access.root(open.root);
        for (const auto& name : open.path) {
            // Levels that exist are kept as they are and the missing ones are added. The name is
            // stored in the node with the spelling of this call, and RegEnumKeyExA returns it so.
            auto& slot = key->subkeys[name];
            if (!slot) {
                slot = std::make_unique<RegistryKey>();
                slot->name = name;
            }
            key = slot.get();
        }
        // The handle is given out only after the write succeeded. Opening an existing key writes
        // nothing.
        if (LSTATUS s = commitOrFail(access); s != ERROR_SUCCESS)
            return s;
    }
    if (disposition)
        *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *result = HandleTable::instance().add(std::move(open));
    return ERROR_SUCCESS;
}

LSTATUS RegOpenKeyExA(HKEY handle, LPCSTR subKey, DWORD, REGSAM, PHKEY result) {
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    RegistryStore::Access access(RegistryStore::instance());
    OpenKey open;
    RegistryKey* key = nullptr;
    // Opening below a deleted key reports ERROR_FILE_NOT_FOUND, unlike the other calls, which pass
    // ERROR_KEY_DELETED on.
    if (LSTATUS s = resolve(access, handle, subKey, open, key); s != ERROR_SUCCESS)
        return s == ERROR_KEY_DELETED ? ERROR_FILE_NOT_FOUND : s;
    *result = HandleTable::instance().add(std::move(open));
    return ERROR_SUCCESS;
}

LSTATUS RegCloseKey(HKEY handle) {
    auto value = reinterpret_cast<ULONG_PTR>(handle);
    // Closing a root succeeds without effect, and the root stays usable.
    if (value >= 0x80000000 && value < 0x80000000 + RegistryStore::kRootCount)
        return ERROR_SUCCESS;
    return HandleTable::instance().remove(handle) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LSTATUS RegSetValueExA(HKEY handle, LPCSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
    if (size > 0 && !data)
        return ERROR_INVALID_PARAMETER;
    if (type == REG_DWORD && size != sizeof(DWORD))
        return ERROR_INVALID_PARAMETER;
    if (name && std::strlen(name) > kavo::ole::kMaxValueNameLength)
        return ERROR_INVALID_PARAMETER;
    RegistryStore::Access access(RegistryStore::instance());
    OpenKey open;
    RegistryKey* key = nullptr;
    if (LSTATUS s = resolve(access, handle, nullptr, open, key); s != ERROR_SUCCESS)
        return s;
    // The default value is stored under the empty name. The bytes are kept exactly as given, so a
    // text has its terminating NUL only if the caller counted it in `size`.
    key->values[name ? name : ""] = {type, std::string(reinterpret_cast<const char*>(data), size)};
    return commitOrFail(access);
}

LSTATUS RegQueryValueExA(HKEY handle, LPCSTR name, LPDWORD, LPDWORD type, LPBYTE data,
                         LPDWORD size) {
    // A buffer without a size is refused, since its length would be unknown.
    if (data && !size)
        return ERROR_INVALID_PARAMETER;
    RegistryStore::Access access(RegistryStore::instance());
    OpenKey open;
    RegistryKey* key = nullptr;
    if (LSTATUS s = resolve(access, handle, nullptr, open, key); s != ERROR_SUCCESS)
        return s;
    auto it = key->values.find(name ? name : "");
    if (it == key->values.end())
        return ERROR_FILE_NOT_FOUND;
    const auto& value = it->second;
    if (type)
        *type = value.type;
    // With neither buffer nor size the call only tells that the value exists, and its type.
    if (!size)
        return ERROR_SUCCESS;
    DWORD needed = DWORD(value.data.size());
    // The text "abc" with its NUL takes 4 bytes: a buffer of 3 is left untouched and *size becomes
    // 4. Without a buffer the same 4 is returned with ERROR_SUCCESS.
    if (data && *size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    if (data)
        std::memcpy(data, value.data.data(), needed);
    *size = needed;
    return ERROR_SUCCESS;
}

namespace {

// Shared by RegDeleteKeyA and RegDeleteTreeA; `tree` permits deleting a key that has subkeys.
LSTATUS deleteKey(HKEY handle, LPCSTR subKey, bool tree) {
    RegistryStore::Access access(RegistryStore::instance());
    OpenKey open;
    RegistryKey* key = nullptr;
    if (LSTATUS s = resolve(access, handle, subKey, open, key); s != ERROR_SUCCESS)
        return s;
    // An empty path is a root: a tree deletion empties it but keeps the root node.
    if (open.path.empty()) {
        if (!tree)
            return ERROR_ACCESS_DENIED; // a root is never deleted
        key->values.clear();
        key->subkeys.clear();
        return commitOrFail(access);
    }
    if (!tree && !key->subkeys.empty())
        return ERROR_ACCESS_DENIED;
    // Without a subkey only the contents go. The key stays in place, so the caller's handle
    // remains valid.
    if (tree && (!subKey || !*subKey)) {
        key->values.clear();
        key->subkeys.clear();
        return commitOrFail(access);
    }
    // The path has at least one name here and was just resolved in this access, so the parent
    // exists. Erasing its entry frees the key with everything below it, and `key` must not be used
    // afterwards.
    RegistryKey* parent = walk(access.root(open.root), open.path, open.path.size() - 1);
    parent->subkeys.erase(open.path.back());
    return commitOrFail(access);
}

} // namespace

LSTATUS RegDeleteKeyA(HKEY handle, LPCSTR subKey) {
    // NULL is refused, but an empty string passes and names the handle's own key, which is then
    // deleted if it has no subkeys.
    if (!subKey)
        return ERROR_INVALID_PARAMETER;
    return deleteKey(handle, subKey, false);
}

LSTATUS RegDeleteTreeA(HKEY handle, LPCSTR subKey) {
    // With a root handle and a NULL or empty subkey this clears the whole root, so callers must
    // check names they build.
    return deleteKey(handle, subKey, true);
}

LSTATUS RegDeleteValueA(HKEY handle, LPCSTR name) {
    RegistryStore::Access access(RegistryStore::instance());
    OpenKey open;
    RegistryKey* key = nullptr;
    if (LSTATUS s = resolve(access, handle, nullptr, open, key); s != ERROR_SUCCESS)
        return s;
    // A value that does not exist is an error, and nothing is written then.
    if (key->values.erase(name ? name : "") == 0)
        return ERROR_FILE_NOT_FOUND;
    return commitOrFail(access);
}

LSTATUS RegEnumKeyExA(HKEY handle, DWORD index, LPSTR name, LPDWORD nameLength, LPDWORD, LPSTR,
                      LPDWORD classLength, void*) {
    if (!name || !nameLength)
        return ERROR_INVALID_PARAMETER;
    RegistryStore::Access access(RegistryStore::instance());
    OpenKey open;
    RegistryKey* key = nullptr;
    if (LSTATUS s = resolve(access, handle, nullptr, open, key); s != ERROR_SUCCESS)
        return s;
    // The index counts in the map's order at this moment. Deleting a key moves the later ones down
    // by one, so a loop that deletes as it goes has to ask for the same index again.
    if (index >= key->subkeys.size())
        return ERROR_NO_MORE_ITEMS;
    auto it = key->subkeys.begin();
    std::advance(it, index);
    const std::string& found = it->second->name;
    // On entry *nameLength includes room for the NUL, on return it does not: "CLSID" needs 6 and
    // returns 5. If the room is too small, neither buffer nor length is changed.
    if (*nameLength < found.size() + 1)
        return ERROR_MORE_DATA;
    std::memcpy(name, found.c_str(), found.size() + 1);
    *nameLength = DWORD(found.size());
    if (classLength)
        *classLength = 0;
    return ERROR_SUCCESS;
}

LSTATUS RegSetValueA(HKEY handle, LPCSTR subKey, DWORD type, LPCSTR data, DWORD) {
    if (type != REG_SZ || !data)
        return ERROR_INVALID_PARAMETER;
    HKEY key = nullptr;
    // Creates the subkey when it is missing.
    LSTATUS s = RegCreateKeyExA(handle, subKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
    if (s != ERROR_SUCCESS)
        return s;
    // The length comes from the text itself, plus 1 for the NUL; the caller's size argument is
    // ignored.
    s = RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(data),
                       DWORD(std::strlen(data) + 1));
    RegCloseKey(key);
    return s;
}

LSTATUS RegQueryValueA(HKEY handle, LPCSTR subKey, LPSTR data, LONG* size) {
    HKEY key = nullptr;
    LSTATUS s = RegOpenKeyExA(handle, subKey, 0, KEY_READ, &key);
    if (s != ERROR_SUCCESS)
        return s;
    DWORD bytes = size ? DWORD(*size) : 0;
    s = RegQueryValueExA(key, nullptr, nullptr, nullptr, reinterpret_cast<LPBYTE>(data),
                         size ? &bytes : nullptr);
    if (s == ERROR_FILE_NOT_FOUND) { // a key without a default value reads as empty text
        s = ERROR_SUCCESS;
        // Empty text is its NUL alone, hence a size of 1.
        bytes = 1;
        if (data && size && *size >= 1)
            data[0] = '\0';
    }
    // Also set when the buffer was too small, so the caller learns the size needed.
    if (size)
        *size = LONG(bytes);
    RegCloseKey(key);
    return s;
}

namespace kavo::ole {

RegistryTransaction::RegistryTransaction() {
    RegistryStore::instance().begin();
}

RegistryTransaction::~RegistryTransaction() {
    // Runs whether or not commit() was called, to pair the begin() of the constructor.
    RegistryStore::instance().end();
}

bool RegistryTransaction::commit() {
    if (m_done)
        return true;
    // Set before the write, so one transaction passes at most one commit to the store.
    m_done = true;
    return RegistryStore::instance().commit();
}

bool setRegistryText(HKEY root, const std::string& keyPath, const std::string& name,
                     const std::string& value) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(root, keyPath.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    // The size includes the NUL, so "ab" is stored as 3 bytes. If this step fails, a key created
    // above remains.
    LSTATUS s =
        RegSetValueExA(key, name.empty() ? nullptr : name.c_str(), 0, REG_SZ,
                       reinterpret_cast<const BYTE*>(value.c_str()), DWORD(value.size() + 1));
    RegCloseKey(key);
    return s == ERROR_SUCCESS;
}

bool registryText(HKEY root, const std::string& keyPath, const std::string& name,
                  std::string& value) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    // The value is read in two calls, the first for its size and the second for its bytes. A value
    // without data needs no second call and reads as empty text.
    DWORD type = 0, size = 0;
    LSTATUS s = RegQueryValueExA(key, name.empty() ? nullptr : name.c_str(), nullptr, &type,
                                 nullptr, &size);
    std::string bytes(size, '\0');
    if (s == ERROR_SUCCESS && size > 0)
        s = RegQueryValueExA(key, name.empty() ? nullptr : name.c_str(), nullptr, &type,
                             reinterpret_cast<LPBYTE>(bytes.data()), &size);
    RegCloseKey(key);
    if (s != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ))
        return false;
    // Cuts at the first NUL, so 3 stored bytes for "ab" give a string of length 2. `value` is
    // assigned only on success.
    bytes.resize(std::strlen(bytes.c_str()));
    value = bytes;
    return true;
}

bool registryKeyExists(HKEY root, const std::string& keyPath) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    // The handle served only as a test; left open, it would stay in the handle table.
    RegCloseKey(key);
    return true;
}

} // namespace kavo::ole
