/*
 * Implements pixel storage that is either owned in a vector or borrowed through a pointer; both
 * kinds are reached through m_pixels and the stride.
 */
#include "platform/gdi/surface.h"

#include <algorithm>
#include <cassert>

namespace kavo::gdi {

Surface::Surface(int width, int height)
    : m_owned(std::size_t(std::max(width, 0)) * std::size_t(std::max(height, 0))),
      m_pixels(m_owned.data()), m_width(std::max(width, 0)), m_height(std::max(height, 0)),
      m_stride(std::max(width, 0)) {}

Surface::Surface(Pixel* pixels, int width, int height, int stride)
    : m_pixels(pixels), m_width(width), m_height(height), m_stride(stride) {}

void Surface::fill(Pixel p) {
    // Goes row by row because a borrowed surface may have gaps between rows or a negative stride.
    for (int y = 0; y < m_height; ++y)
        std::fill_n(row(y), m_width, p);
}

void Surface::resize(int width, int height) {
    assert(m_pixels == m_owned.data() && "only an owning surface can be resized");
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    m_stride = m_width;
    m_owned.assign(std::size_t(m_width) * std::size_t(m_height), 0);
    // assign may move the storage, so the pointer is taken again; row pointers obtained before a
    // resize must not be used.
    m_pixels = m_owned.data();
}

} // namespace kavo::gdi
