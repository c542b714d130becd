/*
 * Draws one rectangle of pixels onto a surface under a raster operation, with or without a source.
 * blit() sends operations that read no source to fill() and builds a Compositor for the others.
 * The Compositor maps the clipped destination to source columns and rows, then takes one of three
 * routes: a copy between surfaces, a copy of stored 32-bit rows, or a loop over destination rows.
 * In that loop gather() fetches, converts and merges the source pixels, and applyRop() joins them
 * with the destination unless they were written in place.
 */
#include "platform/gdi/blit.h"

#include "platform/gdi/gather.h"
#include "platform/gdi/gdi_defs.h"
#include "platform/gdi/nibble_gather.h"
#include "platform/gdi/rop.h"
#include "platform/gdi/stretch.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace kavo::gdi {

namespace {

// Doubles as the mask of the three colour bytes: convert() applies it so that the fourth byte
// cannot upset the comparison with the key.
constexpr Pixel kWhite = 0x00FFFFFF;

// How several source pixels that fall on one destination pixel are merged; None takes a single
// one.
enum class Combine { None, And, Or, Average };

// A mode not named here falls to And, unknown values included. With And a black pixel wins
// (0xFFFFFF & 0 is 0), with Or a white one does.
Combine combineFor(int stretchMode) {
    switch (stretchMode) {
    case COLORONCOLOR:
        return Combine::None;
    case WHITEONBLACK:
        return Combine::Or;
    case HALFTONE:
        return Combine::Average;
    default:
        return Combine::And; // BLACKONWHITE
    }
}

// Serves a single blit: the constructor fixes the mapping and run() draws. It keeps references to
// the surface, source and request, so these must outlive it.
class Compositor {
public:
    Compositor(Surface& dest, const RECT& clip, RowSource& source, const BlitRequest& request)
        : m_dest(dest), m_source(source), m_request(request),
          m_combine(combineFor(request.stretchMode)) {
        bool combine = m_combine != Combine::None;
        // Clipping happens here, once for each axis; the loops below write size() pixels from
        // begin without testing the clip again.
        m_cols = mapAxis(request.x, request.width, request.xSrc, request.widthSrc, source.width(),
                         clip.left, clip.right, combine);
        m_rows = mapAxis(request.y, request.height, request.ySrc, request.heightSrc,
                         source.height(), clip.top, clip.bottom, combine);
    }

