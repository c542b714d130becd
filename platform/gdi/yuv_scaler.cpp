#include "platform/gdi/yuv_scaler.h"

#include <algorithm>

#if defined(__x86_64__)
#include "platform/gdi/cpu.h"

#include <immintrin.h>
#endif

namespace kavo::gdi {

namespace {

constexpr int kWeightBits = 7;
constexpr int kWeightOne = 1 << kWeightBits;
constexpr int kPositionBits = 16;
constexpr int kSampleShift = 2 * kWeightBits;
constexpr int kSampleRounding = 1 << (kSampleShift - 1);

int chromaSize(int size) {
    return (size + 1) / 2;
}

#if defined(__x86_64__)
// 32 columns a step, for weights strictly between 0 and 128 (both then fit a signed byte): the
// two rows' bytes interleaved, one multiply-add of byte pairs weighs them. Returns where it
// stopped.
__attribute__((target("avx2"))) int blendRowsAvx2(const BYTE* a, const BYTE* b, int w, int begin,
                                                  int end, std::uint16_t* out) {
    int i = begin;
    if (w <= 0 || w >= kWeightOne)
        return i;
    const __m256i weights = _mm256_set1_epi16(std::int16_t((kWeightOne - w) | (w << 8)));
    for (; i + 32 <= end; i += 32) {
        // Quarters 0 2 | 1 3, so that the in-lane interleaves give columns 0-15 and 16-31.
        const __m256i va = _mm256_permute4x64_epi64(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i)), 0xD8);
        const __m256i vb = _mm256_permute4x64_epi64(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i)), 0xD8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                            _mm256_maddubs_epi16(_mm256_unpacklo_epi8(va, vb), weights));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i + 16),
                            _mm256_maddubs_epi16(_mm256_unpackhi_epi8(va, vb), weights));
    }
    return i;
}
#endif

// Rows `a` and `b` blended with weight `w` (of 128) for `b`, columns [begin, end), as
// value × 128 (at most 255 × 128: it fits a signed 16-bit lane).
void blendRows(const BYTE* a, const BYTE* b, int w, int begin, int end, std::uint16_t* out) {
    int i = begin;
#if defined(__x86_64__)
    if (hasAvx2())
        i = blendRowsAvx2(a, b, w, i, end, out);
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

// Output samples [begin, end) of a vertically blended row, rounded once. The row holds one
// sample past the last `first` (the pair's second, or padding with weight 0).
void sampleColumnsScalar(const std::uint16_t* row, const YuvScaler::Columns& c, int begin, int end,
                         BYTE* out) {
    for (int x = begin; x < end; ++x) {
        const std::int32_t first = c.first[std::size_t(x)];
        const std::int32_t weights = c.weights[std::size_t(x)];
        const int sum = row[first] * (weights & 0xFFFF) + row[first + 1] * (weights >> 16);
        out[x] = BYTE((sum + kSampleRounding) >> kSampleShift);
    }
}

#if defined(__x86_64__)
// Window `w` of a block's two halves, its bytes shuffled into the pairs' places (zero where
// the window holds none of a pair's bytes).
__attribute__((target("avx2"))) inline __m256i
shuffledWindow(const std::uint16_t* row, const YuvScaler::Block& block, int w) {
    const int offset = w * YuvScaler::kBlockSamples;
    __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + block.base[0] + offset));
    __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + block.base[1] + offset));
    __m256i words = _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
    return _mm256_shuffle_epi8(words, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(
                                          block.masks[std::size_t(w)].data())));
}

