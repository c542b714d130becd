#include "platform/gdi/stretch.h"

#include <algorithm>

namespace kavo::gdi {

int AxisMap::sourceBegin() const
{
    if (empty())
        return 0;
    if (identity)
        return begin + offset;
    return std::min(first.front(), first.back());
}

int AxisMap::sourceEnd() const
{
    if (empty())
        return 0;
    if (identity)
        return end + offset;
    return std::max(first.front() + count.front(), first.back() + count.back());
}

AxisMap mapAxis(std::int64_t d, std::int64_t dn, std::int64_t s, std::int64_t sn,
                int sourceSize, int clipLo, int clipHi, bool combine)
{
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
    for (std::int64_t c = lo; c < hi; ++c) {
        std::int64_t i = c - dLo;
        if (mirror)
            i = dn - 1 - i;
        std::int64_t a, b;
        if (shrink) {
            a = i * sn / dn;
            b = (i + 1) * sn / dn;
        } else {
            a = (2 * i + 1) * sn / (2 * dn);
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