    void run() {
        if (m_cols.empty() || m_rows.empty())
            return;
        const int n = m_cols.size();
        // Source rows are requested for columns m_x0 up to, but not including, m_x1. The returned
        // pointer stands at m_x0, so column c is found at index c - m_x0.
        m_x0 = m_cols.sourceBegin();
        m_x1 = m_cols.sourceEnd();
        m_gathered.resize(std::size_t(n));
        const bool copy = ropIndex(m_request.rop) == 0xCC;
        // An unscaled axis is described by its offset alone, so the column table is built only for
        // a scaled one, and m_nearestColumns stays false for an unscaled axis.
        if (!m_cols.identity) {
            m_offsets.resize(std::size_t(n));
            m_nearestColumns = true;
            for (int i = 0; i < n; ++i) {
                m_offsets[std::size_t(i)] = m_cols.first[std::size_t(i)] - m_x0;
                m_nearestColumns = m_nearestColumns && m_cols.count[std::size_t(i)] == 1;
            }
        }
        m_nibblePalette = m_source.nibblePalette();
        // The palette lookup writes final pixels, which leaves no place for conversion, merging or
        // another raster operation; hence all these conditions.
        if (m_nibblePalette && copy && m_combine == Combine::None &&
            m_request.convert == BlitRequest::Convert::None &&
            (m_nearestColumns || m_cols.identity)) {
            // These are absolute source columns, because nibbleRow() takes no column range, while
            // m_offsets count from m_x0. With m_x0 = 10, source column 12 is 12 here and 2 there.
            std::vector<int> columns(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i)
                columns[std::size_t(i)] = m_cols.identity ? m_cols.begin + i + m_cols.offset
                                                          : m_cols.first[std::size_t(i)];
            m_nibbleGather.emplace(std::move(columns), m_source.width());
        } else if (m_nearestColumns) {
            m_columnGather = ColumnGather(m_offsets.data(), n, m_x1 - m_x0);
        }
        const bool unscaledCopy = copy && m_cols.identity && m_rows.identity &&
                                  m_request.convert == BlitRequest::Convert::None;
        if (unscaledCopy && m_source.surface()) {
            copyRect(*m_source.surface());
            return;
        }
        // False means that nothing was drawn, so the row loop can still do the whole job.
        if (unscaledCopy && copyStoredRows())
            return;
        int previousSource = -1;
        Pixel* previousRow = nullptr;
        for (int j = 0; j < m_rows.size(); ++j) {
            Pixel* d = m_dest.row(m_rows.begin + j) + m_cols.begin;
            const int sy = sourceRow(j);
            // An enlarged image repeats source rows: copy the row drawn just before.
            if (copy && previousRow && sy == previousSource && rowCount(j) == 1) {
                // With source rows 0, 0, 1, 1 only the first and third destination rows are
                // gathered; the others are copied from the row above. This holds for copies only,
                // since other operations also depend on what each destination row held.
                std::memcpy(d, previousRow, std::size_t(n) * sizeof(Pixel));
                continue;
            }
            // Only a copy may hand over the destination row as a buffer: other operations still
            // need its old pixels.
            const Pixel* pixels = gather(j, copy ? d : nullptr);
            // Cleared before the early exits, so that a row that was skipped or drawn through a
            // mask is not repeated. A masked row contains old destination pixels, which belong to
            // that row alone.
            previousRow = nullptr;
            if (!pixels)
                continue;
            if (m_mask) {
                // The operation runs on a copy of the destination row, and only covered pixels are
                // taken back; the others keep their old value.
                m_work.assign(d, d + n);
                applyRop(m_work.data(), pixels, m_request.pattern, n, m_request.rop,
                         m_request.pixelBits);
                for (int i = 0; i < n; ++i)
                    if (m_maskRow[std::size_t(i)])
                        d[i] = m_work[std::size_t(i)];
                continue;
            }
            // When gather() wrote into the destination itself, the copy is already complete.
            if (pixels != d)
                applyRop(d, pixels, m_request.pattern, n, m_request.rop, m_request.pixelBits);
            if (copy) {
                previousSource = sy;
                previousRow = d;
            }
        }
    }

private:
    // An unscaled SRCCOPY between surfaces: whole rows at once, or the whole block when both
    // surfaces store exactly these rows one after another.
    void copyRect(const Surface& source) {
        const int n = m_cols.size(), rows = m_rows.size();
        Pixel* d = m_dest.row(m_rows.begin) + m_cols.begin;
        const Pixel* s = source.row(m_rows.begin + m_rows.offset) + m_cols.begin + m_cols.offset;
        // A width equal to both strides means no gap between rows, so a single memcpy covers them:
        // 100 columns by 20 rows with strides of 100 are 2000 consecutive pixels.
        if (n == m_dest.stride() && n == source.stride()) {
            std::memcpy(d, s, std::size_t(n) * std::size_t(rows) * sizeof(Pixel));
            return;
        }
        for (int j = 0; j < rows; ++j)
            std::memcpy(m_dest.row(m_rows.begin + j) + m_cols.begin,
                        source.row(m_rows.begin + j + m_rows.offset) + m_cols.begin + m_cols.offset,
                        std::size_t(n) * sizeof(Pixel));
    }

    // An unscaled SRCCOPY from a source that stores 32-bit rows (a 32-bit DIB): each row is
    // copied straight from its storage, cut to the destination's bits on the way. False, with
    // nothing drawn, when the first row is not stored so (the rows are decoded instead).
    bool copyStoredRows() {
        const RowSource::StoredRows stored = m_source.storedRows();
        const int top = m_rows.begin + m_rows.offset; // the source row of the first one drawn
        if (top < stored.firstRow || top >= stored.endRow)
            return false;
        const int n = m_cols.size();
        // If rows 0 to 9 are stored and drawing starts at source row 7 with 5 rows wanted, 3 are
        // copied and the destination below them is left alone.
        const int rows = std::min(m_rows.size(), stored.endRow - top); // the rest are not stored
        // The offsets are signed, so a negative step walks through storage backwards. Each pixel
        // takes four bytes, hence m_x0 * 4.
        const BYTE* s = stored.first + std::ptrdiff_t(top - stored.firstRow) * stored.step +
                        std::ptrdiff_t(m_x0) * 4;
        for (int j = 0; j < rows; ++j)
            copyStoredPixels(s + std::ptrdiff_t(j) * stored.step, n,
                             m_dest.row(m_rows.begin + j) + m_cols.begin, m_request.pixelBits);
        return true;
    }

    // The first source row of destination row j. The first and count tables are read only for a
    // scaled axis.
    int sourceRow(int j) const {
        return m_rows.identity ? m_rows.begin + j + m_rows.offset : m_rows.first[std::size_t(j)];
    }
    int rowCount(int j) const { return m_rows.identity ? 1 : m_rows.count[std::size_t(j)]; }

