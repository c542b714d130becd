#pragma once
// Loading the test module (kerneltestmodule.so, built beside the tests) for one test.

#include "platform/win32.h"
#include "tests/support/module_file.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace kavo::kernel::test {

inline std::string testModulePath() {
    return kavo::test::modulePath("kerneltestmodule.so");
}

// Loads the module for the lifetime of the object.
class LoadedTestModule {
public:
    LoadedTestModule() : m_handle(LoadLibraryA(testModulePath().c_str())) {}
    ~LoadedTestModule() {
        if (m_handle)
            FreeLibrary(m_handle);
    }
    LoadedTestModule(const LoadedTestModule&) = delete;
    LoadedTestModule& operator=(const LoadedTestModule&) = delete;
    HMODULE handle() const { return m_handle; }

private:
    HMODULE m_handle;
};

} // namespace kavo::kernel::test
