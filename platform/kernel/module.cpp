/*
 * Maps Windows module handles onto the ELF loader: a handle is the start address of a loaded
 * object, and the calls that take one turn it back into a path by walking a fresh list of loaded
 * objects. LoadLibraryA opens a file, finds the object's address by comparing paths and files the
 * dlopen handle under that address; FreeLibrary takes one such entry back per call. Paths on both
 * sides of a comparison must come from absolutePath, or the same file would look like two. One
 * mutex guards the path cache and another the library table.
 */
#include "platform/kernel/module.h"
#include "platform/kernel/system.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <link.h>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

struct LoadedObject {
    HINSTANCE base = nullptr;
    std::string path;
};

// The start of an object's first loadable segment: the same address dladdr reports as
// dli_fbase, also for a main program that is not position-independent.
const void* objectBase(const dl_phdr_info* info) {
    // For a position-independent object dlpi_addr is the load address and the first segment
    // usually has p_vaddr 0. A fixed program has dlpi_addr 0 and, say, p_vaddr 0x400000, so only
    // the sum gives a usable start in both cases.
    for (int i = 0; i < info->dlpi_phnum; ++i)
        if (info->dlpi_phdr[i].p_type == PT_LOAD)
            return reinterpret_cast<const void*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
    return reinterpret_cast<const void*>(info->dlpi_addr);
}

// The main program neither moves nor changes its file while it runs: both are read once.
const std::string& mainProgramPath() {
    static const std::string path = [] {
        std::vector<char> buffer(4096);
        // readlink writes no terminating zero, so the string is built from the returned length. A
        // failure gives an empty path, which then stays for the whole run.
        ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
        return n > 0 ? std::string(buffer.data(), static_cast<std::size_t>(n)) : std::string();
    }();
    return path;
}

HINSTANCE mainProgramBase() {
    static const HINSTANCE base = [] {
        HINSTANCE first = nullptr;
        // The nonzero return stops dl_iterate_phdr after its first object, so `first` is written
        // once and not overwritten by the libraries that follow.
        dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void* data) {
                *static_cast<HINSTANCE*>(data) =
                    static_cast<HINSTANCE>(const_cast<void*>(objectBase(info)));
                return 1; // the main program comes first
            },
            &first);
        return first;
    }();
    return base;
}

// The loader keeps a path as it was given to dlopen; registration writes module paths into
// the registry, so they must not depend on the current folder.
std::string absolutePath(const char* path) {
    // An empty name stays empty: handleOf takes it for the main program, and loadedObjects drops
    // other objects without a name.
    if (!path || !*path)
        return {};
    std::error_code error;
    // Links are resolved as well, so a library opened through a symbolic link compares equal to
    // its real file. The error_code form keeps a failure from throwing; the path is then used as
    // given.
    std::filesystem::path absolute = std::filesystem::weakly_canonical(path, error);
    return error ? std::string(path) : absolute.string();
}

// A loaded object's name, made absolute once: the loader keeps the name it was given for as
// long as the object stays loaded, and resolving every folder of it is a system call each.
std::string loadedObjectPath(const char* name) {
    // The lock is held while a path is resolved, so two threads never resolve the same name twice.
    // The first answer for a name is kept, even if the current folder changes later.
    static std::mutex mutex;
    static std::map<std::string, std::string, std::less<>> resolved;
    std::string_view key = name ? name : "";
    std::lock_guard lock(mutex);
    auto it = resolved.find(key);
    if (it == resolved.end())
        it = resolved.emplace(std::string(key), absolutePath(name)).first;
    return it->second;
}

// Every loaded object in load order; the main program comes first.
std::vector<LoadedObject> loadedObjects() {
    std::vector<LoadedObject> objects;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto& list = *static_cast<std::vector<LoadedObject>*>(data);
            LoadedObject object;
            object.base = static_cast<HINSTANCE>(const_cast<void*>(objectBase(info)));
            object.path = list.empty() ? mainProgramPath() : loadedObjectPath(info->dlpi_name);
            // The main program is added even when its path is empty. An empty list is what marks
            // the first object, so leaving it out would make the next library pass for the main
            // program.
            if (list.empty() || !object.path.empty())
                list.push_back(std::move(object));
            return 0;
        },
        &objects);
    return objects;
}

