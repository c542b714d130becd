#pragma once
// The panel's number conversions between the control's seconds and volume levels and the
// positions of its two sliders, with the rounding that the viewer sees.

#include <optional>

namespace kavo::panel {

namespace panel_arithmetic {

// `value` truncated toward zero and held inside int (INT_MIN..INT_MAX); 0 for NaN.
int truncatedToInt(double value);
// The seek thumb for `current` of `total` seconds: current x 10000.0 / total, truncated
// toward zero, 0 when total is 0 (and held inside int; the slider clamps it).
int seekThumbPosition(double total, double current);
// The second a seek-slider position stands for: position x duration / 10000, truncated
// toward zero. The product is formed in 64 bits, so long media cannot overflow it.
int seekTarget(int position, int duration);
// The volume level of a volume-slider position p (0..1000): -3000 - t with
// t = p x 0.001 x (-3000.0) in double precision truncated toward zero; 3p - 3000 except
// where the rounding makes it one lower (145 gives -2566).
int volumeLevel(int position);
// The speed button (0..7 for 0.5 to 2.0) whose speed `speed` shows as with "%.1f";
// nothing for a speed of no button.
std::optional<int> speedIndex(double speed);

} // namespace panel_arithmetic

} // namespace kavo::panel
