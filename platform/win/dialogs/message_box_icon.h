#pragma once
// The 32 × 32 pictures of message boxes with an MB_ICON flag.

#include "platform/win/user.h"

namespace kavo::win {

constexpr int kMessageBoxIconSize = 32;

// Draws the picture of `icon` (MB_ICONHAND, MB_ICONQUESTION, MB_ICONEXCLAMATION or
// MB_ICONASTERISK) with its top-left corner at the point; other values draw nothing.
void paintMessageBoxIcon(HDC hdc, POINT topLeft, UINT icon);

} // namespace kavo::win
