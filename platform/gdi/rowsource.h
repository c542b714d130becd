#pragma once
// A source of pixel rows for the blitter: a surface, or a DIB being decoded.

#include "platform/gdi/surface.h"

#include <cstddef>

namespace kavo::gdi {

class RowSource {
public:
    virtual ~RowSource() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Pixels of columns [x0, x1) of top-down row y, with 0 <= x0 < x1 <= width() and
    // 0 <= y < height(); element 0 is column x0. nullptr when the row is not available (it
    // is not drawn). Valid until the next call.
    virtual const Pixel* row(int y, int x0, int x1) = 0;
    // For the same span: nonzero where a pixel is defined, or nullptr when all are. Pixels
    // that are not defined (skipped by an RLE stream) leave the destination as it is.
    virtual const BYTE* coverage(int y, int x0, int x1) { return nullptr; }
    // The surface behind the rows, when there is one (unscaled copies read it directly).
    virtual const Surface* surface() const { return nullptr; }
    // Rows stored as 32-bit 0x??RRGGBB pixels (the top byte is padding), 4 bytes a pixel from
    // column 0: top-down row y, for firstRow <= y < endRow, starts at
    // first + (y - firstRow) * step. Unscaled copies read them directly.
    struct StoredRows {
        const BYTE* first = nullptr;
        std::ptrdiff_t step = 0;
        int firstRow = 0;
        int endRow = 0;
    };
    // The stored rows, or none (endRow == firstRow) when the rows must be decoded. Valid
    // while the source lives.
    virtual StoredRows storedRows() const { return {}; }
    // For rows stored as packed 4-bit indices (column 0 in the high nibble of byte 0): the
    // pixel of each of the 16 indices, or nullptr when the rows are stored otherwise.
    virtual const Pixel* nibblePalette() const { return nullptr; }
    // Such a row's stored bytes, or nullptr when it is not available.
    virtual const BYTE* nibbleRow(int y) { return nullptr; }
};

class SurfaceSource final : public RowSource {
public:
    explicit SurfaceSource(const Surface& surface) : m_surface(surface) {}
    int width() const override { return m_surface.width(); }
    int height() const override { return m_surface.height(); }
    const Pixel* row(int y, int x0, int) override { return m_surface.row(y) + x0; }
    const Surface* surface() const override { return &m_surface; }

private:
    const Surface& m_surface;
};

} // namespace kavo::gdi
