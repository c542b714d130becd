/*
 * Moves a playback speed one step up or down and clamps the result.
 */
#include "status/speed_ladder.h"

#include <algorithm>

namespace kavo::status {

double speed_ladder::up(double speed) {
    if (speed < kNormal)
        return std::min(speed + kSlowStep, kNormal);
    return std::min(speed + kFastStep, kFastest);
}

double speed_ladder::down(double speed) {
    if (speed <= kSlow)
        return std::max(speed - kSlowStep, kSlowest);
    // From 0.9 the step gives 0.7, below 0.8, so 0.5 is returned.
    const double slower = speed - kFastStep;
    return slower < kSlow ? kSlowest : slower;
}

} // namespace kavo::status
