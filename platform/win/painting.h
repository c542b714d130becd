#pragma once
// Drawing helpers of the window system itself (window frames, DefWindowProc's erase), over
// the raster layer.

#include "platform/win/user.h"

namespace kavo::win {

// Fills `rect` (logical coordinates of `hdc`) with a colour.
void fillOnDC(HDC hdc, const RECT& rect, COLORREF color);
// Fills `rect` with a background brush as a window class holds it: a brush handle or a
// system colour index + 1. Returns false when the brush cannot be used.
bool fillWithBrush(HDC hdc, const RECT& rect, HBRUSH brush);
// The system colour behind a COLOR_ index.
COLORREF systemColor(int index);
// Paints the non-client frame of the window (border, caption, scroll-bar strip).
void paintFrame(HWND hwnd);

} // namespace kavo::win
