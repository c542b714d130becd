#pragma once
// Loads restestmodule.so (built beside the tests) for the lifetime of a test and hands out
// its packed resources.

#include "platform/win32.h"
#include "tests/support/module_file.h"

#include <gtest/gtest.h>
#include <span>
#include <string>

namespace kavo::res::test {

class ResModule : public ::testing::Test {
protected:
    static std::string path() { return kavo::test::modulePath("restestmodule.so"); }

    void SetUp() override {
        m_handle = LoadLibraryA(path().c_str());
        ASSERT_NE(m_handle, nullptr) << path();
    }
    void TearDown() override {
        if (m_handle)
            FreeLibrary(m_handle);
    }

    HMODULE handle() const { return m_handle; }

    // The bytes of a resource, empty when the module lacks it.
    std::span<const BYTE> bytes(WORD id, LPCSTR type) const {
        HRSRC found = FindResourceA(m_handle, MAKEINTRESOURCE(id), type);
        if (!found)
            return {};
        auto* data = static_cast<const BYTE*>(LockResource(LoadResource(m_handle, found)));
        return {data, SizeofResource(m_handle, found)};
    }

private:
    HMODULE m_handle = nullptr;
};

} // namespace kavo::res::test