    // The source pixels for destination row j, converted and combined; written into `into`
    // when given and the pixels are plain copies. Null when no source row is available.
    const Pixel* gather(int j, Pixel* into) {
        const int n = m_cols.size();
        const int sy = sourceRow(j);
        const int rows = rowCount(j);
        // The mask belongs to one row; left set, it would make run() apply stale coverage to the
        // next.
        m_mask = false;
        bool any = false;
        if (m_combine == Combine::Average)
            m_sums.assign(std::size_t(n) * 4, 0);
        // Packed 4-bit rows go through the palette straight into the destination.
        if (m_nibbleGather && rows == 1 && into) {
            // A null row here falls through to the general path below.
            if (const BYTE* bits = m_source.nibbleRow(sy)) {
                m_nibbleGather->apply(bits, m_nibblePalette, into);
                return into;
            }
        }
        for (int k = 0; k < rows; ++k) {
            const Pixel* sp = m_source.row(sy + k, m_x0, m_x1);
            // A missing row is skipped and the remaining ones are still merged; only when none is
            // available does the destination row stay undrawn.
            if (!sp)
                continue;
            // Conversion comes before merging, so for a monochrome destination And and Or work on
            // pure black and white.
            sp = convert(sp);
            // Coverage is taken from the first source row alone, even when several are merged.
            if (!any && k == 0)
                gatherMask(sy);
            if (m_combine == Combine::Average) {
                accumulate(sp);
            } else if (!any) {
                if (m_cols.identity && rows == 1)
                    return sp; // columns map one to one: use the source row itself
                // Writing in place needs a single row and no mask: further rows would still have
                // to be merged in, and a mask needs the old destination pixels.
                Pixel* out = into && rows == 1 && !m_mask ? into : m_gathered.data();
                // The first available row replaces whatever an earlier destination row left in
                // m_gathered; later rows join it by m_combine.
                reduceColumns(sp, out, Combine::None);
                if (out == into)
                    return into;
            } else {
                reduceColumns(sp, m_gathered.data(), m_combine);
            }
            any = true;
        }
        if (!any)
            return nullptr;
        if (m_combine == Combine::Average)
            average();
        return m_gathered.data();
    }

    // The result covers the same columns as the input, so callers go on indexing from m_x0. It
    // lies in m_converted and is overwritten by the next converted row.
    const Pixel* convert(const Pixel* sp) {
        using C = BlitRequest::Convert;
        if (m_request.convert == C::None)
            return sp;
        const int n = m_x1 - m_x0;
        m_converted.resize(std::size_t(n));
        for (int i = 0; i < n; ++i) {
            Pixel p = sp[i] & kWhite;
            switch (m_request.convert) {
            case C::MonoToColor:
                p = p ? m_request.one : m_request.zero;
                break;
            case C::ColorToMono:
                p = p == (m_request.key & kWhite) ? kWhite : 0;
                break;
            case C::ToMono:
                p = monoPixel(p);
                break;
            case C::None:
                break;
            }
            m_converted[std::size_t(i)] = p;
        }
        return m_converted.data();
    }

    // Combines each destination pixel's source columns; `with` says how the result joins
    // what `out` holds (None: replaces it).
    void reduceColumns(const Pixel* sp, Pixel* out, Combine with) {
        const int n = m_cols.size();
        if (with == Combine::None && m_nearestColumns) {
            // Nearest pixels: the hot path of every stretch in COLORONCOLOR.
            m_columnGather.apply(sp, out);
            return;
        }
        for (int i = 0; i < n; ++i) {
            Pixel p;
            if (m_cols.identity) {
                p = sp[m_cols.begin + i + m_cols.offset - m_x0];
            } else {
                // Columns within a block merge by m_combine, not by `with`, because the first row
                // arrives with None and its blocks still need merging.
                const Pixel* block = sp + (m_cols.first[std::size_t(i)] - m_x0);
                p = block[0];
                for (int k = 1; k < m_cols.count[std::size_t(i)]; ++k)
                    p = m_combine == Combine::Or ? (p | block[k]) : (p & block[k]);
            }
            switch (with) {
            case Combine::And:
                out[i] &= p;
                break;
            case Combine::Or:
                out[i] |= p;
                break;
            default:
                out[i] = p;
                break;
            }
        }
    }

