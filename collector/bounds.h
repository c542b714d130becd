#pragma once
// The limits the collector's HTTP server holds every client to.

#include <chrono>
#include <cstddef>

namespace kavo::collector::bounds {

// Connections open at once; more are refused at accept.
constexpr unsigned kMaxConnections = 1024;
// Memory for one connection's request line and headers (and the answer): a longer request line
// is answered 414, longer headers 431.
constexpr std::size_t kRequestHeadBytes = 16 * 1024;
// A connection that sends nothing for this long is closed.
constexpr std::chrono::seconds kIdleTimeout{10};
// A request whose line and headers have not all arrived this long after the connection opened
// (or after its previous answer) is cut off, however slowly its bytes keep coming.
constexpr std::chrono::seconds kRequestHeadDeadline{10};
// The longest "X-Kavo-Resent" value kept (printable ASCII only).
constexpr std::size_t kMaxResentText = 64;
// Threads that serve connections (each serves many; none waits for the database).
constexpr unsigned kMaxServerThreads = 8;

} // namespace kavo::collector::bounds
