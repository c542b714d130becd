/*
 * Ties a directory on disk to the lifetime of one object that cannot be copied, so it is deleted
 * once.
 */
#pragma once
// A fresh folder under KAVO_TEST_OUTPUT (or the system's temporary folder) for one test,
// removed afterwards.

#include "tests/support/output_dir.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace kavo::afx::test {

class TempFolder {
public:
    TempFolder() {
        std::filesystem::path base = kavo::test::outputDir();
        // Null when no test is running, in which case the name falls back to "test". The process
        // id keeps parallel runs apart.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name =
            info ? std::string(info->test_suite_name()) + "." + info->name() : "test";
        m_path = base / (name + "-" + std::to_string(::getpid()));
        // Clears leftovers of an earlier process that had the same id.
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder() {
        // With an error code a failed removal does not throw out of the destructor.
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::string file(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

} // namespace kavo::afx::test
