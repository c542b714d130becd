#pragma once
// The verbs of kavo-bmp. Each returns the program's exit status and says on standard error
// why it failed.

#include "platform/gdi/bitmap.h"
#include "tools/bmp/image_paths.h"

#include <optional>

namespace kavo::bmp {

inline constexpr int kDone = 0;
inline constexpr int kRefused = 1;
inline constexpr int kUsage = 2;

// The largest picture render makes: each side up to kMaxRenderSide and at most
// kMaxRenderPixels in all (the platform's largest bitmap).
inline constexpr int kMaxRenderSide = 16384;
inline constexpr long long kMaxRenderPixels = kavo::gdi::Bitmap::kMaxPixels;

struct RenderSize {
    int width = 0, height = 0;
};

// "WIDTHxHEIGHT" within the render limits.
std::optional<RenderSize> parseRenderSize(const char* text);

// The headers, the file's length and both paths' verdicts; the status follows `how`.
int info(const char* path, ImagePath how);
int render(const char* path, ImagePath how, const char* png, std::optional<RenderSize> size);
int copy(const char* from, ImagePath how, const char* to);

} // namespace kavo::bmp
