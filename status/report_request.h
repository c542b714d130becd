#pragma once
// The delivery of a viewing report: an HTTP GET of "path?query" to the host of the report
// address, through the system's preconfigured proxy settings, not written to the cache. Of
// the response only the status is read. Synchronous: the calling thread waits until the
// request is answered or the platform's time bounds end it.

#include <string_view>

namespace kavo::status {

enum class ReportDelivery {
    NotConnected, // no session or no connection could be opened: nothing to tell the viewer
    Sent,         // the server answered with a status below 500: the report has arrived
    ServerError,  // the server answered with a 5xx status: it may take the report later
    SendFailed,   // the request was sent but no response came (cannot connect, timeout, reset)
    Refused,      // the request could not be opened or is not sendable as it is (bad address)
};

namespace report_request {

// `query` is sent as it is given: the caller encodes its values. `headers` are extra
// "Name: value" lines joined by CR LF (none when empty).
ReportDelivery send(std::string_view reportAddress, std::string_view query,
                    std::string_view headers = {});
// Whether a report that met `delivery` may still reach its server by a later request.
bool worthRetrying(ReportDelivery delivery);
// Whether the request of a report that met `delivery` did not go through, which the
// viewer is told ("Send Error").
bool showsSendError(ReportDelivery delivery);

} // namespace report_request

} // namespace kavo::status
