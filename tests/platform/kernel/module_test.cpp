/*
 * Exercises module handles in three settings: the running program, the platform library and a test
 * module loaded from disk. Handles come from a name, an address or a load, and the tests check
 * that these routes agree, then use the handle for file names, exports and resources. Loads are
 * counted per process, so tests that call LoadLibraryA directly pair it with FreeLibrary. The last
 * test relies on that: one leftover reference would keep the module alive there.
 */
#include "tests/platform/kernel/test_module.h"

#include <cstring>
#include <filesystem>
#include <string>

namespace kavo::kernel::test {
namespace {

using ModuleHandleFunction = HINSTANCE (*)();

TEST(ModuleHandles, MainProgramAndPlatformLibraryAreDistinctAndStable) {
    HMODULE main = GetModuleHandleA(nullptr);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main, thisModule());
    HMODULE platform = GetModuleHandleA("kavoplatform");
    ASSERT_NE(platform, nullptr);
    EXPECT_NE(platform, main);
    // The address of a function identifies the library that contains it, which gives a second
    // route to the same handle.
    EXPECT_EQ(platform, moduleFromAddress(reinterpret_cast<const void*>(&GetTickCount)));
    // Lookup ignores case, the "lib" prefix and the ".so" suffix, so this spelling and
    // "kavoplatform" name one module.
    EXPECT_EQ(GetModuleHandleA("LIBKAVOPLATFORM.SO"), platform);
    EXPECT_EQ(GetModuleHandleA("no-such-module"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

TEST(ModuleHandles, FileNameIsTheFullPathAndIsCutSafely) {
    char path[4096];
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    ASSERT_GT(n, 0u);
    std::string full(path, n);
    EXPECT_EQ(full.front(), '/');
    EXPECT_NE(full.find("kernel_tests"), std::string::npos);

    char small[6];
    std::memset(small, 'X', sizeof small);
    // A size of 5 leaves room for four characters and the terminator. A cut name returns the size
    // passed in, not the full length, and byte 5 must stay untouched.
    EXPECT_EQ(GetModuleFileNameA(nullptr, small, 5), 5u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::string(small), full.substr(0, 4));
    EXPECT_EQ(small[5], 'X');

    // A made-up handle has to be rejected by lookup, because following it as a pointer would
    // crash.
    EXPECT_EQ(GetModuleFileNameA(reinterpret_cast<HMODULE>(0x10), path, sizeof path), 0u);
}

TEST(ModuleHandles, ALoadedModuleKnowsItsOwnHandle) {
    LoadedTestModule module;
    ASSERT_NE(module.handle(), nullptr) << testModulePath();
    EXPECT_EQ(GetModuleHandleA("kerneltestmodule"), module.handle());
    EXPECT_EQ(GetModuleHandleA("KernelTestModule.so"), module.handle());
    auto own = reinterpret_cast<ModuleHandleFunction>(
        GetProcAddress(module.handle(), "kernelTestModuleHandle"));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own(), module.handle());

    char path[4096];
    ASSERT_GT(GetModuleFileNameA(module.handle(), path, sizeof path), 0u);
    EXPECT_NE(std::string(path).find("kerneltestmodule.so"), std::string::npos);
}

TEST(ModuleHandles, LoadingByBareNameFindsTheModuleBesideTheProgram) {
    HMODULE first = LoadLibraryA("kerneltestmodule.so");
    HMODULE second = LoadLibraryA("kerneltestmodule.so");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_TRUE(FreeLibrary(first));
    EXPECT_TRUE(FreeLibrary(second));
    // Two loads share one handle and a count of two, so the third release finds nothing left to
    // free.
    EXPECT_FALSE(FreeLibrary(second));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(ModuleHandles, AModuleLoadedByARelativePathReportsItsFullPath) {
    std::filesystem::path module = testModulePath();
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(module.parent_path());
    HMODULE handle = LoadLibraryA(("./" + module.filename().string()).c_str());
    // Moving away before asking for the name shows that the answer does not depend on the current
    // directory at the time of the query.
    std::filesystem::current_path("/");
    ASSERT_NE(handle, nullptr);
    char path[4096];
    ASSERT_GT(GetModuleFileNameA(handle, path, sizeof path), 0u);
    EXPECT_EQ(std::filesystem::path(path), std::filesystem::weakly_canonical(module));
    EXPECT_TRUE(FreeLibrary(handle));
    std::filesystem::current_path(previous);
}

TEST(ModuleHandles, FailuresSetTheLastError) {
    EXPECT_EQ(LoadLibraryA("no-such-module.so"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    EXPECT_EQ(LoadLibraryA(""), nullptr);
    EXPECT_EQ(LoadLibraryA(nullptr), nullptr);

    LoadedTestModule module;
    ASSERT_NE(module.handle(), nullptr);
    EXPECT_EQ(GetProcAddress(module.handle(), "noSuchFunction"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    // A function of the platform library is not an export of the module that uses it.
    EXPECT_EQ(GetProcAddress(module.handle(), "_Z12GetTickCountv"), nullptr);
    // MAKEINTRESOURCE(1) is the number 1 in pointer form, so it must not be read as a string.
    EXPECT_EQ(GetProcAddress(module.handle(), MAKEINTRESOURCE(1)), nullptr);
    EXPECT_EQ(GetProcAddress(reinterpret_cast<HMODULE>(0x10), "kernelTestModuleHandle"), nullptr);
}

TEST(ModuleHandles, AnUnloadedModuleIsGoneWithItsResources) {
    HMODULE handle = LoadLibraryA(testModulePath().c_str());
    ASSERT_NE(handle, nullptr);
    // Finding the dialog first proves that the failure after FreeLibrary comes from unloading and
    // not from a wrong name.
    ASSERT_NE(FindResourceA(handle, MAKEINTRESOURCE(211), RT_DIALOG), nullptr);
    ASSERT_TRUE(FreeLibrary(handle));
    EXPECT_EQ(GetModuleHandleA("kerneltestmodule"), nullptr);
    EXPECT_EQ(FindResourceA(handle, MAKEINTRESOURCE(211), RT_DIALOG), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_DATA_NOT_FOUND);
}

} // namespace
} // namespace kavo::kernel::test
