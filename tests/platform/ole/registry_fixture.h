#pragma once
// Points KAVO_REGISTRY at a fresh file in the test's output folder for one test.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class RegistryFile : public ::testing::Test {
protected:
    void SetUp() override {
        const char* out = std::getenv("KAVO_TEST_OUTPUT");
        std::filesystem::path dir = out ? out : std::filesystem::temp_directory_path().string();
        dir /= "registry";
        std::filesystem::create_directories(dir);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_path = (dir / (std::string(info->test_suite_name()) + "." + info->name())).string();
        std::filesystem::remove(m_path);
        setenv("KAVO_REGISTRY", m_path.c_str(), 1);
    }
    void TearDown() override { unsetenv("KAVO_REGISTRY"); }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};
