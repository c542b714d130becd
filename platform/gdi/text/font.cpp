/*
 * Resolves font handles to Font objects and finds the font a device context uses. drawingFontOf()
 * and logFontOf() test the same dc.font handle and fall back to the same default, so the metrics
 * and the LOGFONT a caller combines describe one font.
 */
#include "platform/gdi/text/font.h"

#include "platform/gdi/text/fontcache.h"

#include <algorithm>
#include <cstring>

namespace kavo::gdi {

Font* lookupFont(HGDIOBJ handle) {
    return lookup<Font>(handle);
}

int copyFontObject(HGDIOBJ handle, int size, void* buffer) {
    Font* font = lookupFont(handle);
    if (!font)
        return 0;
    if (!buffer)
        return static_cast<int>(sizeof(LOGFONTA));
    if (size <= 0)
        return 0;
    const int copied = std::min<int>(size, sizeof(LOGFONTA));
    std::memcpy(buffer, &font->logFont(), copied);
    return copied;
}

RealizedFont* drawingFontOf(const DeviceContext& dc) {
    if (Font* font = lookupFont(dc.font))
        return &font->realized();
    // The raw pointer outlives the temporary shared_ptr because the cache keeps its own share.
    return FontCache::instance().defaultFont().get();
}

LOGFONTA logFontOf(const DeviceContext& dc) {
    if (Font* font = lookupFont(dc.font))
        return font->logFont();
    return defaultGuiLogFont();
}

} // namespace kavo::gdi
