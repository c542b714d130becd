#include "platform/gdi/yuv_scaler.h"

#include <algorithm>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kavo::gdi {

namespace {

constexpr int kWeightBits = 8;
constexpr int kWeightOne = 1 << kWeightBits;
constexpr int kPositionBits = 16;

int chromaSize(int size) {
    return (size + 1) / 2;
}

// Rows `a` and `b` blended with weight `w` (of 256) for `b`, columns [begin, end), as
// value × 256 (at most 255 × 256: it fits the 16 bits).
void blendRows(const BYTE* a, const BYTE* b, int w, int begin, int end, std::uint16_t* out) {
    int i = begin;
#if defined(__x86_64__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i wa = _mm_set1_epi16(std::int16_t(kWeightOne - w));
    const __m128i wb = _mm_set1_epi16(std::int16_t(w));
    for (; i + 16 <= end; i += 16) {
        __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        __m128i low = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(va, zero), wa),
                                    _mm_mullo_epi16(_mm_unpacklo_epi8(vb, zero), wb));
        __m128i high = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(va, zero), wa),
                                     _mm_mullo_epi16(_mm_unpackhi_epi8(vb, zero), wb));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), low);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), high);
    }
#endif
    for (; i < end; ++i)
        out[i] = std::uint16_t(a[i] * (kWeightOne - w) + b[i] * w);
}

// Output samples [begin, end) of a vertically blended row, rounded once.
void sampleColumns(const std::uint16_t* row, const YuvScaler::Tap* taps, int begin, int end,
                   BYTE* out) {
    constexpr std::uint32_t rounding = 1u << (2 * kWeightBits - 1);
    for (int x = begin; x < end; ++x) {
        const YuvScaler::Tap& t = taps[x];
        out[x] = BYTE((std::uint32_t(row[t.first]) * std::uint32_t(kWeightOne - t.weight) +
                       std::uint32_t(row[t.second]) * std::uint32_t(t.weight) + rounding) >>
                      (2 * kWeightBits));
    }
}

} // namespace

YuvScaler::Tap YuvScaler::tap(int index, int from, int to) {
    // The centre of output sample `index` on the source, less half a sample, × 2^16.
    const std::int64_t scaled =
        ((std::int64_t(2 * index + 1) * from) << kPositionBits) / (2 * std::int64_t(to)) -
        (std::int64_t(1) << (kPositionBits - 1));
    const std::int64_t last = std::int64_t(from - 1) << kPositionBits;
    const std::int64_t position = std::clamp<std::int64_t>(scaled, 0, last);
    Tap t;
    t.first = int(position >> kPositionBits);
    t.second = std::min(t.first + 1, from - 1);
    const int fraction = int(position & ((1 << kPositionBits) - 1));
    t.weight = (fraction + (1 << (kPositionBits - kWeightBits - 1))) >> (kPositionBits - kWeightBits);
    return t;
}

std::vector<YuvScaler::Tap> YuvScaler::taps(int from, int to) {
    std::vector<Tap> result(std::size_t(std::max(to, 0)));
    for (int i = 0; i < to; ++i)
        result[std::size_t(i)] = tap(i, from, to);
    return result;
}

YuvScaler::YuvScaler(const YuvImage& image, int width, int height)
    : m_image(image), m_width(width), m_height(height),
      m_lumaColumns(taps(image.width, width)),
      m_chromaColumns(taps(chromaSize(image.width), chromaSize(width))),
      m_blended(std::size_t(image.width)), m_y(std::size_t(width)),
      m_cb(std::size_t(chromaSize(width))), m_cr(m_cb.size()) {}

void YuvScaler::sampleRow(const BYTE* plane, int stride, const Tap& vertical,
                          const std::vector<Tap>& columns, int begin, int end, BYTE* out) {
    const int from = columns[std::size_t(begin)].first;
    const int to = columns[std::size_t(end - 1)].second + 1;
    blendRows(plane + std::ptrdiff_t(vertical.first) * stride,
              plane + std::ptrdiff_t(vertical.second) * stride, vertical.weight, from, to,
              m_blended.data());
    sampleColumns(m_blended.data(), columns.data(), begin, end, out);
}

void YuvScaler::convertRow(int y, int x0, int n, Pixel* out) {
    if (n <= 0)
        return;
    const YuvImage& src = m_image;
    sampleRow(src.planes[0], src.strides[0], tap(y, src.height, m_height),
              m_lumaColumns, x0, x0 + n, m_y.data());
    const Tap chromaRow = tap(y, chromaSize(src.height), m_height);
    const int c0 = x0 / 2, c1 = (x0 + n - 1) / 2 + 1;
    sampleRow(src.planes[1], src.strides[1], chromaRow, m_chromaColumns,
              c0, c1, m_cb.data());
    sampleRow(src.planes[2], src.strides[2], chromaRow, m_chromaColumns,
              c0, c1, m_cr.data());
    // The sampled row is a one-row picture of the output width, converted as any other.
    YuvImage row;
    row.planes = {m_y.data(), m_cb.data(), m_cr.data()};
    row.width = m_width;
    row.height = 1;
    row.coefficients = src.coefficients;
    convertYuvRow(row, 0, x0, n, out);
}

void convertYuvImageScaled(const YuvImage& image, Surface& target) {
    if (target.width() <= 0 || target.height() <= 0 || image.width <= 0 || image.height <= 0)
        return;
    YuvScaler scaler(image, target.width(), target.height());
    for (int y = 0; y < target.height(); ++y)
        scaler.convertRow(y, 0, target.width(), target.row(y));
}

} // namespace kavo::gdi
