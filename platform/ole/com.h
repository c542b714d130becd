#pragma once
// Creating components: in-process servers only. CoCreateInstance finds the class's module in
// the registry (HKEY_CLASSES_ROOT\CLSID\{...}\InprocServer32, default value = module path),
// loads it once with dlopen and asks its exported DllGetClassObject for the class object.
// CoFreeUnusedLibraries unloads the modules whose DllCanUnloadNow answers S_OK.
//
// A module's HINSTANCE is its load address, as the kernel area gives it.

#include "platform/ole/automation.h"

#include <string>

constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
constexpr DWORD CLSCTX_REMOTE_SERVER = 0x10;
constexpr DWORD CLSCTX_INPROC = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER;
constexpr DWORD CLSCTX_SERVER = CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;
constexpr DWORD CLSCTX_ALL = CLSCTX_SERVER | CLSCTX_INPROC_HANDLER;

constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;
constexpr DWORD COINIT_MULTITHREADED = 0x0;

// The exports of an in-process server.
using DllGetClassObjectFn = HRESULT (*)(REFCLSID clsid, REFIID iid, void** object);
using DllCanUnloadNowFn = HRESULT (*)();
using DllRegisterServerFn = HRESULT (*)();

HRESULT CoInitialize(void* reserved);
HRESULT CoInitializeEx(void* reserved, DWORD model);
void CoUninitialize();
HRESULT OleInitialize(void* reserved);
void OleUninitialize();

// REGDB_E_CLASSNOTREG for a class without a registered module; CO_E_DLLNOTFOUND when the
// module cannot be loaded, CO_E_ERRORINDLL when it lacks DllGetClassObject; otherwise what
// the module's class object answers.
HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void* server, REFIID iid, void** object);
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object);
void CoFreeUnusedLibraries();

// ProgID → CLSID through HKEY_CLASSES_ROOT\<ProgID>\CLSID; CO_E_CLASSSTRING when unknown.
HRESULT CLSIDFromProgID(LPCOLESTR progId, LPCLSID clsid);
// CLSID → ProgID (HKEY_CLASSES_ROOT\CLSID\{...}\ProgID); the text is the caller's, freed
// with CoTaskMemFree. REGDB_E_CLASSNOTREG when there is none.
HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* progId);
HRESULT StringFromCLSID(REFCLSID clsid, LPOLESTR* text);

LPVOID CoTaskMemAlloc(ULONG_PTR bytes);
void CoTaskMemFree(LPVOID block);

namespace kavo::ole {

// The module containing an address (kavo::kernel::moduleFromAddress).
HINSTANCE moduleInstance(const void* addressInModule);
// The file of a module given by its HINSTANCE (empty when unknown).
std::string modulePath(HINSTANCE instance);
// Whether a module file is loaded by the component layer now (for tests and tools).
bool isModuleLoaded(const std::string& path);

} // namespace kavo::ole