// Eight columns a step, from an eight-aligned `begin`. Where a block's pairs lie within three
// windows of eight samples from each half's first (ratios up to about 5: 1080p into the page
// is 3), they are shuffled out of two loads a window; else each pair is one 32-bit gather.
// One madd weighs them.
__attribute__((target("avx2"))) int sampleColumnsAvx2(const std::uint16_t* row,
                                                      const YuvScaler::Columns& c, int begin,
                                                      int end, BYTE* out) {
    const __m256i rounding = _mm256_set1_epi32(kSampleRounding);
    int x = begin;
    for (; x + 8 <= end; x += 8) {
        const YuvScaler::Block& block = c.blocks[std::size_t(x / 8)];
        __m256i pairs;
        if (block.windows > 0) {
            pairs = shuffledWindow(row, block, 0);
            for (int w = 1; w < block.windows; ++w)
                pairs = _mm256_or_si256(pairs, shuffledWindow(row, block, w));
        } else {
            __m256i first =
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c.first.data() + x));
            pairs = _mm256_i32gather_epi32(reinterpret_cast<const int*>(row), first, 2);
        }
        __m256i weights =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c.weights.data() + x));
        __m256i sums = _mm256_srai_epi32(
            _mm256_add_epi32(_mm256_madd_epi16(pairs, weights), rounding), kSampleShift);
        __m128i words =
            _mm_packus_epi32(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(words, words));
    }
    return x;
}
#endif

void sampleColumns(const std::uint16_t* row, const YuvScaler::Columns& c, int begin, int end,
                   BYTE* out) {
#if defined(__x86_64__)
    if (hasAvx2()) {
        const int aligned = std::min(end, (begin + 7) & ~7);
        sampleColumnsScalar(row, c, begin, aligned, out);
        begin = sampleColumnsAvx2(row, c, aligned, end, out);
    }
#endif
    sampleColumnsScalar(row, c, begin, end, out);
}

// How many output rows ahead the source rows are fetched.
constexpr int kPrefetchRows = 4;

} // namespace

YuvScaler::Tap YuvScaler::tap(int index, int from, int to) {
    // The centre of output sample `index` on the source, less half a sample, × 2^16.
    const std::int64_t scaled =
        ((std::int64_t(2 * index + 1) * from) << kPositionBits) / (2 * std::int64_t(to)) -
        (std::int64_t(1) << (kPositionBits - 1));
    const std::int64_t last = std::int64_t(from - 1) << kPositionBits;
    const std::int64_t position = std::clamp<std::int64_t>(scaled, 0, last);
    const int fraction = int(position & ((1 << kPositionBits) - 1));
    Tap t;
    t.first = int(position >> kPositionBits);
    t.weight =
        (fraction + (1 << (kPositionBits - kWeightBits - 1))) >> (kPositionBits - kWeightBits);
    // The last sample is the second of the pair before it, so that pairs stay inside.
    if (t.first == from - 1 && from > 1) {
        t.first = from - 2;
        t.weight = kWeightOne;
    }
    return t;
}

YuvScaler::Block YuvScaler::block(const std::int32_t* first) {
    // A byte index with its top bit set makes the shuffle write a zero.
    constexpr std::uint8_t kZero = 0x80;
    constexpr int kWindowBytes = 2 * kBlockSamples;
    Block b;
    int span = 0; // bytes from the half's base to the end of its furthest pair
    for (int half = 0; half < 2; ++half) {
        const int base = first[4 * half];
        b.base[std::size_t(half)] = base;
        for (int j = 0; j < 4; ++j) {
            // The pair's two 16-bit samples, as bytes from the half's base.
            const int offset = first[4 * half + j] - base;
            if (offset < 0)
                return Block{};
            span = std::max(span, 2 * offset + 4);
            for (int w = 0; w < kBlockWindows; ++w)
                for (int k = 0; k < 4; ++k) {
                    const int byte = 2 * offset + k - w * kWindowBytes;
                    b.masks[std::size_t(w)][std::size_t(16 * half + 4 * j + k)] =
                        byte >= 0 && byte < kWindowBytes ? std::uint8_t(byte) : kZero;
                }
        }
    }
    b.windows = (span + kWindowBytes - 1) / kWindowBytes;
    if (b.windows > kBlockWindows)
        return Block{};
    return b;
}

