#include "platform/gdi/rle.h"

#include <algorithm>
#include <cstddef>

namespace kavo::gdi {

namespace {

// The column stays in [0, width] and the row in [0, height]: runs are cut at the right edge
// (the column stops there), a delta that would leave the image refuses the rest of the stream,
// and the stream ends at the top row. No count of the stream can move them further.
class RleExpander {
public:
    RleExpander(std::span<const BYTE> stream, int width, int height, bool fourBits)
        : m_in(stream), m_width(width), m_height(height), m_fourBits(fourBits) {
        m_image.indices.assign(std::size_t(width) * std::size_t(height), 0);
        m_image.defined.assign(m_image.indices.size(), 0);
    }

    RleImage run() {
        while (m_row < m_height) {
            BYTE count, value;
            if (!next(count) || !next(value))
                return fail();
            if (count > 0) {
                encodedRun(count, value);
                continue;
            }
            switch (value) {
            case 0: // end of line
                m_x = 0;
                ++m_row;
                break;
            case 1: // end of bitmap
                return std::move(m_image);
            case 2: { // delta
                BYTE dx, dy;
                if (!next(dx) || !next(dy))
                    return fail();
                if (dx > m_width - m_x || dy > m_height - m_row)
                    return fail();
                m_x += dx;
                m_row += dy;
                break;
            }
            default: // absolute run of `value` pixels, padded to a 16-bit boundary
                if (!absolute(value))
                    return fail();
            }
        }
        return std::move(m_image); // past the top: nothing more can be drawn
    }

private:
    bool next(BYTE& b) {
        if (m_pos >= m_in.size())
            return false;
        b = m_in[m_pos++];
        return true;
    }

    static BYTE nibble(BYTE b, int i) { return i % 2 == 0 ? BYTE(b >> 4) : BYTE(b & 0x0F); }

    // How many of `count` pixels from the current column lie inside the row.
    int inside(int count) const { return std::min(count, m_width - m_x); }

    void encodedRun(int count, BYTE value) {
        const int n = inside(count);
        for (int i = 0; i < n; ++i)
            put(i, m_fourBits ? nibble(value, i) : value);
        m_x += n;
    }

    bool absolute(int count) {
        std::size_t bytes = m_fourBits ? std::size_t(count + 1) / 2 : std::size_t(count);
        std::size_t padded = (bytes + 1) & ~std::size_t(1);
        if (m_in.size() - m_pos < padded)
            return false;
        const int n = inside(count);
        for (int i = 0; i < n; ++i) {
            BYTE b = m_in[m_pos + (m_fourBits ? std::size_t(i / 2) : std::size_t(i))];
            put(i, m_fourBits ? nibble(b, i) : b);
        }
        m_x += n;
        m_pos += padded;
        return true;
    }

    // Sets the pixel `offset` columns right of the current one; the caller keeps it in the row.
    void put(int offset, BYTE index) {
        std::size_t at =
            std::size_t(m_height - 1 - m_row) * std::size_t(m_width) + std::size_t(m_x + offset);
        m_image.indices[at] = index;
        m_image.defined[at] = 1;
    }

    RleImage fail() {
        m_image.complete = false;
        return std::move(m_image);
    }

    std::span<const BYTE> m_in;
    std::size_t m_pos = 0;
    int m_width;
    int m_height;
    bool m_fourBits;
    int m_x = 0;   // in [0, m_width]
    int m_row = 0; // counted from the bottom, in [0, m_height]
    RleImage m_image;
};

} // namespace

RleImage expandRle(std::span<const BYTE> stream, int width, int height, bool fourBits) {
    return RleExpander(stream, width, height, fourBits).run();
}

} // namespace kavo::gdi
