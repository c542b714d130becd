#pragma once
// Bitmaps: device-dependent bitmaps of the screen format (32 bits per pixel) or monochrome
// (1 bit per pixel, kept as black and white pixels), and DIB sections, whose bits the
// caller reads and writes directly in the DIB layout.
//
// Every bitmap offers its pixels as a 32-bit Surface. A 32-bit DIB section's surface is its
// own bits; a DIB section of another format keeps a surface beside its bits: refresh()
// decodes the bits into it before GDI reads them and commit() encodes it back after GDI has
// drawn, so the bits always show what was drawn.

#include "platform/gdi/dib.h"
#include "platform/gdi/object.h"
#include "platform/gdi/surface.h"

#include <memory>
#include <span>
#include <vector>

namespace kavo::gdi {

class Bitmap final : public GdiObject {
public:
    static constexpr ObjectKind Kind = ObjectKind::Bitmap;

    // The largest bitmap that is made, in pixels; larger requests fail as out of memory.
    static constexpr std::int64_t kMaxPixels = std::int64_t(1) << 26;

    // A device bitmap of 1 or 32 bits per pixel, all black; nullptr for a bad size or depth,
    // or when its memory cannot be had (the creating call fails, as on Windows).
    static std::unique_ptr<Bitmap> createDevice(int width, int height, int bitsPerPixel);
    // A DIB section of the uncompressed `format` with `colors` as colour table, all bits 0;
    // nullptr as createDevice.
    static std::unique_ptr<Bitmap> createSection(const DibFormat& format,
                                                 std::span<const RGBQUAD> colors);

    int width() const { return m_surface->width(); }
    int height() const { return m_surface->height(); }
    int bitsPerPixel() const { return m_bitsPerPixel; }
    // A monochrome device bitmap: blits convert colours to and from it.
    bool isMonochrome() const { return !m_section && m_bitsPerPixel == 1; }
    bool isSection() const { return m_section; }
    // The bits of a pixel that drawing sets: kAllBits for a 32-bit 8-8-8 section, whose
    // surface is its bits, fourth byte included; kColorBits for every other bitmap.
    Pixel pixelBits() const { return m_sectionPixels.empty() ? kColorBits : kAllBits; }

    // The DIB layout of a section (also the format GetDIBits copies from it).
    const DibFormat& sectionFormat() const { return m_format; }
    const std::vector<RGBQUAD>& colorTable() const { return m_colors; }
    BYTE* sectionBits();
    std::size_t sectionBytes() const { return m_section ? m_format.imageBytes() : 0; }

    Surface& surface() { return *m_surface; }
    const Surface& surface() const { return *m_surface; }
    void refresh();
    void commit();

    // The DC that has the bitmap selected (a bitmap is selected into one DC at a time).
    const void* selectedInto() const { return m_selectedInto; }
    void setSelectedInto(const void* dc) { m_selectedInto = dc; }

    // BITMAP, or DIBSECTION for a section when the buffer is large enough.
    int describe(int size, void* buffer) const override;

private:
    Bitmap() : GdiObject(Kind) {}
    static std::unique_ptr<Bitmap> makeSection(const DibFormat& format,
                                               std::span<const RGBQUAD> colors);
    // A section whose bits are not the surface itself.
    bool hasShadow() const { return m_section && m_sectionPixels.empty(); }

    int m_bitsPerPixel = 32;
    bool m_section = false;
    DibFormat m_format;
    std::vector<RGBQUAD> m_colors;
    std::vector<BYTE> m_bits;           // the bits of a section in any other format
    std::vector<Pixel> m_sectionPixels; // the bits of a 32-bit 8-8-8 section, also its surface
    std::unique_ptr<Surface> m_surface;
    const void* m_selectedInto = nullptr;
};

} // namespace kavo::gdi
