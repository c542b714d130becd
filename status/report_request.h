#pragma once
// The delivery of a viewing report: an HTTP GET of "path?query" to the host of the report
// address, through the system's preconfigured proxy settings, not written to the cache. The
// response is never read. Synchronous: the calling thread waits until the request is answered
// or the platform's time bounds end it.

#include <string_view>

namespace kavo::status {

enum class ReportDelivery {
    NotConnected, // no session or no connection could be opened: nothing to tell the viewer
    Sent,         // a response arrived, whatever its status
    SendFailed,   // the request could not be opened or sent, or the server not reached
};

class ReportRequest {
public:
    // `query` is sent as it is given: the caller encodes its values.
    static ReportDelivery send(std::string_view reportAddress, std::string_view query);
};

} // namespace kavo::status
