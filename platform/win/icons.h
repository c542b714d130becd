#pragma once
// Icons from modules' resources: an icon group (RT_GROUP_ICON) names one image per size,
// each an RT_ICON holding a DIB of twice the icon's height, the colour rows followed by a
// one-bit mask. An icon is kept as two bitmaps of its size, the mask (1 = the screen shows
// through) and the colours; DrawIcon combines them as Windows does (mask ANDed, colours
// XORed).

#include "platform/base/types.h"

#include <optional>
#include <span>

namespace kavo::win {

struct IconImages {
    int width = 0;
    int height = 0;
    HBITMAP mask = nullptr;   // monochrome
    HBITMAP colors = nullptr; // screen format
};

// The image of a group directory that suits `wantedWidth` best: that width if present, else
// the widest. 0 when the directory is malformed or empty.
WORD chooseIconImage(std::span<const BYTE> groupDirectory, int wantedWidth);

// Splits one RT_ICON image into its two bitmaps; nullopt when the data is malformed (sizes
// that do not fit the data, an unsupported bit count). The caller owns the bitmaps.
std::optional<IconImages> decodeIconImage(std::span<const BYTE> image);

} // namespace kavo::win
