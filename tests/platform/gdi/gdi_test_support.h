#pragma once
// Helpers for the GDI tests: memory DCs with a bitmap, and PNG output of what a test saw.

#include "platform/gdi/surface.h"
#include "platform/win32.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kavo::gdi::test {

// A memory DC with a bitmap selected; both are freed by the destructor.
class MemoryDC {
public:
    // A colour (32-bit) bitmap, or a monochrome one with `mono`.
    MemoryDC(int width, int height, bool mono = false);
    ~MemoryDC();
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;

    HDC dc() const { return m_dc; }
    HBITMAP bitmap() const { return m_bitmap; }
    Surface& surface() const;
    void fill(COLORREF color) const;

private:
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
};

// Writes `surface` as $KAVO_TEST_OUTPUT/<name>.png (when the variable is set) and returns
// the path written, or an empty string.
std::string savePng(const Surface& surface, const std::string& name);

// The folder bmpsuite/<which> of $KAVO_TESTDATA, when it exists.
std::optional<std::filesystem::path> bmpSuiteFolder(const char* which);
// For a test that found bmpsuite/<which> missing, before it returns: under CI (CI=true) the
// missing suite fails the test, elsewhere the test is skipped with a word on where to put the
// suite or how to point at it.
void reportMissingBmpSuite(const char* which);

// ImageMagick's reading of an image file (/usr/bin/convert) as top-down RGBA bytes, 4 per
// pixel; empty when it cannot read it.
std::vector<BYTE> imageMagickRgba(const std::string& path);

} // namespace kavo::gdi::test
