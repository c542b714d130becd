#pragma once
// The control's icon (resource 1, shown by the About box): the toolbox picture's light grey
// as a raised tile with a dark play mark, at 32 × 32 and 16 × 16, in the skin's 16 colours.

#include "ico_writer.h"

#include <string>

namespace kavo::skinpaint {

constexpr int kIconId = 1;

// Both images of the icon, the larger first.
std::vector<IconImage> paintSkinIcon();

// The file name of an icon in the resource folder: three digits and ".ico".
std::string skinIconFileName(int id);

} // namespace kavo::skinpaint
