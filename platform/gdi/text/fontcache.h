#pragma once
// The process's realized fonts, keyed by what shapes their glyphs (face request, size,
// weight, slant, anti-aliasing), and the fontconfig answers behind them: a face name is
// matched once and a size is opened once, however often fonts are created and deleted.
//
// Ownership: the cache owns the FreeType library and every realized font; both live until
// the process ends. Threading: realize() may be called from any thread.

#include "platform/gdi/text/realizedfont.h"
#include "platform/gdi/text/text.h"

#include <map>
#include <memory>
#include <mutex>

namespace kavo::gdi {

class FontCache {
public:
    static FontCache& instance();

    // The realized font for `logFont`; null when no font file can be opened.
    std::shared_ptr<RealizedFont> realize(const LOGFONTA& logFont);
    // The default GUI font, which a device context without a font draws with.
    std::shared_ptr<RealizedFont> defaultFont();

private:
    struct Key {
        FaceRequest face;
        FontSize size;
        bool antialias;

        auto operator<=>(const Key& other) const {
            if (auto c = face <=> other.face; c != 0)
                return c;
            if (auto c = size.height <=> other.size.height; c != 0)
                return c;
            if (auto c = size.width <=> other.size.width; c != 0)
                return c;
            return antialias <=> other.antialias;
        }
        bool operator==(const Key& other) const { return (*this <=> other) == 0; }
    };

    FontCache();

    std::mutex m_mutex;
    FT_LibraryRec_* m_library = nullptr;
    std::map<FaceRequest, std::optional<FaceChoice>> m_faces;
    std::map<Key, std::shared_ptr<RealizedFont>> m_fonts;
};

// The LOGFONT of the default GUI font: 8-point "MS Sans Serif" at 96 dots per inch.
LOGFONTA defaultGuiLogFont();

} // namespace kavo::gdi
