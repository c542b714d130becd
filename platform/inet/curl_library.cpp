/*
 * Opens libcurl with dlopen, fills a table of function pointers from it and hands out one table
 * for the whole process. The first call of curlLibrary runs the chain of load, global
 * initialisation and verdict, and keeps the result in a static; later calls only read it. A
 * failure is kept as well, so loading is not tried again.
 */
#include "platform/inet/curl_library.h"

#include <cstdio>
#include <dlfcn.h>

namespace kavo::inet {

namespace {

template <typename Function>
bool resolve(void* library, const char* name, Function& function, std::string& error) {
    // Clears any older message, so that the text read after a failed lookup belongs to this one.
    dlerror();
    void* symbol = dlsym(library, name);
    if (!symbol) {
        const char* reason = dlerror();
        error = reason ? reason : std::string(name) + ": not found";
        return false;
    }
    function = reinterpret_cast<Function>(symbol);
    return true;
}

struct SharedCurl {
    CurlLibrary library;
    bool usable = false;
    std::string error;
};

SharedCurl loadShared() {
    SharedCurl shared;
    std::string reason;
    // The steps depend on their order: globalInit is a null pointer until load has succeeded.
    if (!shared.library.load(kCurlSoname, reason))
        shared.error = std::string("cannot load ") + kCurlSoname + ": " + reason;
    else if (shared.library.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        shared.error = std::string(kCurlSoname) + " failed to initialise";
    else
        shared.usable = true;
    if (!shared.usable)
        std::fprintf(stderr, "kavo: %s\n", shared.error.c_str());
    return shared;
}

} // namespace

bool CurlLibrary::load(const char* soname, std::string& error) {
    void* library = dlopen(soname, RTLD_LAZY | RTLD_LOCAL);
    if (!library) {
        const char* reason = dlerror();
        error = reason ? reason : std::string(soname) + ": cannot be opened";
        return false;
    }
    const bool complete = resolve(library, "curl_global_init", globalInit, error) &&
                          resolve(library, "curl_easy_init", easyInit, error) &&
                          resolve(library, "curl_easy_cleanup", easyCleanup, error) &&
                          resolve(library, "curl_easy_setopt", easySetopt, error) &&
                          resolve(library, "curl_easy_perform", easyPerform, error) &&
                          resolve(library, "curl_easy_getinfo", easyGetinfo, error) &&
                          resolve(library, "curl_easy_strerror", easyStrerror, error) &&
                          resolve(library, "curl_slist_append", slistAppend, error) &&
                          resolve(library, "curl_slist_free_all", slistFreeAll, error);
    // The chain above stops at the first missing name. Pointers resolved before it would dangle
    // after dlclose, so the table is emptied first.
    if (!complete) {
        *this = CurlLibrary{};
        dlclose(library);
    }
    return complete;
}

const CurlLibrary* curlLibrary(std::string& error) {
    // The language runs this initialiser once even when threads race here; afterwards the object
    // is const and is read without a lock.
    static const SharedCurl shared = loadShared();
    if (!shared.usable) {
        error = shared.error;
        return nullptr;
    }
    return &shared.library;
}

} // namespace kavo::inet
