#pragma once
// The run's wall time as a page sees it (Date, cookie expiry): the real time when the
// platform clock started, advanced by the platform clock (virtual time under the virtual
// clock). Any thread.

#include <cstdint>

namespace kavo::host {

// Milliseconds since 1970.
std::int64_t pageTimeMs();

} // namespace kavo::host
