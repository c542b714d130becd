#pragma once
// The registry, shaped like Windows' Reg* calls, kept in one file: the path in the
// environment variable KAVO_REGISTRY, else $XDG_CONFIG_HOME/kavo/registry, else
// ~/.config/kavo/registry. Every change is written at once (a temporary file renamed over the
// old one); a file changed by another process is read again before the next call. A
// damaged, torn or missing file reads as an empty registry (a damaged one is reported once on
// stderr and copied to <file>.damaged before anything replaces it). Roots: HKEY_CLASSES_ROOT,
// HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE. Values: REG_SZ, REG_DWORD and REG_BINARY bytes. Key
// names compare without regard to case. Windows' bounds hold: key names of at most 255
// characters, 512 levels below a root, value names of at most 16,383 characters (a call past
// them fails with ERROR_BADKEY or ERROR_INVALID_PARAMETER; a file past them is damaged).
// Thread-safe.

#include "platform/base/types.h"
#include "platform/ole/hresult.h"

#include <cstddef>
#include <string>

using REGSAM = DWORD;
using PHKEY = HKEY*;
using LSTATUS = LONG;

inline const HKEY HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(ULONG_PTR(0x80000000));
inline const HKEY HKEY_CURRENT_USER = reinterpret_cast<HKEY>(ULONG_PTR(0x80000001));
inline const HKEY HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(ULONG_PTR(0x80000002));

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

LSTATUS RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options,
                        REGSAM access, void* security, PHKEY result, LPDWORD disposition);
LSTATUS RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result);
LSTATUS RegCloseKey(HKEY key);
LSTATUS RegSetValueExA(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data,
                       DWORD size);
// With data NULL, *size receives the size needed; a buffer too small gives ERROR_MORE_DATA.
LSTATUS RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                         LPDWORD size);
// Fails with ERROR_ACCESS_DENIED while the key has subkeys, as Windows does.
LSTATUS RegDeleteKeyA(HKEY key, LPCSTR subKey);
// Deletes the subkey with everything under it (all of `key`'s contents when subKey is NULL).
LSTATUS RegDeleteTreeA(HKEY key, LPCSTR subKey);
LSTATUS RegDeleteValueA(HKEY key, LPCSTR name);
LSTATUS RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameLength, LPDWORD reserved,
                      LPSTR keyClass, LPDWORD classLength, void* lastWriteTime);
// The old calls: the default (unnamed) REG_SZ value of a subkey.
LSTATUS RegSetValueA(HKEY key, LPCSTR subKey, DWORD type, LPCSTR data, DWORD size);
LSTATUS RegQueryValueA(HKEY key, LPCSTR subKey, LPSTR data, LONG* size);

inline constexpr auto& RegCreateKeyEx = RegCreateKeyExA;
inline constexpr auto& RegOpenKeyEx = RegOpenKeyExA;
inline constexpr auto& RegSetValueEx = RegSetValueExA;
inline constexpr auto& RegQueryValueEx = RegQueryValueExA;
inline constexpr auto& RegDeleteKey = RegDeleteKeyA;
inline constexpr auto& RegDeleteTree = RegDeleteTreeA;
inline constexpr auto& RegDeleteValue = RegDeleteValueA;
inline constexpr auto& RegEnumKeyEx = RegEnumKeyExA;
inline constexpr auto& RegSetValue = RegSetValueA;
inline constexpr auto& RegQueryValue = RegQueryValueA;

namespace kavo::ole {

// Windows' bounds: a key's name, the depth of the tree below a root, a value's name.
constexpr std::size_t kMaxKeyNameLength = 255;
constexpr std::size_t kMaxKeyDepth = 512;
constexpr std::size_t kMaxValueNameLength = 16383;

// The registry file in use (as the environment gives it now).
std::string registryPath();

// Makes the registry calls of one job (a module's registration) one locked, atomic write:
// while the transaction lives, other threads and processes wait for the registry, and the
// calls' changes are written together by commit(); without a commit they are dropped.
// Transactions nest; the outermost one writes. One thread only.
class RegistryTransaction {
public:
    RegistryTransaction();
    ~RegistryTransaction();
    RegistryTransaction(const RegistryTransaction&) = delete;
    RegistryTransaction& operator=(const RegistryTransaction&) = delete;
    // Writes the changes; false when the file could not be written (nothing changed then).
    bool commit();

private:
    bool m_done = false;
};

// Convenience for the platform's own registration code: REG_SZ values by key path
// ("CLSID\\{...}\\InprocServer32"), the empty name being the default value.
bool setRegistryText(HKEY root, const std::string& keyPath, const std::string& name,
                     const std::string& value);
bool registryText(HKEY root, const std::string& keyPath, const std::string& name,
                  std::string& value);
bool registryKeyExists(HKEY root, const std::string& keyPath);

} // namespace kavo::ole
