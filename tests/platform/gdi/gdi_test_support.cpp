/*
 * Gives the drawing tests an off-screen DC whose pixels they can read back, and gives image
 * comparisons their files and reference pixels. A MemoryDC keeps its own bitmap selected for its
 * whole life, and filling and reading both go through that bitmap's surface. The helpers for PNG
 * output and the BMP suite depend on environment variables, and an unset or empty one counts as
 * absent.
 */
#include "gdi_test_support.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/png.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace kavo::gdi::test {

// The last initialiser uses m_dc and m_bitmap, so the class must declare both before m_old.
MemoryDC::MemoryDC(int width, int height, bool mono)
    : m_dc(CreateCompatibleDC(nullptr)),
      m_bitmap(mono ? CreateBitmap(width, height, 1, 1, nullptr)
                    : CreateBitmap(width, height, 1, 32, nullptr)),
      m_old(SelectObject(m_dc, m_bitmap)) {}

MemoryDC::~MemoryDC() {
    // GDI does not delete a bitmap properly while a DC holds it, so the old one goes back first.
    SelectObject(m_dc, m_old);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
}

Surface& MemoryDC::surface() const {
    return lookup<Bitmap>(m_bitmap)->surface();
}

void MemoryDC::fill(COLORREF color) const {
    surface().fill(pixelFromColor(color));
}

std::string savePng(const Surface& surface, const std::string& name) {
    const char* dir = std::getenv("KAVO_TEST_OUTPUT");
    if (!dir || !*dir)
        return {};
    std::filesystem::create_directories(dir);
    std::string path = std::string(dir) + "/" + name + ".png";
    // An empty result from writePng means success; otherwise the caller gets an empty string
    // instead of a path.
    return writePng(surface, path).empty() ? path : std::string{};
}

namespace {
struct PipeCloser {
    void operator()(std::FILE* f) const { pclose(f); }
};
} // namespace

std::optional<std::filesystem::path> bmpSuiteFolder(const char* which) {
    const char* data = std::getenv("KAVO_TESTDATA");
    if (!data || !*data)
        return std::nullopt;
    std::filesystem::path folder = std::filesystem::path(data) / "bmpsuite" / which;
    if (!std::filesystem::is_directory(folder))
        return std::nullopt;
    return folder;
}

// Both outcomes end only this function, so a caller that cannot go on must return by itself.
void reportMissingBmpSuite(const char* which) {
    const char* data = std::getenv("KAVO_TESTDATA");
    const std::string message =
        std::string("the BMP suite folder bmpsuite/") + which + " is missing from KAVO_TESTDATA (" +
        (data && *data ? data : "not set") +
        "): put the suite in ../shared/testdata beside the clone, or point at another folder "
        "with cmake -DKAVO_TESTDATA=FOLDER (or KAVO_TESTDATA=FOLDER when running the test "
        "program by hand)";
    const char* ci = std::getenv("CI");
    if (ci && std::string(ci) == "true")
        ADD_FAILURE() << message << "; under CI=true the suite is required";
    else
        GTEST_SKIP() << message;
}

// Returns four bytes a pixel, so a 9 × 2 image gives 72; the result is empty if the pipe cannot be
// opened.
std::vector<BYTE> imageMagickRgba(const std::string& path) {
    std::string command = "/usr/bin/convert '" + path + "' -alpha off -depth 8 rgba:- 2>/dev/null";
    std::unique_ptr<std::FILE, PipeCloser> pipe(popen(command.c_str(), "r"));
    std::vector<BYTE> out;
    if (!pipe)
        return out;
    BYTE buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0)
        out.insert(out.end(), buffer, buffer + n);
    return out;
}

} // namespace kavo::gdi::test
