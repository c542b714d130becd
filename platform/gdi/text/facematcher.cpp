/*
 * Builds a fontconfig pattern from a face request, runs the match and copies the answer into plain
 * strings and flags. match() holds one process-wide mutex while it loads the configuration and
 * calls matchOne(), and calls it a second time without a family name when the first face lacks
 * Hangul.
 */
#include "platform/gdi/text/facematcher.h"

#include <fontconfig/fontconfig.h>
#include <memory>
#include <mutex>

namespace kavo::gdi {

namespace {

// Characters that a face must have to stand in for a Korean face: the first and last
// precomposed Hangul syllables.
constexpr FcChar32 kHangulFirst = 0xAC00;
constexpr FcChar32 kHangulLast = 0xD7A3;

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

std::mutex& fontconfigMutex() {
    static std::mutex mutex;
    return mutex;
}

// The process's fontconfig configuration, loaded on first use and kept for the process.
FcConfig* configuration() {
    // A failed load is kept too: the pointer stays null and later matches return empty without
    // trying again.
    static FcConfig* config = FcInitLoadConfigAndFonts();
    return config;
}

std::optional<FaceFile> matchOne(FcConfig* config, const FaceRequest& request) {
    Pattern pattern(FcPatternCreate());
    if (!pattern)
        return std::nullopt;
    if (!request.family.empty())
        FcPatternAddString(pattern.get(), FC_FAMILY,
                           reinterpret_cast<const FcChar8*>(request.family.c_str()));
    FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>("ko"));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT,
                        request.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    if (request.fixedPitch)
        FcPatternAddInteger(pattern.get(), FC_SPACING, FC_MONO);
    // The order matters: the configuration's rules edit the request first, then the defaults fill
    // in what is still unset. FcFontMatch expects both steps to be done.
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());

    FcResult result = FcResultNoMatch;
    Pattern found(FcFontMatch(config, pattern.get(), &result));
    if (!found)
        return std::nullopt;
    FcChar8* file = nullptr;
    if (FcPatternGetString(found.get(), FC_FILE, 0, &file) != FcResultMatch || !file)
        return std::nullopt;

    FaceFile face;
    // The string belongs to the `found` pattern, which is destroyed on return, so it must be
    // copied here.
    face.path = reinterpret_cast<const char*>(file);
    // The results of the integer reads are not checked, because index, weight and slant are preset
    // to 0, regular and roman, and those values stand when the pattern has no such property.
    FcPatternGetInteger(found.get(), FC_INDEX, 0, &face.index);
    FcChar8* family = nullptr;
    if (FcPatternGetString(found.get(), FC_FAMILY, 0, &family) == FcResultMatch && family)
        face.family = reinterpret_cast<const char*>(family);
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(found.get(), FC_WEIGHT, 0, &weight);
    // Demi-bold already counts as bold, so RealizedFont does not thicken such a face further.
    face.bold = weight >= FC_WEIGHT_DEMIBOLD;
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(found.get(), FC_SLANT, 0, &slant);
    face.italic = slant != FC_SLANT_ROMAN;
    FcCharSet* charset = nullptr;
    if (FcPatternGetCharSet(found.get(), FC_CHARSET, 0, &charset) == FcResultMatch && charset)
        face.coversHangul =
            FcCharSetHasChar(charset, kHangulFirst) && FcCharSetHasChar(charset, kHangulLast);
    return face;
}

} // namespace

std::optional<FaceChoice> FaceMatcher::match(const FaceRequest& request) {
    std::lock_guard lock(fontconfigMutex());
    FcConfig* config = configuration();
    if (!config)
        return std::nullopt;
    auto primary = matchOne(config, request);
    if (!primary)
        return std::nullopt;
    FaceChoice choice{*primary, std::nullopt};
    if (!primary->coversHangul) {
        FaceRequest korean = request;
        // Without a name, the language, weight, slant and spacing decide the match.
        korean.family.clear();
        auto fallback = matchOne(config, korean);
        // A substitute that lacks Hangul as well would add nothing, so the primary face is then
        // returned alone.
        if (fallback && fallback->coversHangul)
            choice.fallback = *fallback;
    }
    return choice;
}

} // namespace kavo::gdi
