#pragma once
// A visible top-level window on the test desktop for the controls a test makes, with a
// procedure of the test's own that records what the controls send it.

#include "platform/win32.h"

namespace kavo::test {

// Registers `className` (once; the button-face background) and makes a WS_POPUP |
// WS_VISIBLE | WS_CLIPCHILDREN window of it at `rect`. The caller destroys it.
HWND makeParentWindow(const char* className, WNDPROC proc, RECT rect);

} // namespace kavo::test
