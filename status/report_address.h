#pragma once
// The report address as the page gives it: a host name directly followed by the path of the
// receiving page, no scheme ("sitename/report/view.asp"). It is split at its first "/". A
// fragment ("#..."), which no request carries, is cut off first, so that the report that
// follows the path is sent.

#include <string>
#include <string_view>

namespace kavo::status {

struct ReportAddress {
    std::string host;   // everything before the first "/"; empty when there is none
    std::string object; // from the first "/" on; the whole address when there is none

    static ReportAddress split(std::string_view address);
    // The object of the request: the path, "?" and the query.
    std::string requestObject(std::string_view query) const;
};

} // namespace kavo::status
