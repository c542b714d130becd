#pragma once
// Where a test program writes what it saw (PNGs, logs): $KAVO_TEST_OUTPUT, which CTest sets
// per program, else a folder under the system's temporary folder (never the current one).

#include <cstdlib>
#include <filesystem>

namespace kavo::test {

inline std::filesystem::path outputDir() {
    const char* dir = std::getenv("KAVO_TEST_OUTPUT");
    std::filesystem::path path = dir && *dir
                                     ? std::filesystem::path(dir)
                                     : std::filesystem::temp_directory_path() / "kavo-test-output";
    std::filesystem::create_directories(path);
    return path;
}

} // namespace kavo::test
