#pragma once
// The panel's buffering bar: a plain smooth progress bar from 0 to 100 percent in the
// skin's dark tone on its light tone. The panel configures it once and then feeds it the
// player's buffering percentage.

#include "platform/afx.h"

namespace kavo::skin {

constexpr int kBufferingMin = 0;
constexpr int kBufferingMax = 100;
// The sliders' fill band and thumb frame.
constexpr COLORREF kBufferingBarColor = RGB(63, 62, 58);
// The inside of the sliders' channel.
constexpr COLORREF kBufferingBackColor = RGB(191, 193, 172);

// Range 0 to 100, position 0, then the bar colour and the background colour, in that order.
void ConfigureBufferingBar(CProgressCtrl& bar);

} // namespace kavo::skin