    // Adds red, green, blue and a pixel count to four sums for each destination column; average()
    // divides once all rows are in.
    void accumulate(const Pixel* sp) {
        const int n = m_cols.size();
        for (int i = 0; i < n; ++i) {
            int first =
                m_cols.identity ? m_cols.begin + i + m_cols.offset : m_cols.first[std::size_t(i)];
            int count = m_cols.identity ? 1 : m_cols.count[std::size_t(i)];
            std::uint32_t* sum = &m_sums[std::size_t(i) * 4];
            for (int k = 0; k < count; ++k) {
                Pixel p = sp[first + k - m_x0];
                sum[0] += (p >> 16) & 0xFF;
                sum[1] += (p >> 8) & 0xFF;
                sum[2] += p & 0xFF;
                sum[3] += 1;
            }
        }
    }

    void average() {
        for (std::size_t i = 0; i < m_gathered.size(); ++i) {
            const std::uint32_t* sum = &m_sums[i * 4];
            // Adding half the count rounds to nearest: 10 and 11 sum to 21, and (21 + 1) / 2 gives
            // 11. gather() gets here only after at least one row was accumulated.
            std::uint32_t c = sum[3], h = c / 2;
            m_gathered[i] =
                (((sum[0] + h) / c) << 16) | (((sum[1] + h) / c) << 8) | ((sum[2] + h) / c);
        }
    }

    void gatherMask(int sy) {
        const BYTE* coverage = m_source.coverage(sy, m_x0, m_x1);
        if (!coverage)
            return;
        const int n = m_cols.size();
        m_maskRow.resize(std::size_t(n));
        for (int i = 0; i < n; ++i) {
            // A merged block is covered or not according to its first source column.
            int sx =
                m_cols.identity ? m_cols.begin + i + m_cols.offset : m_cols.first[std::size_t(i)];
            m_maskRow[std::size_t(i)] = coverage[sx - m_x0];
        }
        m_mask = true;
    }

    Surface& m_dest;
    RowSource& m_source;
    const BlitRequest& m_request;
    Combine m_combine;
    AxisMap m_cols, m_rows;
    int m_x0 = 0, m_x1 = 0;
    bool m_mask = false;
    std::vector<int> m_offsets;             // per destination column: its source column − m_x0
    bool m_nearestColumns = false;          // each destination column takes one source column
    ColumnGather m_columnGather;            // m_offsets prepared for every row, when nearest
    const Pixel* m_nibblePalette = nullptr; // the source's, when it stores 4-bit rows
    std::optional<NibbleGather> m_nibbleGather; // for copies from such rows, one source column each
    // Scratch rows: merged pixels, converted source pixels, and the destination copy used under a
    // mask.
    std::vector<Pixel> m_gathered, m_converted, m_work;
    // Four entries for each destination column, cleared for every destination row.
    std::vector<std::uint32_t> m_sums;
    std::vector<BYTE> m_maskRow;
};

void fill(Surface& dest, const RECT& clip, const BlitRequest& r) {
    // A negative extent reaches back from the start: x = 10 with width -4 fills columns 6 to 9.
    // The sums are 64-bit so that extreme coordinates cannot overflow before they are clipped.
    std::int64_t left = r.width < 0 ? std::int64_t(r.x) + r.width : r.x;
    std::int64_t top = r.height < 0 ? std::int64_t(r.y) + r.height : r.y;
    std::int64_t right = left + std::abs(std::int64_t(r.width));
    std::int64_t bottom = top + std::abs(std::int64_t(r.height));
    int x0 = int(std::max<std::int64_t>(left, clip.left)),
        x1 = int(std::min<std::int64_t>(right, clip.right));
    int y0 = int(std::max<std::int64_t>(top, clip.top)),
        y1 = int(std::min<std::int64_t>(bottom, clip.bottom));
    for (int y = y0; y < y1; ++y)
        applyRop(dest.row(y) + x0, nullptr, r.pattern, x1 - x0, r.rop, r.pixelBits);
}

} // namespace

Pixel monoPixel(Pixel color) {
    int r = int(color >> 16) & 0xFF, g = int(color >> 8) & 0xFF, b = int(color) & 0xFF;
    // The weights add up to 100, so the threshold is an intensity of 128: grey 128 gives 12800 and
    // turns white, grey 127 gives 12700 and turns black. Pure red gives 7650, black.
    return r * 30 + g * 59 + b * 11 >= 128 * 100 ? kWhite : 0;
}

void blit(Surface& dest, const RECT& clip, RowSource* source, const BlitRequest& request) {
    // A missing source also leads to fill(), so the Compositor can hold its source by reference.
    if (!source || !ropUsesSource(request.rop)) {
        fill(dest, clip, request);
        return;
    }
    Compositor(dest, clip, *source, request).run();
}

} // namespace kavo::gdi