std::string lower(std::string s) {
    // tolower is undefined for negative values, so bytes above 0x7F must arrive as unsigned char.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Cuts at the first ".so", so version suffixes go too: "libfoo.so.1.2" gives "foo". Without ".so"
// only the last extension goes and a leading "lib" stays: "tool.exe" gives "tool", "libfoo.dll"
// gives "libfoo". A name that starts with its only dot is left alone.
std::string stem(const std::string& fileName) {
    std::string name = fileName;
    std::size_t so = name.find(".so");
    if (so != std::string::npos && so > 0)
        name.erase(so);
    else if (std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0)
        name.erase(dot);
    if (name.size() > 3 && name.compare(0, 3, "lib") == 0 && so != std::string::npos)
        name.erase(0, 3);
    return name;
}

std::string baseName(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Folders are ignored on both sides. The second test is for wanted names with a dot of their own:
// "foo.bar" finds libfoo.bar.so, although stem would cut the wanted name to "foo". The third lets
// "KavoPlatform.dll" find libkavoplatform.so.
bool nameMatches(const std::string& path, const std::string& wanted) {
    std::string file = lower(baseName(path));
    std::string want = lower(baseName(wanted));
    return file == want || stem(file) == want || stem(file) == stem(want);
}

// Only the exact start address matches, not an address inside the module. An unloaded or unknown
// handle gives an empty path, which callers report as ERROR_MOD_NOT_FOUND.
std::string findPath(HINSTANCE module) {
    for (const LoadedObject& object : loadedObjects())
        if (object.base == module)
            return object.path;
    return {};
}

// dlopen handles of LoadLibrary calls, one entry per successful call.
std::mutex g_libraryMutex;
// A multimap, because loading the same module twice gives two equal entries and each needs its own
// dlclose.
std::multimap<HINSTANCE, void*> g_libraries;

// Keeps the final slash so a file name can be appended directly: "/opt/app/run" gives "/opt/app/".
// A path without a slash gives an empty string, which openLibrary skips.
std::string directoryOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void* openLibrary(const std::string& name) {
    if (name.find('/') != std::string::npos)
        return dlopen(absolutePath(name.c_str()).c_str(), RTLD_NOW | RTLD_LOCAL);
    Dl_info self{};
    // The address of this very function leads dladdr to the object that contains this code. If the
    // call fails, dli_fname is still null and that folder is skipped.
    dladdr(reinterpret_cast<const void*>(&openLibrary), &self);
    for (const std::string& dir :
         {directoryOf(mainProgramPath()), directoryOf(self.dli_fname ? self.dli_fname : "")}) {
        if (dir.empty())
            continue;
        std::string candidate = dir + name;
        // The first folder that has the file decides: if dlopen then fails, the failure is
        // returned and neither the next folder nor the loader's path is tried.
        if (access(candidate.c_str(), F_OK) == 0)
            return dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    return dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
}

// Turns a dlopen handle into a module handle by way of the object's path. The link map's own
// l_addr would not do, since it is the load offset and is 0 for a program at a fixed address.
HINSTANCE handleOf(void* library) {
    link_map* map = nullptr;
    if (dlinfo(library, RTLD_DI_LINKMAP, &map) != 0 || !map)
        return nullptr;
    std::string path = absolutePath(map->l_name);
    if (path.empty())
        return GetModuleHandleA(nullptr);
    for (const LoadedObject& object : loadedObjects())
        if (object.path == path)
            return object.base;
    return nullptr;
}

} // namespace

namespace kavo::kernel {

// dli_fbase equals what objectBase computes for the same object, so the result can be compared
// directly with handles from the other calls.
HINSTANCE moduleFromAddress(const void* address) {
    Dl_info info{};
    if (!address || dladdr(address, &info) == 0 || !info.dli_fbase)
        return nullptr;
    return static_cast<HINSTANCE>(info.dli_fbase);
}

} // namespace kavo::kernel

HMODULE GetModuleHandleA(LPCSTR lpModuleName) {
    if (!lpModuleName)
        return mainProgramBase();
    std::vector<LoadedObject> objects = loadedObjects();
    // The first match in load order wins, so the main program comes before a library of the same
    // stem.
    for (const LoadedObject& object : objects)
        if (nameMatches(object.path, lpModuleName))
            return object.base;
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize) {
    std::string path = findPath(hModule ? hModule : GetModuleHandleA(nullptr));
    if (path.empty()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    if (!lpFilename || nSize == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // The terminating zero needs room as well: a path of 10 bytes needs nSize 11. With nSize 10, 9
    // bytes and a zero are stored and 10 is returned, a value a complete copy never gives.
    if (path.size() >= nSize) {
        std::memcpy(lpFilename, path.data(), nSize - 1);
        lpFilename[nSize - 1] = '\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return nSize;
    }
    std::memcpy(lpFilename, path.c_str(), path.size() + 1);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(path.size());
}

HMODULE LoadLibraryA(LPCSTR lpLibFileName) {
    if (!lpLibFileName || !*lpLibFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    void* library = openLibrary(lpLibFileName);
    HINSTANCE module = library ? handleOf(library) : nullptr;
    // An object that opened but has no module handle is closed again, since the caller gets
    // nothing to pass to FreeLibrary.
    if (!module) {
        if (library)
            dlclose(library);
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // Locked only after dlopen has returned: a library's constructors run inside dlopen and may
    // call LoadLibraryA themselves, which would deadlock on this mutex.
    std::lock_guard lock(g_libraryMutex);
    g_libraries.emplace(module, library);
    return module;
}

FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
    // A pointer that is really a small number (an ordinal) is refused before anything reads it as
    // a string.
    if (!lpProcName || IS_INTRESOURCE(lpProcName)) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    std::string path = findPath(hModule ? hModule : GetModuleHandleA(nullptr));
    if (path.empty()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    bool isMain = hModule == nullptr || hModule == GetModuleHandleA(nullptr);
    // RTLD_NOLOAD finds the module only if it is already loaded, but still adds a reference, which
    // the dlclose below gives back. A null path stands for the main program.
    void* library = dlopen(isMain ? nullptr : path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!library) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    void* symbol = dlsym(library, lpProcName);
    dlclose(library);
    // dlsym also searches the module's dependencies; Windows looks at the module's own exports.
    HINSTANCE module = hModule ? hModule : GetModuleHandleA(nullptr);
    // Asking a module for "malloc", for example, would find the C library's copy; its address lies
    // in another object, so it counts as not found.
    if (!symbol || kavo::kernel::moduleFromAddress(symbol) != module) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(symbol);
}

BOOL FreeLibrary(HMODULE hLibModule) {
    void* library = nullptr;
    {
        std::lock_guard lock(g_libraryMutex);
        // Only modules opened by LoadLibraryA have an entry, so a handle obtained from
        // GetModuleHandleA alone is refused. Which of several equal entries is taken does not
        // matter.
        auto it = g_libraries.find(hLibModule);
        if (it == g_libraries.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        library = it->second;
        g_libraries.erase(it);
    }
    // Called after the lock is released, because the library's destructors run here and may call
    // FreeLibrary themselves.
    return dlclose(library) == 0 ? TRUE : FALSE;
}
