#pragma once
// The tenth rule of the viewing record, on whole seconds. With D the duration and P the
// position, L = D / 10 (integer division); slot i (0..8) stands for P having reached i + 1
// tenths, slot 9 for P having reached 98 %, reckoned as 9·L + (8·L) / 10. Slot 8 also takes
// every position between 9·L and that threshold. Media shorter than ten seconds (L = 0)
// count every position above 0 as beyond the threshold.

#include "control/constants.h"
#include "platform/base/types.h"

#include <cstdint>
#include <optional>
#include <span>

namespace kavo::status {

using kavo::control::kTenths;
constexpr int kLastTenth = kTenths - 1;
constexpr int kNinetyPercentTenth = kLastTenth - 1;

namespace tenth_rule {

// The length of one tenth of `duration` seconds.
std::int64_t tenthLength(std::int64_t duration);
// The position from which slot 9 is recorded.
std::int64_t lastTenthThreshold(std::int64_t duration);

// The slot that a tick at `position` records, if any: nothing when the duration or the
// position is 0, before the first tenth, or when the slot it falls to is closed.
std::optional<int> slotAt(std::int64_t position, std::int64_t duration,
                          std::span<const BOOL, kTenths> done);

// The number of whole tenths before `position` (P / L), which a seek closes; nothing when the
// duration is 0 or under ten seconds (L = 0).
std::optional<std::int64_t> tenthsBefore(std::int64_t position, std::int64_t duration);

} // namespace tenth_rule

} // namespace kavo::status
