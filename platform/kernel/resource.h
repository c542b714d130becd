#pragma once
// Resources compiled into a module by the resource packer (tools/respack) and found by
// number or name through the module's handle, as Windows finds them in a module's resource
// section. The data is constant and lives as long as its module stays loaded; LoadResource
// and LockResource only hand out pointers to it, FreeResource does nothing. Thread-safe.

#include "platform/base/types.h"

#include <cstddef>

#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)
#define RT_VERSION MAKEINTRESOURCE(16)

// Names and types are MAKEINTRESOURCE numbers, "#123" strings (the same numbers) or names
// compared without regard to case (the type library's type is "TYPELIB"). A NULL module is
// the main program. NULL with the last error set when nothing is found.
HRSRC FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType);
#define FindResource FindResourceA
HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo);
LPVOID LockResource(HGLOBAL hResData);
DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo);
BOOL FreeResource(HGLOBAL hResData);

// Copies string uID of the module's string table, as code-page-949 text, into lpBuffer and
// ends it with a zero. Text that does not fit is cut at a character boundary so that at most
// cchBufferMax - 1 bytes are copied. Returns the number of bytes copied, 0 when the string
// does not exist (the buffer then holds an empty string) or cchBufferMax is not positive.
int LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax);
#define LoadString LoadStringA

namespace kavo::kernel {

// One packed resource. A type or name given by number has a null string and the number;
// one given by name has the name (the number is then 0).
struct ResourceEntry {
    const char* typeName;
    WORD typeId;
    const char* name;
    WORD id;
    const BYTE* data;
    DWORD size;
};

// Binds a module's packed resources to its handle; the packer's generated source calls these
// from a static object's constructor and destructor. `entries` must outlive the registration.
void registerResources(HINSTANCE module, const ResourceEntry* entries, std::size_t count);
void unregisterResources(HINSTANCE module, const ResourceEntry* entries);

} // namespace kavo::kernel