YuvScaler::Columns YuvScaler::columns(int from, int to) {
    Columns c;
    c.first.resize(std::size_t(std::max(to, 0)));
    c.weights.resize(c.first.size());
    for (int i = 0; i < to; ++i) {
        const Tap t = tap(i, from, to);
        c.first[std::size_t(i)] = t.first;
        c.weights[std::size_t(i)] = std::int32_t((kWeightOne - t.weight) | (t.weight << 16));
    }
    c.blocks.resize(std::size_t(std::max(to, 0) / 8));
    for (std::size_t b = 0; b < c.blocks.size(); ++b)
        c.blocks[b] = block(c.first.data() + 8 * b);
    return c;
}

YuvScaler::YuvScaler(const YuvImage& image, int width, int height)
    : m_image(image), m_width(width), m_height(height), m_lumaColumns(columns(image.width, width)),
      m_chromaColumns(columns(chromaSize(image.width), chromaSize(width))),
      m_blended(std::size_t(image.width) + kBlockWindows * kBlockSamples), m_y(std::size_t(width)),
      m_cb(std::size_t(chromaSize(width))), m_cr(m_cb.size()) {}

void YuvScaler::sampleRow(const BYTE* plane, int stride, int width, int height, const Tap& vertical,
                          const Tap& ahead, const Columns& columns, int begin, int end, BYTE* out) {
    const int from = columns.first[std::size_t(begin)];
    const int to = std::min(columns.first[std::size_t(end - 1)] + 2, width);
#if defined(__x86_64__)
    // Frames come fresh from the decoder on another thread, out of this core's caches: the
    // source rows a later output row blends are asked of the cache while this one is worked
    // on. (The loop stays in here: a function that only prefetches would be dropped as one
    // without effects.)
    constexpr int kLine = 64;
    for (int row = ahead.first; row <= std::min(ahead.first + 1, height - 1); ++row)
        for (int x = from & ~(kLine - 1); x < to; x += kLine)
            _mm_prefetch(reinterpret_cast<const char*>(plane + std::ptrdiff_t(row) * stride + x),
                         _MM_HINT_T0);
#endif
    const int second = std::min(vertical.first + 1, height - 1);
    blendRows(plane + std::ptrdiff_t(vertical.first) * stride,
              plane + std::ptrdiff_t(second) * stride, vertical.weight, from, to, m_blended.data());
    sampleColumns(m_blended.data(), columns, begin, end, out);
}

void YuvScaler::convertRow(int y, int x0, int n, Pixel* out) {
    if (n <= 0)
        return;
    const YuvImage& src = m_image;
    const int lumaAhead = std::min(y + kPrefetchRows, m_height - 1);
    sampleRow(src.planes[0], src.strides[0], src.width, src.height, tap(y, src.height, m_height),
              tap(lumaAhead, src.height, m_height), m_lumaColumns, x0, x0 + n, m_y.data());
    // Chroma is sampled for a 4:2:0 picture of the output size: one chroma row serves two
    // output rows, and is sampled again only when a row needs another one or more columns.
    const int chromaWidth = chromaSize(src.width), chromaHeight = chromaSize(src.height);
    const int chromaRow = y / 2, c0 = x0 / 2, c1 = (x0 + n - 1) / 2 + 1;
    if (chromaRow != m_chromaRow || c0 < m_chromaBegin || c1 > m_chromaEnd) {
        const Tap vertical = tap(chromaRow, chromaHeight, chromaSize(m_height));
        const int chromaAhead = std::min(chromaRow + kPrefetchRows / 2, chromaSize(m_height) - 1);
        const Tap ahead = tap(chromaAhead, chromaHeight, chromaSize(m_height));
        sampleRow(src.planes[1], src.strides[1], chromaWidth, chromaHeight, vertical, ahead,
                  m_chromaColumns, c0, c1, m_cb.data());
        sampleRow(src.planes[2], src.strides[2], chromaWidth, chromaHeight, vertical, ahead,
                  m_chromaColumns, c0, c1, m_cr.data());
        m_chromaRow = chromaRow;
        m_chromaBegin = c0;
        m_chromaEnd = c1;
    }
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
