#pragma once
// A fresh registry file for the running test, <output folder>/registry/<Suite>.<Test>, named
// by KAVO_REGISTRY from construction to destruction (the platform's registry and the programs
// the test starts read that variable). The file stays behind for a person to read. Header-only,
// so that test programs which do not link kavo_test_support can use it too.

#include "tests/support/output_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace kavo::test {

class TestRegistry {
public:
    TestRegistry() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name =
            info ? std::string(info->test_suite_name()) + "." + info->name() : "registry";
        for (char& c : name)
            if (c == '/')
                c = '_';
        std::filesystem::path dir = outputDir() / "registry";
        std::filesystem::create_directories(dir);
        m_path = (dir / name).string();
        std::filesystem::remove(m_path);
        setenv("KAVO_REGISTRY", m_path.c_str(), 1);
    }
    ~TestRegistry() { unsetenv("KAVO_REGISTRY"); }
    TestRegistry(const TestRegistry&) = delete;
    TestRegistry& operator=(const TestRegistry&) = delete;

    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

} // namespace kavo::test
