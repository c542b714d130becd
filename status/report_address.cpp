/*
 * Cuts an address into owned copies of host and path, then appends the query.
 */
#include "status/report_address.h"

namespace kavo::status {

ReportAddress ReportAddress::split(std::string_view address) {
    // Without a "#", find gives npos and substr keeps the whole address.
    address = address.substr(0, address.find('#'));
    const size_t slash = address.find('/');
    if (slash == std::string_view::npos)
        return {std::string(), std::string(address)};
    return {std::string(address.substr(0, slash)), std::string(address.substr(slash))};
}

std::string ReportAddress::requestObject(std::string_view query) const {
    return object + "?" + std::string(query);
}

} // namespace kavo::status
