#pragma once
// The playback-speed steps of the full-screen keys, in double precision: up from below 1.0
// by 0.3 to at most 1.0, from 1.0 on by 0.2 to at most 2.0; down from 0.8 or less by 0.3 to
// at least 0.5, from above 0.8 by 0.2, to 0.5 when that falls below 0.8. From 1.0 this walks
// the panel's ladder 0.5, 0.8, 1.0, 1.2, 1.4, 1.6, 1.8, 2.0.

namespace kavo::status {

namespace speed_ladder {

constexpr double kSlowest = 0.5;
constexpr double kSlow = 0.8;
constexpr double kNormal = 1.0;
constexpr double kFastest = 2.0;
constexpr double kSlowStep = 0.3;
constexpr double kFastStep = 0.2;

double up(double speed);
double down(double speed);

} // namespace speed_ladder

} // namespace kavo::status
