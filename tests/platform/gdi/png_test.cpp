// The PNG writer reports a file as written only when all of it reached the file: a full
// device, a folder or a missing folder is an error.
#include "platform/gdi/png.h"
#include "tests/support/output_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(GdiPng, AFileIsWrittenOnlyWhenAllOfItGetsThere) {
    kavo::gdi::Surface surface(40, 30);
    surface.fill(0x102030);
    const std::filesystem::path folder = kavo::test::outputDir();
    struct Case {
        std::string path;
        bool written;
    };
    const Case cases[] = {
        {(folder / "written.png").string(), true},
        {"/dev/full", false},
        {folder.string(), false},
        {(folder / "no-such-folder" / "x.png").string(), false},
    };
    for (const Case& c : cases) {
        const std::string error = kavo::gdi::writePng(surface, c.path);
        EXPECT_EQ(error.empty(), c.written) << c.path << ": " << error;
    }
    EXPECT_GT(std::filesystem::file_size(cases[0].path), 8u);
}

} // namespace
