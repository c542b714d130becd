#pragma once
// Argument values that the status side passes to the control's operations and events.

#include "platform/base/types.h"

namespace kavo::status {

// SetFullMode: enter or leave full screen.
constexpr SHORT kFullModeOn = 1;
constexpr SHORT kFullModeOff = 0;
// ResFullScreen's value when full screen was left by the viewer's key or menu choice.
constexpr SHORT kFullScreenRestored = 1;

} // namespace kavo::status
