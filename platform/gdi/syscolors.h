#pragma once
// The system colours of the classic scheme, and one stock brush per colour.

#include "platform/base/types.h"

namespace kavo::gdi {

constexpr int kSysColorCount = 31;

// The colour of a COLOR_xxx index; 0 (black) for an index without a colour.
COLORREF sysColor(int index);

} // namespace kavo::gdi
