#pragma once
// Finds font files for requested faces through fontconfig. The faces that programs name
// ("굴림체", "HY엽서M", "MS Sans Serif") mostly do not exist here, and fontconfig never fails
// a match, so every request asks for Korean coverage: the face chosen for a missing name is
// a Hangul-capable one (fixed-pitch when the request is). When the chosen face still lacks
// Hangul (a Latin face named exactly), a Korean face is chosen beside it as the fallback for
// the characters it lacks.
//
// Threading: match() may be called from any thread; fontconfig calls are serialised.

#include <optional>
#include <string>

namespace kavo::gdi {

struct FaceRequest {
    std::string family; // UTF-8; empty for any face
    bool bold = false;
    bool italic = false;
    bool fixedPitch = false;

    auto operator<=>(const FaceRequest&) const = default;
};

struct FaceFile {
    std::string path;
    int index = 0;
    std::string family;  // the face's own (first) family name, UTF-8
    bool bold = false;   // the file is a bold face (otherwise bold is synthesised)
    bool italic = false; // the file is an italic or oblique face
    bool coversHangul = false;
};

struct FaceChoice {
    FaceFile primary;
    std::optional<FaceFile> fallback; // for the characters the primary face lacks
};

class FaceMatcher {
public:
    // Empty when fontconfig knows no font file at all.
    static std::optional<FaceChoice> match(const FaceRequest& request);
};

} // namespace kavo::gdi
