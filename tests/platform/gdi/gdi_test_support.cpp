#include "gdi_test_support.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/png.h"

#include <cstdlib>
#include <filesystem>

namespace kavo::gdi::test {

MemoryDC::MemoryDC(int width, int height, bool mono)
    : m_dc(CreateCompatibleDC(nullptr)),
      m_bitmap(mono ? CreateBitmap(width, height, 1, 1, nullptr)
                    : CreateBitmap(width, height, 1, 32, nullptr)),
      m_old(SelectObject(m_dc, m_bitmap))
{
}

MemoryDC::~MemoryDC()
{
    SelectObject(m_dc, m_old);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
}

Surface& MemoryDC::surface() const { return lookup<Bitmap>(m_bitmap)->surface(); }

void MemoryDC::fill(COLORREF color) const { surface().fill(pixelFromColor(color)); }

std::string savePng(const Surface& surface, const std::string& name)
{
    const char* dir = std::getenv("KAVO_TEST_OUTPUT");
    if (!dir || !*dir)
        return {};
    std::filesystem::create_directories(dir);
    std::string path = std::string(dir) + "/" + name + ".png";
    return writePng(surface, path).empty() ? path : std::string{};
}

} // namespace kavo::gdi::test
