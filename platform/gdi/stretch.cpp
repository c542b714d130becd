#include "platform/gdi/stretch.h"

#include <algorithm>

namespace kavo::gdi {

int AxisMap::sourceBegin() const {
    if (empty())
        return 0;
    if (identity)
        return begin + offset;
    return std::min(first.front(), first.back());
}

int AxisMap::sourceEnd() const {
    if (empty())
        return 0;
    if (identity)
        return end + offset;
    return std::max(first.front() + count.front(), first.back() + count.back());
}

AxisMap mapAxis(std::int64_t d, std::int64_t dn, std::int64_t s, std::int64_t sn, int sourceSize,
                int clipLo, int clipHi, bool combine) {
    AxisMap map;
    const bool mirror = (dn < 0) != (sn < 0);
    const std::int64_t dLo = dn < 0 ? d + dn : d;
    const std::int64_t sLo = sn < 0 ? s + sn : s;
    dn = dn < 0 ? -dn : dn;
    sn = sn < 0 ? -sn : sn;
    constexpr std::int64_t kLargest = std::int64_t(1) << 30; // keeps the products in range
    if (dn == 0 || sn == 0 || sourceSize <= 0 || dn > kLargest || sn > kLargest)
        return map;

    std::int64_t lo = std::max<std::int64_t>(dLo, clipLo);
    std::int64_t hi = std::min<std::int64_t>(dLo + dn, clipHi);

    if (!mirror && dn == sn) {
        // Pixel for pixel: also keep the source inside [0, sourceSize).
        lo = std::max(lo, dLo - sLo);
        hi = std::min(hi, dLo - sLo + sourceSize);
        if (hi <= lo)
            return map;
        map.identity = true;
        map.offset = int(sLo - dLo);
        map.begin = int(lo);
        map.end = int(hi);
        return map;
    }

    const bool shrink = combine && sn > dn;
    // a(i) = floor((i·num + offset) / den), stepped one i at a time without dividing: the
    // nearest mapping has num = 2·sn, offset = sn, den = 2·dn; the combining one num = sn,
    // offset = 0, den = dn (and its block ends at a(i + 1)).
    const std::int64_t num = shrink ? sn : 2 * sn, offset = shrink ? 0 : sn,
                       den = shrink ? dn : 2 * dn;
    const std::int64_t stepQ = num / den, stepR = num % den;
    std::int64_t i = lo - dLo;
    if (mirror)
        i = dn - 1 - i;
    std::int64_t q = (i * num + offset) / den, r = (i * num + offset) % den;
    auto advance = [&](int direction) {
        if (direction > 0) {
            q += stepQ;
            r += stepR;
            if (r >= den) {
                r -= den;
                ++q;
            }
        } else {
            q -= stepQ;
            r -= stepR;
            if (r < 0) {
                r += den;
                --q;
            }
        }
    };
    const int direction = mirror ? -1 : 1;
    if (!shrink && !mirror) {
        // Nearest pixels forward, the common stretch: written straight into place.
        const std::int64_t total = std::max<std::int64_t>(hi - lo, 0);
        map.first.resize(std::size_t(total));
        std::size_t kept = 0;
        std::int64_t c = lo;
        for (; c < hi; ++c, advance(1)) {
            const std::int64_t a = q + sLo;
            if (a < 0)
                continue; // not yet inside the source
            if (a >= sourceSize)
                break; // past the source: the rest is outside too
            if (kept == 0)
                map.begin = int(c);
            map.first[kept++] = int(a);
        }
        map.first.resize(kept);
        map.count.assign(kept, 1);
        map.end = map.begin + int(kept);
        return map;
    }
    map.first.reserve(std::size_t(std::max<std::int64_t>(hi - lo, 0)));
    map.count.reserve(map.first.capacity());
    for (std::int64_t c = lo; c < hi; ++c, advance(direction)) {
        std::int64_t a = q, b;
        if (shrink) {
            // The block ends where the next destination pixel's block begins.
            std::int64_t next = q + stepQ + (r + stepR >= den ? 1 : 0);
            b = next;
        } else {
            b = a + 1;
        }
        a = std::max<std::int64_t>(a + sLo, 0);
        b = std::min<std::int64_t>(b + sLo, sourceSize);
        if (b <= a) {
            if (map.first.empty())
                continue; // not yet inside the source
            break;        // past the source: the rest is outside too
        }
        if (map.first.empty())
            map.begin = int(c);
        map.first.push_back(int(a));
        map.count.push_back(int(b - a));
        map.end = int(c + 1);
    }
    return map;
}

} // namespace kavo::gdi
