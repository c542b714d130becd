#pragma once
// What the panel's edit fields and unit list share: their answer to the colour request that
// the parent reflects to them, and the repaint of the parent's background under them.

#include "platform/afx.h"

#include <optional>

namespace kavo::panel {

// A background colour that may be unset: an unset one lets the parent's background show
// (the hollow brush).
using SkinBackground = std::optional<COLORREF>;

// Answers a colour request on `dc`: the previous object of `brush` is deleted; with a
// background colour `brush` becomes a new solid brush of it and the DC's background colour
// is set, without one the stock hollow brush is the answer. The text colour is set either
// way. The brush answered stays valid until the next request (it belongs to `brush`, or is
// a stock object).
HBRUSH answerColourRequest(CDC& dc, CBrush& brush, COLORREF text, SkinBackground background);

// Invalidates, without erasing, the parent's client area under `child`, 2 pixels inside
// the child's edges. Nothing when the child has no parent.
void redrawParentUnder(const CWnd& child);

} // namespace kavo::panel
