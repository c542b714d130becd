#pragma once
// Module handles. An HINSTANCE is the address at which a loaded object (the main program or
// a shared object) starts in memory, so it is unique per module and stable while the module
// stays loaded. Thread-safe.

#include "platform/base/types.h"
#include "platform/kernel/system.h"

using FARPROC = void (*)();

// NULL gives the main program. A name matches a loaded object's file name without regard to
// case, with or without its extension and a leading "lib" (so "kavoplatform" finds
// libkavoplatform.so).
HMODULE GetModuleHandleA(LPCSTR lpModuleName);
#define GetModuleHandle GetModuleHandleA
// The full path of the module; truncated to nSize - 1 bytes (the result is then nSize and
// the last error ERROR_INSUFFICIENT_BUFFER). 0 when the handle names no loaded module.
DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize);
#define GetModuleFileName GetModuleFileNameA

// dlopen with a reference count per call; a bare name is looked for beside the main program,
// beside the platform library and then on the loader's path.
HMODULE LoadLibraryA(LPCSTR lpLibFileName);
#define LoadLibrary LoadLibraryA
FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName);
BOOL FreeLibrary(HMODULE hLibModule);

namespace kavo::kernel {

// The module that contains `address` (code or static data), or NULL.
HINSTANCE moduleFromAddress(const void* address);

} // namespace kavo::kernel

namespace kavo::kernel {
namespace {
// The handle of the module this translation unit is compiled into. The function has internal
// linkage, so every module has its own copy and its address lies inside that module.
[[maybe_unused]] inline HINSTANCE thisModule() {
    return moduleFromAddress(reinterpret_cast<const void*>(&thisModule));
}
} // namespace
} // namespace kavo::kernel
