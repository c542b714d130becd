/*
 * Offers the Windows resource calls over the registered tables without copying anything: an HRSRC
 * is a ResourceEntry pointer in disguise and an HGLOBAL points at the entry's bytes. FindResourceA
 * produces the first, LoadResource turns it into the second, and LockResource passes that through
 * unchanged.
 */
#include "platform/kernel/resource.h"
#include "platform/kernel/module.h"
#include "platform/kernel/resource_table.h"
#include "platform/kernel/system.h"

using kavo::kernel::LookupError;
using kavo::kernel::ResourceEntry;
using kavo::kernel::ResourceKey;

namespace {

HINSTANCE orMainProgram(HMODULE module) {
    return module ? module : GetModuleHandleA(nullptr);
}

// The pointer is only compared with the addresses of the module's entries and not read until it
// matches. A handle found in one module is therefore refused when passed with another.
const ResourceEntry* validEntry(HMODULE module, HRSRC resource) {
    auto* entry = reinterpret_cast<const ResourceEntry*>(resource);
    if (!entry || !kavo::kernel::isRegisteredEntry(orMainProgram(module), entry)) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    return entry;
}

} // namespace

HRSRC FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType) {
    if (!lpName || !lpType) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    LookupError error = LookupError::None;
    // The type goes before the name here, the reverse of this function's own parameters; both have
    // the same type, so the compiler would not notice a swap.
    const ResourceEntry* entry = kavo::kernel::findResourceEntry(
        orMainProgram(hModule), ResourceKey::from(lpType), ResourceKey::from(lpName), error);
    switch (error) {
    case LookupError::None:
        return reinterpret_cast<HRSRC>(const_cast<ResourceEntry*>(entry));
    case LookupError::NoResources:
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        break;
    case LookupError::TypeNotFound:
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        break;
    case LookupError::NameNotFound:
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        break;
    }
    return nullptr;
}

HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo) {
    const ResourceEntry* entry = validEntry(hModule, hResInfo);
    return entry ? reinterpret_cast<HGLOBAL>(const_cast<BYTE*>(entry->data)) : nullptr;
}

LPVOID LockResource(HGLOBAL hResData) {
    return hResData;
}

DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo) {
    const ResourceEntry* entry = validEntry(hModule, hResInfo);
    return entry ? entry->size : 0;
}

// In the Windows convention for this call, FALSE means success.
BOOL FreeResource(HGLOBAL) {
    return FALSE;
}
