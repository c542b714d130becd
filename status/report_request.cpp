/*
 * Sends one report as a blocking WinINet GET and sorts the outcome into a ReportDelivery. send
 * opens session, connection and request in turn, each from the one before, and returns at the
 * first step that fails; once the request has gone out, deliveryOf reads the status. The two
 * predicates then turn that outcome into yes-or-no answers about retrying and about telling the
 * viewer.
 */
#include "status/report_request.h"

#include "platform/win32.h"
#include "status/report_address.h"

#include <string>

namespace kavo::status {

namespace {

constexpr char kVerb[] = "GET";
constexpr char kVersion[] = "HTTP/1.1";
constexpr DWORD kFirstServerError = 500;
constexpr DWORD kPastServerErrors = 600;

// Closes an Internet handle when it goes out of scope.
class InternetHandle {
public:
    explicit InternetHandle(HINTERNET handle) : m_handle(handle) {}
    ~InternetHandle() {
        if (m_handle)
            InternetCloseHandle(m_handle);
    }
    // A copy would close the same handle twice.
    InternetHandle(const InternetHandle&) = delete;
    InternetHandle& operator=(const InternetHandle&) = delete;
    HINTERNET get() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }

private:
    HINTERNET m_handle;
};

// What the response of a sent request says about the report.
ReportDelivery deliveryOf(HINTERNET request) {
    DWORD status = 0;
    DWORD size = sizeof status;
    // A 404 gives Sent and a 503 gives ServerError; when no status can be read, the report counts
    // as undelivered.
    if (!HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size,
                        nullptr))
        return ReportDelivery::SendFailed;
    return status >= kFirstServerError && status < kPastServerErrors ? ReportDelivery::ServerError
                                                                     : ReportDelivery::Sent;
}

} // namespace

ReportDelivery report_request::send(std::string_view reportAddress, std::string_view query,
                                    std::string_view headers) {
    const ReportAddress address = ReportAddress::split(reportAddress);
    const std::string object = address.requestObject(query);
    // Declared in this order, the handles close request first, then connection, then session.
    InternetHandle session(
        InternetOpenA(nullptr, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!session)
        return ReportDelivery::NotConnected;
    // INTERNET_INVALID_PORT_NUMBER makes WinINet use the service's default port, 80 for HTTP.
    InternetHandle connection(InternetConnectA(session.get(), address.host.c_str(),
                                               INTERNET_INVALID_PORT_NUMBER, "", "",
                                               INTERNET_SERVICE_HTTP, 0, 0));
    if (!connection)
        return ReportDelivery::NotConnected;
    InternetHandle request(HttpOpenRequestA(connection.get(), kVerb, object.c_str(), kVersion,
                                            nullptr, nullptr, INTERNET_FLAG_NO_CACHE_WRITE, 0));
    if (!request)
        return ReportDelivery::Refused;
    // The view need not end in a null, so it is copied before its pointer goes to the C interface.
    const std::string extra(headers);
    // The error code is read before the handles close, since the return value is worked out before
    // their destructors run.
    if (!HttpSendRequestA(request.get(), extra.empty() ? nullptr : extra.c_str(),
                          DWORD(extra.size()), nullptr, 0))
        return GetLastError() == ERROR_INTERNET_INVALID_URL ? ReportDelivery::Refused
                                                            : ReportDelivery::SendFailed;
    return deliveryOf(request.get());
}

bool report_request::worthRetrying(ReportDelivery delivery) {
    return delivery == ReportDelivery::ServerError || delivery == ReportDelivery::SendFailed;
}

// ServerError is left out: the server did answer, so the request itself went through.
bool report_request::showsSendError(ReportDelivery delivery) {
    return delivery == ReportDelivery::SendFailed || delivery == ReportDelivery::Refused;
}

} // namespace kavo::status
