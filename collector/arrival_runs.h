#pragma once
// How a store takes a commit's arrivals, in order: new reports gather into runs that the store
// inserts together; a resent report first has the run before it inserted (it may match one of
// them), then the store looks it up and, when its raw query is stored already, records the
// resend instead of adding it.

#include "collector/arrival.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace kavo::collector {

// Inserts new reports; false with `error` when the database refuses.
using InsertReports = std::function<bool(std::span<const Arrival* const>, std::string& error)>;
// Looks a resent report up; when it is stored already, records its resend and sets `found`.
using RecordResend = std::function<bool(const Arrival&, bool& found, std::string& error)>;

// On success `outcomes` has one entry per arrival, in order.
bool storeInOrder(std::span<const Arrival> arrivals, std::vector<Stored>& outcomes,
                  const InsertReports& insert, const RecordResend& recordResend,
                  std::string& error);

} // namespace kavo::collector
